// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The commands that read and write iCalendar files and talk to the desktop's notification service, as a module
// of their own: they link libical and D-Bus, which the other commands then never load. Runs `export`, `import`
// or `notify` as named by argumentos[1] and returns the exit status.
extern "C" int quopla_calendario(const QStringList& argumentos);
