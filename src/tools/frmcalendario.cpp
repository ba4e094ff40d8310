// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/frmcalendario.h"

#include "platform/relogio.h"
#include "tools/janelaferramenta.h"

#include <QCalendarWidget>

frmcalendario::frmcalendario(QWidget* parent) : QWidget(parent)
{
    janelaferramenta::preparar(this, QStringLiteral("frmcalendario"), QStringLiteral("Calendar"), 6600, 5745,
                               QStringLiteral("calendario"), janelaferramenta::Borda::Dialogo);
    m_calendario = new QCalendarWidget(this);
    janelaferramenta::posicionar(m_calendario, QStringLiteral("calendario"), 0, 0, 6600, 5700);
    m_calendario->setSelectedDate(relogio::hoje());
    m_calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    janelaferramenta::nomear(m_calendario, windowTitle());
}
