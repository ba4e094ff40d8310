// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace cadastro {

// quopla add DATE HEADING [DESCRIPTION|-]: checks them as the editor does and prints the new reminder's key.
int adicionar(const QStringList& argumentos);

// quopla edit KEY [--date D] [--heading H] [--description TEXT|-]: changes what is given, only while the
// reminder still holds what was read.
int editar(const QStringList& argumentos);

// quopla remove KEY: removes the reminder with the key that list --json shows.
int remover(const QStringList& argumentos);

// A date as the editor takes it (dd/mm/yyyy) or as yyyy-mm-dd; an invalid QDate for anything else.
QDate lerdata(const QString& texto);

} // namespace cadastro
