// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The login entry that runs "quopla notify": a desktop entry in the user's XDG autostart folder
// ($XDG_CONFIG_HOME/autostart, ~/.config/autostart by default).
namespace autoinicio {

// The entry's path.
QString arquivo();

// The entry's Exec value for a program path: the path quoted and escaped as desktop entries require, then the
// subcommand. Empty for a path no desktop entry can hold (a line break in it).
QString linhaexec(const QString& programa);

// Writes the entry for the program at this path (again when it is there: the path may have changed). False,
// with the reason, when it cannot be written.
bool ativar(const QString& programa, QString& caminho, QString& erro);
// Removes the entry; no entry is no failure.
bool desativar(QString& caminho, QString& erro);

} // namespace autoinicio
