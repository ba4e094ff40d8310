// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/janelas.h"

#include "app/inicializacao.h"
#include "store/busca.h"

#include <QApplication>
#include <QIcon>

Q_DECL_EXPORT int quopla_janelas(int argc, char* argv[])
{
    QApplication aplicacao(argc, argv);
    prepararprograma();
    // Ties the windows to the installed launcher, so the desktop shows its name and icon for them.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.quopla.Quopla"));

    // Every window of the program shows this icon.
    QIcon icone;
    for (int tamanho : {16, 32, 48, 64, 128, 256})
        icone.addFile(QStringLiteral(":/icones/quopla-%1.png").arg(tamanho));
    QApplication::setWindowIcon(icone);

    // The main window builds a large file's find index in pieces behind it, rather than at the open.
    busca::definirconstrucao(false);
    abrirprograma();
    return aplicacao.exec();
}
