#pragma once

#include <QTreeView>

class modelolista;

// The report-style list of the main window and of the for-date window, over a flat model so that a million
// rows cost no widget per row.
class listavisao : public QTreeView {
    Q_OBJECT

public:
    // Widths in pixels, one per header.
    listavisao(const QStringList& cabecalhos, const QList<int>& larguras, QWidget* parent = nullptr);

    modelolista* modelo() const { return m_modelo; }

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

private:
    modelolista* m_modelo;
};
