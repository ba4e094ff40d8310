// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/terminal.h"

#include "terminal/cadastro.h"
#include "terminal/comandos.h"
#include "terminal/listagem.h"
#include "terminal/modulocalendario.h"

#include "platform/modulos.h"
#include "store/copiaseguranca.h"
#include "store/falhabanco.h"
#include "store/modgeral.h"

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
        terminal::erro(QStringLiteral("cannot run %1: %2").arg(argumentos.value(1), falha));
        return terminal::falhou;
    }
    return entrada(argumentos);
}

struct executor {
    const char* nome;
    int (*executar)(const QStringList& argumentos);
};

// Where each command of comandos::todos() runs. Each reads its own arguments (the whole command line).
constexpr executor executores[] = {
    {"list", listagem::listar}, {"add", cadastro::adicionar}, {"remove", cadastro::remover},
    {"export", nomodulo},       {"import", nomodulo},         {"notify", nomodulo},
};

// The toolkit's options that the window's application object takes, with the number of values each takes
// after it. The display's own (X11) options are taken by the platform plugin.
struct opcaojanela {
    const char* nome;
    int valores;
};
constexpr opcaojanela opcoesjanela[] = {
    {"-style", 1},
    {"-stylesheet", 1},
    {"-session", 1},
    {"-platform", 1},
    {"-platformpluginpath", 1},
    {"-platformtheme", 1},
    {"-plugin", 1},
    {"-qwindowgeometry", 1},
    {"-qwindowicon", 1},
    {"-qwindowtitle", 1},
    {"-display", 1},
    {"-geometry", 1},
    {"-name", 1},
    {"-title", 1},
    {"-icon", 1},
    {"-visual", 1},
    {"-ncols", 1},
    {"-reverse", 0},
    {"-widgetcount", 0},
    {"-cmap", 0},
    {"-nograb", 0},
    {"-dograb", 0},
    {"-sync", 0},
    {"-testability", 0},
};

// The option an argument names, or null. The toolkit reads --nome as -nome, and -style and -stylesheet also as
// -style=NAME; -qmljsdebugger only so.
const opcaojanela* opcaodajanela(const QString& argumento, bool& comvalor)
{
    static constexpr opcaojanela anexadas[] = {{"-style=", 0}, {"-stylesheet=", 0}, {"-qmljsdebugger=", 0}};
    const QString a = argumento.startsWith(QLatin1String("--")) ? argumento.mid(1) : argumento;
    comvalor = false;
    for (const opcaojanela& o : anexadas)
        if (a.startsWith(QLatin1String(o.nome)) && a.size() > qsizetype(qstrlen(o.nome))) {
            comvalor = true;
            return &o;
        }
    for (const opcaojanela& o : opcoesjanela)
        if (a == QLatin1String(o.nome))
            return &o;
    return nullptr;
}

// The first argument that is not a window option or its value; argumentos.size() when there is none. faltavalor
// tells that the last option lacks its value.
qsizetype foradajanela(const QStringList& argumentos, bool& faltavalor)
{
    faltavalor = false;
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        bool comvalor = false;
        const opcaojanela* o = opcaodajanela(argumentos[i], comvalor);
        if (!o)
            return i;
        if (!comvalor && i + o->valores >= argumentos.size()) {
            faltavalor = true;
            return i;
        }
        if (!comvalor)
            i += o->valores;
    }
    return argumentos.size();
}

void escreveremsaida(FILE* destino, const QString& texto)
{
    const QByteArray b = texto.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), destino);
}

QString mensagembanco;

// The general help, or a command's own.
int ajuda(const QStringList& argumentos)
{
    if (argumentos.size() > 3) {
        terminal::erro(QStringLiteral("unexpected argument: ") + argumentos[3]);
        return terminal::invalido;
    }
    if (argumentos.size() < 3) {
        terminal::escrevertexto(comandos::ajudageral());
        return terminal::sucesso;
    }
    const linhacomando::comando* c = comandos::de(argumentos[2]);
    if (!c) {
        terminal::erro(QStringLiteral("unknown command: ") + argumentos[2]);
        return terminal::invalido;
    }
    terminal::escrevertexto(c->ajuda());
    return terminal::sucesso;
}

} // namespace

namespace terminal {

bool paraajanela(const QStringList& argumentos)
{
    bool faltavalor = false;
    return foradajanela(argumentos, faltavalor) == argumentos.size();
}

int executar(const QStringList& argumentos)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quopla"));
    QCoreApplication::setApplicationName(QStringLiteral("Quopla"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUOPLA_VERSAO));

    const QString comando = argumentos.value(1);
    if (comando == QLatin1String("-h") || comando == QLatin1String("--help") || comando == QLatin1String("help"))
        return ajuda(argumentos);
    if (comando == QLatin1String("-v") || comando == QLatin1String("--version")) {
        if (argumentos.size() > 2) {
            erro(QStringLiteral("unexpected argument: ") + argumentos[2]);
            return invalido;
        }
        escrever(QStringLiteral("quopla ") + QCoreApplication::applicationVersion());
        return sucesso;
    }
    for (const executor& e : executores)
        if (comando == QLatin1String(e.nome))
            return e.executar(argumentos);

    bool faltavalor = false;
    const qsizetype fora = foradajanela(argumentos, faltavalor);
    if (faltavalor)
        erro(QStringLiteral("missing value for ") + argumentos[fora]);
    else if (fora > 1 && fora < argumentos.size())
        erro(QStringLiteral("window options take no command: ") + argumentos[fora]);
    else
        erro((comando.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option: ")
                                                   : QStringLiteral("unknown command: ")) +
             comando);
    linhaerro(QStringLiteral("see quopla --help for the commands"));
    return invalido;
}

void escrever(const QString& linha)
{
    escreveremsaida(stdout, linha + QLatin1Char('\n'));
}

void escrevertexto(const QString& texto)
{
    escreveremsaida(stdout, texto);
}

void erro(const QString& linha)
{
    linhaerro(QStringLiteral("quopla: ") + linha);
}

void linhaerro(const QString& linha)
{
    std::fflush(stdout);
    escreveremsaida(stderr, linha + QLatin1Char('\n'));
}

bool abrirbanco()
{
    mensagembanco.clear();
    modgeral::definirrelator([](const QString&, const QString& texto) { mensagembanco = texto; });
    modgeral::definiraviso([](const QString&, const QString& texto) { erro(texto); });
    // Today's copy of the reminders, taken before this run can change them, as the window does at start.
    const QString falhacopia = copiaseguranca::diaria();
    modgeral::conectarbanco();
    if (modgeral::conexao().isOpen()) {
        if (!falhacopia.isEmpty())
            erro(QStringLiteral("today's backup of the reminders was not made: ") + falhacopia);
        return true;
    }
    erro(mensagembanco.isEmpty() ? QStringLiteral("the reminder store could not be opened") : mensagembanco);
    return false;
}

} // namespace terminal
