// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace sincronia {

// quopla sync [setup URL --user NAME [--calendar NAME] [--password-command CMD] | status | forget]: keeps the
// reminders and one CalDAV calendar the same, both ways.
int executar(const QStringList& argumentos);

} // namespace sincronia
