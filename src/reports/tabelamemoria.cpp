// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/tabelamemoria.h"

tabelamemoria::tabelamemoria(const QStringList& cabecalhos) : m_cabecalhos(cabecalhos) {}

void tabelamemoria::definircabecalhos(const QStringList& cabecalhos)
{
    m_cabecalhos = cabecalhos;
}

void tabelamemoria::acrescentar(const QStringList& celulas)
{
    m_linhas.append(celulas);
}

void tabelamemoria::reservar(qsizetype linhas)
{
    m_linhas.reserve(linhas);
}

void tabelamemoria::limpar()
{
    m_linhas.clear();
}

int tabelamemoria::colunas() const
{
    return int(m_cabecalhos.size());
}

QString tabelamemoria::cabecalho(int coluna) const
{
    return m_cabecalhos.value(coluna - 1);
}

int tabelamemoria::linhas() const
{
    return int(m_linhas.size());
}

QString tabelamemoria::texto(int linha) const
{
    if (linha < 1 || linha > m_linhas.size())
        return QString();
    return m_linhas[linha - 1].value(0);
}

QString tabelamemoria::subitem(int linha, int j) const
{
    if (linha < 1 || linha > m_linhas.size())
        return QString();
    return m_linhas[linha - 1].value(j);
}
