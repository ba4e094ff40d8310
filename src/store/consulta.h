// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Statements on the store's connection, forward only, for the store's own tables. Each throws falhabanco with the
// engine's text when the connection is not open or the statement fails.
namespace consulta {

// Prepared, to be bound and run again and again.
QSqlQuery preparada(const QString& sql);
// Prepared, its values bound in order, and run.
QSqlQuery executar(const QString& sql, const QVariantList& valores = {});

} // namespace consulta
