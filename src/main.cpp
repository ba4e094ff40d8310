// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/janelas.h"
#include "platform/modulos.h"
#include "terminal/terminal.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr auto semtela = "quopla: cannot open the window: %s; see quopla --help for the commands, which need none\n";

QtMessageHandler anterior = nullptr;

// The platform's messages while it starts, held back until it has started: when it cannot, the one line below
// says so instead.
struct retida {
    QtMsgType tipo;
    QByteArray categoria;
    QString mensagem;
};
bool iniciando = true;
QList<retida> retidas;

void liberarretidas()
{
    iniciando = false;
    for (const retida& r : std::as_const(retidas))
        if (anterior)
            anterior(r.tipo, QMessageLogContext(nullptr, 0, nullptr, r.categoria.constData()), r.mensagem);
    retidas.clear();
}

// The toolkit ends the program with an abort when no display it tried can be opened; that is a failure to report
// like any other, not a crash.
void relatarmensagem(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    if (iniciando && tipo != QtFatalMsg && contexto.category &&
        QByteArray(contexto.category).startsWith(QByteArrayLiteral("qt.qpa"))) {
        retidas.append({tipo, QByteArray(contexto.category), mensagem});
        return;
    }
    if (iniciando && tipo == QtFatalMsg && mensagem.contains(QLatin1String("platform plugin"))) {
        const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
        const QByteArray tela = qgetenv("DISPLAY");
        const QByteArray motivo =
            !plataforma.isEmpty()
                ? QByteArrayLiteral("the platform ") + plataforma + QByteArrayLiteral(" could not be started")
            : !tela.isEmpty() ? QByteArrayLiteral("the display ") + tela + QByteArrayLiteral(" could not be reached")
                              : QByteArrayLiteral("no display could be reached");
        std::fprintf(stderr, semtela, motivo.constData());
        std::fflush(stderr);
        std::_Exit(terminal::falhou);
    }
    if (anterior)
        anterior(tipo, contexto, mensagem);
}

} // namespace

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
    if (!terminal::temtela(argumentos)) {
        std::fprintf(stderr, semtela, "no display (DISPLAY and WAYLAND_DISPLAY are not set)");
        return terminal::falhou;
    }
    anterior = qInstallMessageHandler(relatarmensagem);
    // Runs once the application object has its platform.
    qAddPreRoutine(liberarretidas);
    return janelas(argc, argv);
}
