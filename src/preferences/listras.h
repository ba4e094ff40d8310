// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPixmap>

class QAbstractItemView;

// The background picture of a list: a tile repeated over the list's whole area behind the rows, also below the
// last row. The tiling starts at the top of the first row, so bands as tall as the rows keep to them when the
// list scrolls. The tile stays until another replaces it, whatever the rows do.
class listras : public QObject {
    Q_OBJECT

public:
    // The background of this list, made on first use.
    static listras* de(QAbstractItemView* lista);

    void definir(const QPixmap& ladrilho);
    QPixmap ladrilho() const { return m_ladrilho; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit listras(QAbstractItemView* lista);
    void pintar(const QRect& area);

    QAbstractItemView* m_lista;
    QPixmap m_ladrilho;
};
