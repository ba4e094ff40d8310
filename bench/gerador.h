// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// Fills a reminder file with a fixed, repeatable set of reminders, written through the program's own store.
namespace gerador {

// The database for n reminders around hoje from this seed, kept under base and made once. Returns the folder
// that holds its dados.mdb, or an empty text with erro set.
QString preparar(const QString& base, qint64 n, quint64 semente, const QDate& hoje, QString& erro);

} // namespace gerador
