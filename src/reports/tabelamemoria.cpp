// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/tabelamemoria.h"

tabelamemoria::tabelamemoria(const QStringList& cabecalhos) : fontelista(cabecalhos) {}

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

int tabelamemoria::linhas() const
{
    return int(m_linhas.size());
}

QString tabelamemoria::celula(int linha, int coluna) const
{
    if (linha < 0 || linha >= m_linhas.size())
        return QString();
    return m_linhas[linha].value(coluna);
}
