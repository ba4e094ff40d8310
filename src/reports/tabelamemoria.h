// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lista/fontelista.h"

#include <QList>
#include <QStringList>

// A list held in memory: header texts and rows of cell texts. A row shorter than the headers reads its
// missing cells as empty text.
class tabelamemoria : public fontelista {
public:
    explicit tabelamemoria(const QStringList& cabecalhos = QStringList());

    void definircabecalhos(const QStringList& cabecalhos);
    // Appends a row: its first cell, then its sub-items.
    void acrescentar(const QStringList& celulas);
    void reservar(qsizetype linhas);
    void limpar();

    int colunas() const override;
    QString cabecalho(int coluna) const override;
    int linhas() const override;
    QString texto(int linha) const override;
    QString subitem(int linha, int j) const override;

private:
    QStringList m_cabecalhos;
    QList<QStringList> m_linhas;
};
