// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// Reminders to and from iCalendar text (RFC 5545), through libical: folding, escaping, time zones and
// recurrence are its work.
namespace icalendario {

// A reminder as a calendar sees it: one all-day event.
struct evento {
    QString uid;
    QDate dia;
    QString titulo;
    QString descricao; // line breaks as the store keeps them (CR LF)
    QString regra;     // a repeating reminder's RRULE text, dia then being its first occurrence
};

// The events as one calendar, in the given order, each stamped with the same moment.
class escritor {
public:
    explicit escritor(const QDateTime& carimbo);
    ~escritor();
    escritor(const escritor&) = delete;
    escritor& operator=(const escritor&) = delete;

    QByteArray inicio() const;
    QByteArray fim() const;
    // One event's lines, to be written between inicio() and fim().
    QByteArray vevent(const evento& e) const;

private:
    QByteArray m_inicio;
    QByteArray m_fim;
    struct carimbo;
    carimbo* m_carimbo;
};

// What a calendar file gives: each event or to-do that can become a reminder, and why any other cannot.
struct item {
    QString uid;
    QDate dia;
    QString titulo;
    QString descricao;       // line breaks as the store keeps them (CR LF)
    bool recorrente = false; // with a rule, dia is its current occurrence; otherwise its first one
    QString regra;           // the RRULE text of a recurring item, which repeats from ancora
    QDate ancora;
    QString motivo; // not empty: the item cannot become a reminder, for this reason
};

// Reads a whole file's bytes. False, with erro saying why, when they are not an iCalendar calendar (binary
// data, text that is not UTF-8, lines the parser cannot make sense of) or hold no event or to-do.
// Date-times become the local date they fall on; a floating one keeps its own date. A recurring item is dated
// on its occurrence today (its first from today on that is not excluded, or its last when its rule has
// ended).
bool ler(const QByteArray& bytes, QList<item>& itens, QString& erro);

// The occurrence on hoje of any rule libical reads, from ancora (as regras::atual gives it for the rules it
// reads); an invalid date for a rule libical does not understand.
QDate ocorrencia(const QString& regra, const QDate& ancora, const QDate& hoje);

} // namespace icalendario
