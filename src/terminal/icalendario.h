// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>

class QIODevice;

// Reminders to and from iCalendar text (RFC 5545), through libical: escaping, time zones and recurrence are its
// work.
namespace icalendario {

// A reminder as a calendar sees it: one all-day event.
struct evento {
    QString uid;
    QDate dia;
    QString titulo;
    QString descricao; // line breaks as the store keeps them (CR LF)
};

// The events as one calendar, in the given order, each stamped with the same moment.
class escritor {
public:
    explicit escritor(const QDateTime& carimbo);

    QByteArray inicio() const;
    QByteArray fim() const;
    // One event's lines, to be written between inicio() and fim(). Any date of the years 1 to 9999. The heading
    // is written on one line; neither text carries control characters other than tabs and line breaks.
    QByteArray vevent(const evento& e) const;

private:
    QByteArray m_inicio;
    QByteArray m_fim;
    QByteArray m_carimbo; // the DTSTAMP line
};

// What a calendar file gives: each event or to-do that can become a reminder, and why any other cannot.
struct item {
    QString uid;
    QDate dia;
    QString titulo;          // on one line: each line break of the calendar's became a space
    QString descricao;       // line breaks as the store keeps them (CR LF)
    bool recorrente = false; // only its first occurrence is taken
    bool quebras = false;    // the heading had line breaks
    QString motivo;          // not empty: the item cannot become a reminder, for this reason
};

// Reads a calendar file one event or to-do at a time, so that what it holds in memory is one component, never
// the file. Date-times become the local date they fall on; a floating one keeps its own date. A time zone is
// found among those the file defined before the item, or else among the system's by its name.
//
// A file is refused whole when it is not an iCalendar calendar: binary data, text that is not UTF-8 (checked
// once folded lines are joined), no BEGIN:VCALENDAR, components that do not nest, a file that ends before its
// END:VCALENDAR, or no event or to-do at all. The refusal may come after items were given: the caller must
// then drop those too. Within a calendar, a property without a value is legal and read as empty or absent, and a
// line that is not a property (no NAME:value), or any line outside the calendars, is left out and counted.
class leitor {
public:
    explicit leitor(QIODevice& origem);
    ~leitor();
    leitor(const leitor&) = delete;
    leitor& operator=(const leitor&) = delete;

    // The next event or to-do, in the file's order. False at the end of the file, or when the file is refused
    // (erro() is then not empty).
    bool proximo(item& i);
    // Why the file was refused; when it could not be read at all, falhouleitura() too.
    QString erro() const;
    bool falhouleitura() const;
    // Lines that are not properties, left out, and the number of the first.
    qint64 ignoradas() const;
    qint64 primeiraignorada() const;

private:
    struct dados;
    std::unique_ptr<dados> d;
};

} // namespace icalendario
