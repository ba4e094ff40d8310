// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program lives and where its reminders are kept.
namespace pastas {

// The program's folder: the executable's, unless a test points it elsewhere.
QString programa();
void definirprograma(const QString& pasta);

// The database file: the one named by definirarquivo, else dados.mdb beside the program when that folder is ours
// to write or already holds one, otherwise (an installed copy) in the per-user data folder.
QString arquivobanco();

// Another reminder file in place of the usual one, for the whole run (the command line's --file); empty for the
// usual one.
void definirarquivo(const QString& arquivo);
QString arquivodefinido();

} // namespace pastas
