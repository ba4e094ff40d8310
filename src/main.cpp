#include "app/frmprincipal.h"
#include "app/inicializacao.h"
#include "store/copiaseguranca.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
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

    // Today's copy of the reminders, taken before anything of this run can change them.
    const QString falhacopia = copiaseguranca::diaria();
    if (!falhacopia.isEmpty())
        qWarning("Quopla: today's backup of the reminders was not made: %s", qUtf8Printable(falhacopia));

    auto* principal = new frmprincipal;
    principal->show();
    return aplicacao.exec();
}
