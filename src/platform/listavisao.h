#pragma once

#include <QTreeView>

// A report-style list: whole rows selected one at a time, no editing, and the mouse gestures the windows route
// (a button going down, a double click) as signals of their own.
class listavisao : public QTreeView {
    Q_OBJECT

public:
    explicit listavisao(QWidget* parent = nullptr);

    // Widths in pixels, one per column from the first.
    void definirlarguras(const QList<int>& larguras);

    // 0-based selected row, or -1.
    int linhaselecionada() const;
    void selecionarlinha(int linha);

signals:
    // A mouse button went down over the list: 1 left, 2 right, 4 middle.
    void MouseDown(int botao, const QPoint& global);
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
};
