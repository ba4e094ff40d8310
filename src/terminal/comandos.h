// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "terminal/linhacomando.h"

#include <QList>

// Every command of the program's command line, described once for its usage, its help and the reading of its
// arguments, whichever part of the program runs it.
namespace comandos {

// In the order the general help lists them.
const QList<linhacomando::comando>& todos();

// The command with this name; null for a name no command has.
const linhacomando::comando* de(const QString& nome);

// The general help: every command's usage and summary, and the options that need no command.
QString ajudageral();

} // namespace comandos
