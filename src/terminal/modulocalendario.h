// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QStringList>

// The commands that read and write iCalendar files and talk to the desktop's notification service, as a module
// of their own: they link libical and D-Bus, which the other commands then never load. Runs `export`, `import`
// or `notify` as named by argumentos[1] and returns the exit status.
extern "C" int quopla_calendario(const QStringList& argumentos);

// The occurrence on hoje of a rule only libical reads, for the store's daily move (repeticao::calculoexterno).
extern "C" QDate quopla_ocorrencia(const QString& regra, const QDate& ancora, const QDate& hoje);
