// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/janelas.h"
#include "platform/modulos.h"
#include "terminal/terminal.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos.append(QString::fromLocal8Bit(argv[i]));
    // With a command the program is a command-line tool: no display is needed, so no widget is made. The
    // toolkit's own options alone (a session restored at login, a style) are the window's.
    if (argc > 1 && !terminal::paraajanela(argumentos)) {
        QCoreApplication aplicacao(argc, argv);
        return terminal::executar(QCoreApplication::arguments());
    }
    QString erro;
    const auto janelas = reinterpret_cast<decltype(&quopla_janelas)>(
        modulos::entrada(QStringLiteral(QUOPLA_MODULO_JANELAS), "quopla_janelas", erro));
    if (!janelas) {
        std::fprintf(stderr, "quopla: cannot start the windows: %s\n", erro.toLocal8Bit().constData());
        return terminal::falhou;
    }
    return janelas(argc, argv);
}
