// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "medicao.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>

// One yes-or-no check of the run, beside the timed targets.
struct verificacao {
    QString texto;
    bool ok;
};

// The end of the report: for each kind of target, whether every line of it holds, and a closing line that says
// which kinds fall short.
struct veredicto {
    QStringList linhas;
    QStringList curtos; // the kinds of target that fall short, in the table's order
};

// The kind of target a timed line belongs to, whatever its size, view or text: the summary has one line a kind.
inline QString tipoalvo(const medicao& m)
{
    const QString passo = m.passo.trimmed();
    if (passo.startsWith(QLatin1String("carregarlista todos")))
        return QStringLiteral("loading the whole list");
    if (passo.startsWith(QLatin1String("carregarlista")))
        return QStringLiteral("loading a dated view");
    if (passo.startsWith(QLatin1String("start-up")) ||
        passo.startsWith(QLatin1String("same, against the two reads start-up makes")))
        return QStringLiteral("start-up");
    if (m.piso.startsWith(QLatin1String("the 1 s an opening may take")))
        return QStringLiteral("opening a description in the editor");
    return passo;
}

inline veredicto julgar(const QList<medicao>& tabela, const QList<verificacao>& verificacoes)
{
    struct tipo {
        double meta = 0;
        int total = 0, curtos = 0;
        double melhor = 0, pior = 0;
        QString piorpasso;
    };
    // QMap iterates in key order, so this list keeps the order in which the kinds first appear in
    // the table.
    QStringList ordem;
    QMap<QString, tipo> tipos;
    for (const medicao& m : tabela) {
        // A line without a target or a floor is not judged. This also keeps the divisions below
        // from dividing by zero.
        if (m.meta <= 0 || m.pisoms <= 0)
            continue;
        const QString nome = tipoalvo(m);
        if (!tipos.contains(nome))
            ordem << nome;
        tipo& t = tipos[nome];
        // How many times the floor the line took: 30 ms over a floor of 20 ms gives 1.5, which
        // misses a target of 1.25.
        const double razao = m.ms / m.pisoms;
        t.meta = qMax(t.meta, m.meta);
        // A total of 0 marks the kind's first line. Without that test melhor would stay at its
        // initial 0, which no positive ratio can beat.
        if (t.total == 0 || razao < t.melhor)
            t.melhor = razao;
        if (t.total == 0 || razao / m.meta > t.pior / t.meta) {
            t.pior = razao;
            t.piorpasso = QStringLiteral("N=%1 %2").arg(m.n).arg(m.passo.trimmed());
        }
        // Raised only after the two tests above, which rely on it to know the first line.
        ++t.total;
        // Each line is judged by its own target, and a ratio equal to the target holds.
        if (razao > m.meta)
            ++t.curtos;
    }

    veredicto v;
    const auto razoes = [](const tipo& t) {
        return t.total == 1 ? QStringLiteral("%1x").arg(t.pior, 0, 'f', 2)
                            : QStringLiteral("%1x to %2x").arg(t.melhor, 0, 'f', 2).arg(t.pior, 0, 'f', 2);
    };
    for (const QString& nome : std::as_const(ordem)) {
        const tipo& t = tipos[nome];
        // The width of -11 pads on the right to the length of "FALLS SHORT", so the kinds line up
        // under both labels.
        if (t.curtos == 0) {
            v.linhas << QStringLiteral("  %1 %2 <= %3x: all %4 lines hold (%5)")
                            .arg(QStringLiteral("HOLDS"), -11)
                            .arg(nome)
                            .arg(t.meta)
                            .arg(t.total)
                            .arg(razoes(t));
        } else {
            v.linhas << QStringLiteral("  %1 %2 <= %3x: %4 of %5 lines fall short (%6; worst: %7)")
                            .arg(QStringLiteral("FALLS SHORT"), -11)
                            .arg(nome)
                            .arg(t.meta)
                            .arg(t.curtos)
                            .arg(t.total)
                            .arg(razoes(t), t.piorpasso);
            v.curtos << nome;
        }
    }

    QStringList falhas;
    for (const verificacao& c : verificacoes)
        if (!c.ok)
            falhas << c.texto;
    if (falhas.isEmpty()) {
        v.linhas
            << QStringLiteral("  %1 checks: all %2 hold").arg(QStringLiteral("HOLDS"), -11).arg(verificacoes.size());
    } else {
        // The failed texts go in last, so a percent sign followed by a digit in them is not taken
        // for a place marker.
        v.linhas << QStringLiteral("  %1 checks: %2 of %3 fail: %4")
                        .arg(QStringLiteral("FALLS SHORT"), -11)
                        .arg(falhas.size())
                        .arg(verificacoes.size())
                        .arg(falhas.join(QStringLiteral("; ")));
        v.curtos << QStringLiteral("checks");
    }

    // What holds is found by subtraction: all judged kinds plus the checks, less those that fall
    // short.
    QStringList cumpridos = ordem;
    cumpridos << QStringLiteral("checks");
    for (const QString& c : std::as_const(v.curtos))
        cumpridos.removeAll(c);
    if (v.curtos.isEmpty())
        v.linhas << QStringLiteral("Verdict: every target and check holds.");
    else
        v.linhas << QStringLiteral("Verdict: FALLS SHORT on %1%2.")
                        .arg(v.curtos.join(QStringLiteral(", ")),
                             cumpridos.isEmpty()
                                 ? QString()
                                 : QStringLiteral("; holds on ") + cumpridos.join(QStringLiteral(", ")));
    return v;
}
