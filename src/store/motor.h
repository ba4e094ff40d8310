// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QSqlDatabase;
struct sqlite3;

// The SQLite engine's own connection under an open QSQLITE connection, for the store's code that calls the engine
// directly (statements stepped in place, functions and a busy handler of the program's). It is handed out only
// when the driver runs on the SQLite library this program links: calls of one library on another's connection
// would be undefined.
namespace motor {

// nullptr when the connection is closed, the driver hands out no engine connection, or the two libraries differ
// (checked on the first connection of the run: a driver and a library once loaded stay for the run).
sqlite3* alca(const QSqlDatabase& banco);

// Whether the driver under the open connection runs on the SQLite library this program links: the version and
// source id it reports through its own query against the program's.
bool mesmabiblioteca(const QSqlDatabase& banco);

} // namespace motor
