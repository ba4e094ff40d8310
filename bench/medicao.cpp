// SPDX-License-Identifier: GPL-3.0-or-later
#include "medicao.h"

#include <QThread>
#include <cstdio>

void imprimircarga()
{
    double carga[3] = {0, 0, 0};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        // Fewer than three numbers read leaves -1 as the first figure; a file that cannot be
        // opened leaves three zeros.
        if (std::fscanf(f, "%lf %lf %lf", &carga[0], &carga[1], &carga[2]) != 3)
            carga[0] = -1;
        std::fclose(f);
    }
    std::printf("Machine load (1/5/15 min) at the end: %.2f %.2f %.2f on %d cores.\n\n", carga[0], carga[1], carga[2],
                QThread::idealThreadCount());
}

void imprimirtabela(const QList<medicao>& tabela)
{
    std::printf("| N | step | rows | median ms | floor ms | ratio | target | result | floor |\n");
    std::printf("|---:|---|---:|---:|---:|---:|---:|---|---|\n");
    for (const medicao& m : tabela) {
        // With ms 120, pisoms 50 and meta 2.5 the ratio is 2.4, shown as 2.40x, and the result is
        // PASS.
        const double razao = m.pisoms > 0 ? m.ms / m.pisoms : 0;
        const QString rz = m.pisoms > 0 ? QString::number(razao, 'f', 2) + QLatin1Char('x') : QStringLiteral("-");
        const QString meta = m.meta > 0 ? QStringLiteral("<= %1x").arg(m.meta) : QStringLiteral("-");
        const QString resultado =
            m.meta > 0 ? (razao <= m.meta ? QStringLiteral("PASS") : QStringLiteral("FALLS SHORT")) : QString();
        std::printf("| %lld | %s | %lld | %.1f | %s | %s | %s | %s | %s |\n", static_cast<long long>(m.n),
                    qPrintable(m.passo), static_cast<long long>(m.linhas), m.ms,
                    m.pisoms > 0 ? qPrintable(QString::number(m.pisoms, 'f', 1)) : "-", qPrintable(rz),
                    qPrintable(meta), qPrintable(resultado), qPrintable(m.piso));
    }
}
