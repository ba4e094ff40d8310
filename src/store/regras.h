// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// How a reminder repeats: an iCalendar recurrence rule (RFC 5545's RRULE, stored as its text) over whole days,
// counted from the reminder's first occurrence, its anchor. Every calendar that receives the rule computes the
// same days, so the arithmetic here follows the RFC to the letter, month ends and leap days included.
namespace regras {

enum class frequencia { diaria, semanal, mensal, anual };

// A weekday of BYDAY (1 Monday ... 7 Sunday, as QDate counts them), with its place in the month or year: 2 the
// second, -1 the last, 0 every one.
struct diasemana {
    int ordem = 0;
    int dia = 1;
};

struct regra {
    frequencia freq = frequencia::diaria;
    int intervalo = 1;
    int contagem = 0; // COUNT, 0 when absent
    QDate ate;        // UNTIL's day, invalid when absent
    QList<int> meses;
    QList<int> diasmes;
    QList<int> posicoes;
    QList<diasemana> diassemana;
    int iniciosemana = 1;
};

// Reads an RRULE's text (with or without its "RRULE:" name). Nothing for a rule outside whole days or using a
// part this reading does not cover (BYYEARDAY, BYWEEKNO, times of day); such a rule is worked out by libical.
std::optional<regra> ler(const QString& texto);

// The occurrence a reminder shows on hoje: its first on or after hoje, or, when the rule has ended before hoje
// (its count or end date reached, or no day left before year 9999), its last one. The anchor is always the first
// occurrence.
QDate atual(const regra& r, const QDate& ancora, const QDate& hoje);

// What the editor offers.
enum class escolha { nunca, dia, semana, mes, ano, personalizada };

// The rule the editor writes for a choice from anchor's day on, every intervalo periods. A day a month lacks is
// written as that month's last day, so the rule itself carries it: the 31st as BYMONTHDAY=-1, the 29th and 30th
// as the first of that day and the last day, 29 February yearly as February's last day.
QString compor(escolha e, int intervalo, const QDate& ancora);
// The editor's choice for a stored rule and anchor: one of its own when compor writes exactly this text for
// them, otherwise personalizada. intervalo is set for the editor's own.
escolha decompor(const QString& texto, const QDate& ancora, int& intervalo);

// The rule in words, for a tooltip: "Repeats every year", "Repeats every 2 weeks".
QString emtexto(const QString& texto, const QDate& ancora);

} // namespace regras
