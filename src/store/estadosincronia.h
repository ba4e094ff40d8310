// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <optional>

// What sync with a calendar server remembers, beside the reminders in the same file and in tables of its own: the
// account, the server's sync token, and for each item of the calendar its address, ETag and what the last sync
// agreed it holds. A local change is whatever differs from that agreement, whoever wrote it, so the windows and
// the other commands know nothing of sync. Never a password. Failures throw falhabanco.
namespace estadosincronia {

struct conta {
    QString endereco; // as the user gave it
    QString usuario;
    QString calendario;   // the calendar collection's full address
    QString nome;         // its display name
    QString comandosenha; // empty: the password is in the desktop's secret store
    QString token;        // the server's sync token after the last complete sync; empty before one
    QString ultima;       // when the last sync ended (ISO 8601, UTC); empty before one
};

// A reminder's fields as sync compares them: stored date text, heading, description, and the RRULE text of one
// that repeats, whose date is then its anchor: the day-by-day move to the next occurrence changes nothing here.
struct conteudo {
    QString data;
    QString titulo;
    QString descricao;
    QString regra;
    bool operator==(const conteudo&) const = default;
};

// One item of the calendar as the last sync left it.
struct item {
    QString href; // its path on the server
    QString uid;
    QString etag;
    qint64 chave = 0; // the reminder it is; 0 when there is none (removed here, or never one: see alheio)
    conteudo acordado;
    QByteArray ics;      // the server's text of it, so that what a reminder does not hold (a time) is written back
    bool alheio = false; // not an event, or one that cannot be read: left alone
};

// A reminder as sync sends it.
struct local {
    qint64 chave = 0;
    QString uid; // empty: it has none yet
    conteudo valor;
    QString dia; // the stored date it shows: its current occurrence when it repeats
};

// Makes the tables and the trigger that notes a reminder's removal, when missing. Like every write, refused once
// the file was found damaged.
void preparar();

std::optional<conta> lerconta();
// Whether an account is set up; reads only, and a file that never had one answers no.
bool temconta();
// Sets up the account, dropping whatever state an earlier one left.
void gravarconta(const conta& c);
void gravartoken(const QString& token, const QString& ultima);
// Drops the account and every item's state; the reminders stay.
void esquecer();

QList<item> itens();
void gravaritem(const item& i);
void removeritem(const QString& href);

// What each reminder holds that a calendar server keeps: the one place that says so, and the one that a reminder
// that repeats extends (its rule and anchor, not the day it shows today).
QHash<qint64, local> conteudosasincronizar();
std::optional<local> conteudoasincronizar(qint64 chave);

// Gives a reminder the identity its event carries, unless another reminder has it already.
void gravaruid(qint64 chave, const QString& uid);

// The writes of one sync's long run of items, each statement prepared once: thousands of events cost their rows,
// not thousands of statements compiled. Inside a transaction; the store's connection must stay open while this
// lives. Refused, like every write, once the file was found damaged.
class lote {
public:
    lote();
    // dia is the stored date the reminder shows (a repeating one's current occurrence); empty: c.data.
    qint64 adicionar(const conteudo& c, const QString& dia = QString());
    // False when no reminder has this key any more. Gives it c's rule, or takes away the one it had.
    bool atualizar(qint64 chave, const conteudo& c, const QString& dia = QString());
    void gravaritem(const item& i);
    void removeritem(const QString& href);
    void gravaruid(qint64 chave, const QString& uid);

private:
    QSqlQuery m_adicionar;
    QSqlQuery m_atualizar;
    QSqlQuery m_item;
    QSqlQuery m_removeritem;
    QSqlQuery m_uid;
};

} // namespace estadosincronia
