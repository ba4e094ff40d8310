// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace calendario {

// quopla export [FILE|-]: every reminder as an all-day event of an iCalendar file, each with an identity that
// stays the same from one export to the next.
int exportar(const QStringList& argumentos);

// quopla import FILE: the events and to-dos of an iCalendar file as reminders, all or none, skipping those
// already present.
int importar(const QStringList& argumentos);

} // namespace calendario
