// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/regras.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

// The rules of repeating reminders, in a table beside `lembrete` keyed by the reminder's rowid: the rule as
// RRULE text and its anchor, the first occurrence, as stored date text. The reminder's own row keeps its current
// occurrence, so whatever else reads the table sees one dated row per reminder. A file without this table is one
// where nothing repeats; it is made by the first save of a repeating reminder.
namespace repeticao {

struct repeticaogravada {
    QString regra;
    QString ancora;
    bool operator==(const repeticaogravada&) const = default;
};

// The rule of the reminder with this key; nothing when it does not repeat. Throws falhabanco.
std::optional<repeticaogravada> ler(qint64 chave);
// Every rule of the file by reminder key, for the list's marks; empty when nothing repeats.
QHash<qint64, repeticaogravada> todas();

// The rule for the editor's choice from ancora on; nothing for escolha::nunca.
std::optional<repeticaogravada> escolhida(regras::escolha e, int intervalo, const QDate& ancora);
// The rule of a reminder given a new date: it repeats from that date on. A rule the editor writes is written
// again for the new day (its month end); any other keeps its text.
repeticaogravada reancorada(const repeticaogravada& atual, const QDate& nova);

// Inside the caller's transaction: gives the reminder this rule, or with nothing makes it stop repeating.
void gravar(qint64 chave, const std::optional<repeticaogravada>& nova);
// Inside the caller's transaction: fails, as the reminder's own fields do, when the rule is no longer what lida
// found.
void conferir(qint64 chave, const std::optional<repeticaogravada>& lida);
// Inside the caller's transaction, with the reminder.
void remover(qint64 chave);

// Moves every repeating reminder dated before hoje to its current occurrence (regras::atual), in one transaction,
// never backwards. Empty when that was done or there was nothing to do; otherwise why the dates stay as stored
// (a read-only or damaged file). modgeral::conectarbanco runs it at the first open of each file on each day.
QString avancar(const QDate& hoje);
// Runs avancar once a day per file: the first open of arquivo on hoje.
void aoabrir(const QString& arquivo, const QDate& hoje);
// What the last move in this process could not do, for the status bar; empty when it did all.
QString motivo();

// A rule regras cannot read (libical's other parts) is worked out by this, which the calendar module provides;
// when none is given the module is loaded the first time such a rule has to move. Gives the current occurrence
// as regras::atual does, or an invalid date when the rule is not understood.
using calculoexterno = QDate (*)(const QString& regra, const QDate& ancora, const QDate& hoje);
void definircalculoexterno(calculoexterno calculo);

// Forgets which files were moved today, so the next open checks again (after a rule is saved, and in tests).
void esquecer();

} // namespace repeticao
