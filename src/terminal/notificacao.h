// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace notificacao {

// quopla notify [--autostart on|off]: today's and tomorrow's reminders as one desktop notification and on
// standard output, nothing when there are none; with --autostart, adds or removes the login entry that runs it.
int notificar(const QStringList& argumentos);

} // namespace notificacao
