// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <algorithm>

// One line of the figures table: a step's median time and its ratio to the floor measured beside it.
struct medicao {
    qint64 n = 0;      // reminders in the file
    QString passo;     // what was measured
    qint64 linhas = 0; // rows the step handled
    double ms = 0;     // median of the repetitions
    double pisoms = 0; // median of the floor; 0 when the step has none
    QString piso;      // what the floor is
    double meta = 0;   // the ratio the step must stay under; 0 when none applies
};

inline double mediana(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const qsizetype m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Milliseconds of one run of f.
template <class F> double cronometrar(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// The machine's load at the end of a run, which the figures move with, and the figures table itself.
void imprimircarga();
void imprimirtabela(const QList<medicao>& tabela);
