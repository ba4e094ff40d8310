// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// What the exporter and the printer read of a list: header texts and rows of cell texts, all counted from 1.
// The main list and a plain in-memory table both offer it.
class fontelista {
public:
    virtual ~fontelista() = default;

    virtual int colunas() const = 0;
    virtual QString cabecalho(int coluna) const = 0;
    virtual int linhas() const = 0;
    // The row's first cell.
    virtual QString texto(int linha) const = 0;
    // The cell of column j + 1; a cell never set reads as empty text.
    virtual QString subitem(int linha, int j) const = 0;

    // Every cell of the row into destino[0 .. colunas() - 1]. A reader going through many rows keeps the same
    // texts from row to row, so a list that can write into their room spares an allocation per cell.
    virtual void lerlinha(int linha, QString* destino) const;

    // The length in characters of the longest cell of each column into destino[0 .. colunas() - 1] (0 for a
    // list without rows), for a reader that only measures. A list that knows its lengths answers without
    // making the texts; otherwise every row is read and counted.
    virtual void maiorescomprimentos(qsizetype* destino) const;

    // A cell as UTF-8: its bytes, its length in characters, and whether it is known to hold none of the
    // characters HTML escapes (digits and the like), so that it can be copied as it is.
    struct celulautf8 {
        const char* dados = nullptr;
        qsizetype bytes = 0;
        qsizetype caracteres = 0;
        bool semmarcacao = false;
    };
    // Every cell of the row as UTF-8 into destino[0 .. colunas() - 1], for a list that keeps its texts so; the
    // bytes stay valid until the next call. False, with nothing read, for a list that does not: the reader then
    // reads the texts.
    virtual bool lerlinhautf8(int linha, celulautf8* destino) const;

    // Characters, not UTF-16 units: a character outside the basic plane counts once.
    static qsizetype caracteres(QStringView s);
};
