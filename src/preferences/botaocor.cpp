// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/botaocor.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace {

// A frame of the given thickness just inside r.
void anel(QPainter& p, const QRect& r, int espessura, const QColor& cor)
{
    p.fillRect(r.left(), r.top(), r.width(), espessura, cor);
    p.fillRect(r.left(), r.bottom() - espessura + 1, r.width(), espessura, cor);
    p.fillRect(r.left(), r.top(), espessura, r.height(), cor);
    p.fillRect(r.right() - espessura + 1, r.top(), espessura, r.height(), cor);
}

} // namespace

botaocor::botaocor(const QColor& cor, QWidget* parent) : QPushButton(parent), m_cor(cor)
{
    setCheckable(true);
}

void botaocor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QBrush preenchimento(m_cor);
    qDrawWinButton(&p, rect(), palette(), isChecked() || isDown(), &preenchimento);
    if (isChecked()) {
        // A sunken edge alone hardly tells the chosen swatch apart: a dark frame with a light one inside it shows
        // on every colour of the palette, white and black included.
        anel(p, rect().adjusted(2, 2, -2, -2), 2, Qt::black);
        anel(p, rect().adjusted(4, 4, -4, -4), 1, Qt::white);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect foco;
        foco.initFrom(this);
        foco.rect = rect().adjusted(6, 6, -6, -6);
        foco.backgroundColor = m_cor;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &foco, &p, this);
    }
}
