// SPDX-License-Identifier: GPL-3.0-or-later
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

// Replaces the shared connection with a fresh one on the reminder file, creating the table in a new or empty
// database (and telling the user when backups of an earlier file exist). The first open of a file in this
// process reads all of it (integrity) unless today's backup, which checks it the same way, exists; other opens
// read only its schema. A missing, unreadable, locked or foreign file is reported through the failure reporter,
// once per call, and is left exactly as it was; the caller goes on with an unopened connection. A damaged file is
// reported once: it is not opened again in this run.
void conectarbanco();

// How conectarbanco reports a failure (title, text). The windows point it at a message box.
using Relator = std::function<void(const QString& titulo, const QString& texto)>;
void definirrelator(Relator relator);
// How conectarbanco tells the user something that is not a failure (title, text).
void definiraviso(Relator aviso);

// Every write of a reminder calls this first. Once any sign of damage (a failed check, or the engine finding the
// file malformed or not a database, in any statement) has been seen in this run, the file is never written again
// in the run: this throws falhabanco saying that it is damaged and where its backups are.
void recusarsedanificado();

// What a failure of the store says (falhabanco calls this on every failure): marks the current file as damaged
// when the engine's text says so, and for a file marked damaged gives the one message that says so instead.
QString explicarfalha(QString descricao);

// How long a statement waits for another program's lock before failing, in milliseconds (30 seconds unless
// changed). Each wait is bounded on its own: a save that must wait twice (to begin, then to commit past
// readers) may wait twice as long.
inline constexpr int esperapadrao = 30000;
void definiresperabloqueio(int ms);
int esperabloqueio();

// Called once in a wait for another program's lock that has lasted a second, with the bound in milliseconds.
// The command line says that it is waiting; the windows keep silent until the bound is passed.
using Aguardo = std::function<void(int limite)>;
void definiraguardo(Aguardo aguardo);

// Drops the shared connection and record set (at exit, and between tests).
void liberar();

} // namespace modgeral
