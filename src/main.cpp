#include "app/janelas.h"
#include "terminal/terminal.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <cstdio>

namespace {

// The windows' module, looked for beside the program (a build folder, or a copy carried with its module) and
// then where an installation puts it, relative to the program so that a packaging root or another prefix works.
int abrirjanelas(int argc, char* argv[])
{
    // No application object may exist yet (the module makes the widget one), so the program's own folder comes
    // from the kernel rather than from Qt.
    const QString pasta = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    const QStringList lugares = {
        pasta + QStringLiteral("/" QUOPLA_MODULO_JANELAS),
        pasta + QStringLiteral("/" QUOPLA_PASTA_MODULO "/" QUOPLA_MODULO_JANELAS),
    };
    QStringList erros;
    for (const QString& lugar : lugares) {
        if (!QFileInfo::exists(lugar))
            continue;
        QLibrary modulo(lugar);
        if (auto entrada = reinterpret_cast<decltype(&quopla_janelas)>(modulo.resolve("quopla_janelas")))
            return entrada(argc, argv);
        erros << modulo.errorString();
    }
    if (erros.isEmpty())
        erros << QStringLiteral("%1 was found neither in %2 nor in %3")
                     .arg(QStringLiteral(QUOPLA_MODULO_JANELAS), QFileInfo(lugares[0]).absolutePath(),
                          QFileInfo(lugares[1]).absolutePath());
    std::fprintf(stderr, "quopla: cannot start the windows: %s\n",
                 erros.join(QStringLiteral("; ")).toLocal8Bit().constData());
    return terminal::falhou;
}

} // namespace

int main(int argc, char* argv[])
{
    // With arguments the program is a command-line tool: no display is needed, so no widget is made.
    if (argc > 1) {
        QCoreApplication aplicacao(argc, argv);
        return terminal::executar(QCoreApplication::arguments());
    }
    return abrirjanelas(argc, argv);
}
