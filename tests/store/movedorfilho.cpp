// SPDX-License-Identifier: GPL-3.0-or-later
// A second program for the crash test of the day's move: it opens the reminder file of the given folder on the
// given day (yyyy-mm-dd), which moves its repeating reminders, saying "P" before and "C" after.
#include "platform/pastas.h"
#include "platform/relogio.h"
#include "store/modgeral.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 64;
    pastas::definirprograma(args[1]);
    relogio::fixar(QDateTime(QDate::fromString(args[2], Qt::ISODate), QTime(12, 0)));
    std::puts("P");
    std::fflush(stdout);
    modgeral::conectarbanco();
    std::puts("C");
    std::fflush(stdout);
    return 0;
}
