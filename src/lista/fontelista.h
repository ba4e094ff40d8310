// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// What the exporter and the printer read of a list: its header texts and rows of cell texts. A list counts its
// rows and columns from 0, as the list model does; cabecalho, texto and subitem read them by the numbers the
// reports use, counted from 1. The main list and a plain in-memory table both offer it.
class fontelista {
public:
    explicit fontelista(const QStringList& cabecalhos = QStringList()) : m_cabecalhos(cabecalhos) {}
    virtual ~fontelista() = default;

    // A column for each header.
    int colunas() const { return int(m_cabecalhos.size()); }
    virtual int linhas() const = 0;
    // The cell of row linha and column coluna; a cell never set, or outside the list, reads as empty text.
    virtual QString celula(int linha, int coluna) const = 0;

    // The header of column coluna, counted from 1.
    QString cabecalho(int coluna) const { return m_cabecalhos.value(coluna - 1); }
    // The first cell of row linha, counted from 1.
    QString texto(int linha) const { return celula(linha - 1, 0); }
    // The cell of column j + 1 of row linha, counted from 1.
    QString subitem(int linha, int j) const { return celula(linha - 1, j); }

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

protected:
    const QStringList& cabecalhos() const { return m_cabecalhos; }
    void definircabecalhos(const QStringList& cabecalhos) { m_cabecalhos = cabecalhos; }

private:
    QStringList m_cabecalhos;
};
