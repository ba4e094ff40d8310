#pragma once

#include "store/conjuntoregistros.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

// The program-wide store objects: the shared connection, the current record set and the reminder under edit.
namespace modgeral {

// The shared connection; an unopened one after a failed conectarbanco.
QSqlDatabase conexao();

// The current record set, replaced by every operation that opens one.
extern std::unique_ptr<conjuntoregistros> registros;

// The row key of the reminder opened by the last Edit command; 0 before any.
extern qint64 consultaedicao;

// Replaces the shared connection with a fresh one on the reminder file, creating the file and its table on a
// first run. The first open of a file in this process reads all of it (integrity); later opens read only its
// schema. A missing, unreadable, locked, damaged or foreign file is reported through the failure reporter, once
// per call, and is left exactly as it was; the caller goes on with an unopened connection.
void conectarbanco();

// How conectarbanco reports a failure (title, text). The windows point it at a message box.
using Relator = std::function<void(const QString& titulo, const QString& texto)>;
void definirrelator(Relator relator);

// How long a statement waits for another program's lock before failing, in milliseconds.
void definiresperabloqueio(int ms);

// Drops the shared connection and record set (at exit, and between tests).
void liberar();

} // namespace modgeral
