// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/lembretes.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>

// What calendars need beside the reminders: each reminder's iCalendar identity (UID), so that a calendar that
// receives the same reminder again updates it instead of adding a copy. They live in a table of their own keyed
// by the reminder's key (its rowid); the reminder table keeps its three columns and the window's code knows nothing of
// it. Failures throw falhabanco.
namespace identidades {

// Makes the table of identities, and the trigger that drops an identity with its reminder, when missing: a key
// freed by a removal and taken again by a new reminder must not inherit the old one's identity. Like every write,
// refused once the file was found damaged.
void preparar();

// Every reminder with its description and identity (empty when it has none yet), in the order they were added:
// fields "id", "Data", "titulo", "descricao" and "uid". Replaces modgeral::registros. preparar() first.
void abrirtodos();

// Every identity: field "uid". Replaces modgeral::registros. preparar() first.
void abriruids();

// The date, heading and description of the reminders dated from primeiro to ultimo (both included): fields
// "Data", "titulo", "descricao". Replaces modgeral::registros.
void abrirconteudos(const QDate& primeiro, const QDate& ultimo);

// The reminders dated from primeiro to ultimo (both included), or all of them when primeiro is not a valid date,
// with their descriptions, in the order the views list them: fields "id", "Data", "titulo" and "descricao".
// Replaces modgeral::registros.
void abrirdescricoes(const QDate& primeiro, const QDate& ultimo);

// The questions and writes of a long run of reminders, each statement prepared once: whether a reminder is
// already in the store (one indexed read each), and giving a reminder its identity.
class registro {
public:
    // preparar() first; the store's connection must stay open while this lives. The connection keeps the pages
    // of a long run of writes in memory rather than writing them out and reading them back before the commit.
    registro();
    bool temuid(const QString& uid);
    // A reminder with the same date, heading and description.
    bool tem(const lembrete& l);
    void gravar(qint64 chave, const QString& uid);

private:
    QSqlQuery m_poruid;
    QSqlQuery m_porconteudo;
    QSqlQuery m_gravar;
};

} // namespace identidades
