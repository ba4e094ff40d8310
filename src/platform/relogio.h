// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "today" and "now": tests pin it so that nothing depends on the calendar.
namespace relogio {

QDate hoje();
QDateTime agora();

// Pins the clock at a moment; an invalid moment gives the system clock back.
void fixar(const QDateTime& momento);

} // namespace relogio
