#include "preferences/botaocor.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

botaocor::botaocor(const QColor& cor, QWidget* parent) : QPushButton(parent), m_cor(cor)
{
    setCheckable(true);
}

void botaocor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QBrush preenchimento(m_cor);
    qDrawWinButton(&p, rect(), palette(), isChecked() || isDown(), &preenchimento);
    if (hasFocus()) {
        QStyleOptionFocusRect foco;
        foco.initFrom(this);
        foco.rect = rect().adjusted(4, 4, -4, -4);
        foco.backgroundColor = m_cor;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &foco, &p, this);
    }
}
