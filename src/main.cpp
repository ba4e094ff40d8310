#include "app/inicializacao.h"
#include "terminal/terminal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    // With arguments the program is a command-line tool: no display is needed, so no widget is made.
    if (argc > 1) {
        QCoreApplication aplicacao(argc, argv);
        return terminal::executar(QCoreApplication::arguments());
    }

    QApplication aplicacao(argc, argv);
    prepararprograma();
    // Ties the windows to the installed launcher, so the desktop shows its name and icon for them.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.quopla.Quopla"));

    // Every window of the program shows this icon.
    QIcon icone;
    for (int tamanho : {16, 32, 48, 64, 128, 256})
        icone.addFile(QStringLiteral(":/icones/quopla-%1.png").arg(tamanho));
    QApplication::setWindowIcon(icone);

    abrirprograma();
    return aplicacao.exec();
}
