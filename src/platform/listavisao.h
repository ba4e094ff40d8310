// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeView>

// A report-style list: whole rows selected one at a time, no editing, and the mouse gestures the windows route
// (a button going down, a double click) as signals of their own.
class listavisao : public QTreeView {
    Q_OBJECT

public:
    explicit listavisao(QWidget* parent = nullptr);

    // Widths in pixels, one per column from the first: as given, or with a yielding column, the least each other
    // column gets.
    void definirlarguras(const QList<int>& larguras);
    // The column that gives up room, down to a few characters, so that every other column shows its header and
    // its widest texts whole in the list's current font, and the columns stay within the list's width. The widths
    // are fitted again whenever the font, the rows or the list's width change. -1 keeps the widths as given.
    void definircedente(int coluna);
    void ajustarcolunas();
    // The width a cell needs to show a text whole in the list's current font.
    int larguratexto(const QString& texto) const;

    // 0-based selected row, or -1.
    int linhaselecionada() const;
    void selecionarlinha(int linha);

signals:
    // A mouse button went down over the list: 1 left, 2 right, 4 middle.
    void MouseDown(int botao, const QPoint& global);
    void DblClick();

protected:
    // The widest texts a column can hold, for a list that knows its contents; none by default.
    virtual QStringList maislargos(int coluna) const;

    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    QList<int> m_larguras;
    int m_cedente = -1;
    bool m_ajustando = false;
};
