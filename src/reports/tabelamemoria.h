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

    using fontelista::definircabecalhos;
    // Appends a row: its first cell, then its sub-items.
    void acrescentar(const QStringList& celulas);
    void reservar(qsizetype linhas);
    void limpar();

    int linhas() const override;
    QString celula(int linha, int coluna) const override;

private:
    QList<QStringList> m_linhas;
};
