// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/terminal.h"

#include "terminal/cadastro.h"
#include "terminal/listagem.h"
#include "terminal/modulocalendario.h"

#include "platform/modulos.h"
#include "store/copiaseguranca.h"
#include "store/falhabanco.h"
#include "store/modgeral.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

// export, import and notify, from the module that links libical and D-Bus.
int nomodulo(const QStringList& argumentos)
{
    QString falha;
    const auto entrada = reinterpret_cast<decltype(&quopla_calendario)>(
        modulos::entrada(QStringLiteral(QUOPLA_MODULO_CALENDARIO), "quopla_calendario", falha));
    if (!entrada) {
        terminal::erro(QStringLiteral("cannot run '%1': %2").arg(argumentos.value(1), falha));
        return terminal::falhou;
    }
    return entrada(argumentos);
}

struct subcomando {
    const char* nome;
    const char* sintaxe;
    const char* resumo;
    int (*executar)(const QStringList& argumentos);
};

// Every subcommand, in the order the help lists them. Each parses its own arguments (the whole command line).
constexpr subcomando subcomandos[] = {
    {"list", "[todos|hoje|amanha|7dias|15dias] [--json]", "Print the reminders of a view (all of them by default).",
     listagem::listar},
    {"add", "DATE HEADING [DESCRIPTION]", "Add a reminder and print its key.", cadastro::adicionar},
    {"remove", "KEY", "Remove the reminder with this key.", cadastro::remover},
    {"export", "[FILE|-]", "Write every reminder to an iCalendar file (standard output by default).", nomodulo},
    {"import", "FILE", "Add the events and to-dos of an iCalendar file as reminders.", nomodulo},
    {"notify", "[--autostart on|off]",
     "Show today's and tomorrow's reminders as a desktop notification; --autostart on|off: at each login or not.",
     nomodulo},
};

QString textoajuda()
{
    QString t = QStringLiteral("Usage: quopla [COMMAND [ARGUMENTS]]\n"
                               "Quopla, a book of dated reminders. Without a command it opens its window.\n\n"
                               "Commands:\n");
    for (const subcomando& s : subcomandos)
        t += QStringLiteral("  %1 %2\n      %3\n")
                 .arg(QLatin1String(s.nome), QLatin1String(s.sintaxe), QLatin1String(s.resumo));
    t += QStringLiteral("\nOptions:\n"
                        "  -h, --help     Show this help (after a command: that command's help).\n"
                        "  -v, --version  Show the version.\n\n"
                        "Exit status: 0 on success, 1 when a file or the reminder store fails, 2 for wrong usage "
                        "or invalid input.\n");
    return t;
}

void escreveremsaida(FILE* destino, const QString& texto)
{
    const QByteArray b = texto.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), destino);
}

QString mensagembanco;

} // namespace

namespace terminal {

int executar(const QStringList& argumentos)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quopla"));
    QCoreApplication::setApplicationName(QStringLiteral("Quopla"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUOPLA_VERSAO));

    const QString comando = argumentos.value(1);
    if (comando == QLatin1String("-h") || comando == QLatin1String("--help") || comando == QLatin1String("help")) {
        escreveremsaida(stdout, textoajuda());
        return sucesso;
    }
    if (comando == QLatin1String("-v") || comando == QLatin1String("--version")) {
        escrever(QStringLiteral("quopla ") + QCoreApplication::applicationVersion());
        return sucesso;
    }
    for (const subcomando& s : subcomandos)
        if (comando == QLatin1String(s.nome))
            return s.executar(argumentos);
    erro(comando.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option '%1'").arg(comando)
                                              : QStringLiteral("unknown command '%1'").arg(comando));
    erro(QStringLiteral("run 'quopla --help' for the commands"));
    return invalido;
}

void escrever(const QString& linha)
{
    escreveremsaida(stdout, linha + QLatin1Char('\n'));
}

void erro(const QString& linha)
{
    std::fflush(stdout);
    escreveremsaida(stderr, QStringLiteral("quopla: ") + linha + QLatin1Char('\n'));
}

void prepararparser(QCommandLineParser& parser, const QString& nome, const QString& sintaxe, const QString& descricao)
{
    parser.setApplicationDescription(descricao);
    parser.addHelpOption();
    parser.addPositionalArgument(nome, QString(), nome + QLatin1Char(' ') + sintaxe);
}

int analisar(QCommandLineParser& parser, const QStringList& argumentos, int minimo, int maximo)
{
    const bool lido = parser.parse(argumentos);
    if (lido && parser.isSet(QStringLiteral("help"))) {
        escreveremsaida(stdout, parser.helpText());
        return sucesso;
    }
    if (!lido) {
        erro(parser.errorText());
        return invalido;
    }
    // The first positional argument is the subcommand's own name.
    const qsizetype n = parser.positionalArguments().size() - 1;
    if (n < minimo || n > maximo) {
        erro(n < minimo ? QStringLiteral("missing arguments") : QStringLiteral("too many arguments"));
        erro(QStringLiteral("usage: quopla ") + argumentos.value(1) + QStringLiteral(" --help"));
        return invalido;
    }
    return -1;
}

bool abrirbanco()
{
    mensagembanco.clear();
    modgeral::definirrelator([](const QString&, const QString& texto) { mensagembanco = texto; });
    modgeral::definiraviso([](const QString&, const QString& texto) { erro(texto); });
    // A command run from a script should not fail because the window or another command is saving at that moment;
    // a person at the terminal should know why nothing happens meanwhile.
    bool numero = false;
    const int limite = qEnvironmentVariableIntValue("QUOPLA_ESPERA_BLOQUEIO_MS", &numero);
    modgeral::definiresperabloqueio(numero && limite > 0 ? limite : modgeral::esperapadrao);
    modgeral::definiraguardo([](int ms) {
        erro(QStringLiteral("another program is saving the reminders; waiting for it to finish (at most %1 s)")
                 .arg((ms + 999) / 1000));
    });
    // Today's copy of the reminders, taken before this run can change them, as the window does at start.
    const QString falhacopia = copiaseguranca::diaria();
    modgeral::conectarbanco();
    if (modgeral::conexao().isOpen()) {
        // Already says what it is about: that the copy was not made and why, or that the clock is behind.
        if (!falhacopia.isEmpty())
            erro(falhacopia);
        return true;
    }
    erro(mensagembanco.isEmpty() ? QStringLiteral("the reminder store could not be opened") : mensagembanco);
    return false;
}

} // namespace terminal
