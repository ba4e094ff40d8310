// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/terminal.h"

#include "terminal/cadastro.h"
#include "terminal/comandos.h"
#include "terminal/listagem.h"
#include "terminal/modulocalendario.h"

#include "platform/modulos.h"
#include "platform/pastas.h"
#include "store/copiaseguranca.h"
#include "store/falhabanco.h"
#include "store/modgeral.h"
#include "store/repeticao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cstdio>

namespace {

// export, import, notify and sync, from the module that links libical, D-Bus and the network.
int nomodulo(const QStringList& argumentos)
{
    QString falha;
    const auto entrada = reinterpret_cast<decltype(&quopla_calendario)>(
        modulos::entrada(QStringLiteral(QUOPLA_MODULO_CALENDARIO), "quopla_calendario", falha));
    if (!entrada) {
        terminal::erro(QStringLiteral("cannot run %1: %2").arg(argumentos.value(1), falha));
        return terminal::falhou;
    }
    // The module keeps its own copy of where the file lives: it reads the option again.
    QStringList comarquivo = argumentos;
    if (!pastas::arquivodefinido().isEmpty())
        comarquivo.insert(1, QStringLiteral("--file=") + pastas::arquivodefinido());
    return entrada(comarquivo);
}

QString caminhobanco()
{
    return QDir::toNativeSeparators(QFileInfo(pastas::arquivobanco()).absoluteFilePath());
}

int onde(const QStringList& argumentos)
{
    linhacomando::leitura leitura;
    if (const int fim = leitura.ler(*comandos::de(QStringLiteral("where")), argumentos); fim >= 0)
        return fim;
    terminal::escrever(QStringLiteral("reminders: ") + caminhobanco());
    terminal::escrever(QStringLiteral("backups:   ") + QDir::toNativeSeparators(copiaseguranca::pasta()));
    return terminal::sucesso;
}

struct executor {
    const char* nome;
    int (*executar)(const QStringList& argumentos);
};

// Where each command of comandos::todos() runs. Each reads its own arguments (the whole command line).
constexpr executor executores[] = {
    {"list", listagem::listar}, {"search", listagem::buscar},  {"add", cadastro::adicionar},
    {"edit", cadastro::editar}, {"remove", cadastro::remover}, {"export", nomodulo},
    {"import", nomodulo},       {"notify", nomodulo},          {"where", onde},
    {"sync", nomodulo},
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

// The bytes are UTF-8 whatever the locale, and their count is passed so that none are lost to a
// terminator search.
void escreveremsaida(FILE* destino, const QString& texto)
{
    const QByteArray b = texto.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), destino);
}

// File-wide because the reporter set in abrirbanco() captures nothing; that function clears it
// before each attempt.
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

bool temtela(const QStringList& argumentos)
{
    for (const char* variavel : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(variavel))
            return true;
    for (const QString& a : argumentos) {
        const QString opcao = a.startsWith(QLatin1String("--")) ? a.mid(1) : a;
        if (opcao == QLatin1String("-platform") || opcao == QLatin1String("-display"))
            return true;
    }
    return false;
}

QString ajudaarquivo()
{
    return QStringLiteral(
        "Work on the reminder file PATH instead of the usual one (quopla where shows it), with the "
        "same checks and a daily backup beside it (in backups/NAME unless it is named dados.mdb). The file must "
        "exist, except for add, import and sync setup, which create it.");
}

int lerglobais(QStringList& argumentos)
{
    QString arquivo;
    for (qsizetype i = 1; i < argumentos.size() && argumentos[i] != QLatin1String("--");) {
        QString valor;
        if (argumentos[i] == QLatin1String("--file")) {
            if (i + 1 >= argumentos.size()) {
                erro(QStringLiteral("missing value for --file"));
                return invalido;
            }
            valor = argumentos[i + 1];
            argumentos.remove(i, 2);
        } else if (argumentos[i].startsWith(QLatin1String("--file="))) {
            valor = argumentos[i].mid(7);
            argumentos.remove(i);
        } else {
            ++i;
            continue;
        }
        if (!arquivo.isEmpty()) {
            erro(QStringLiteral("repeated option: --file"));
            return invalido;
        }
        if (valor.isEmpty()) {
            erro(QStringLiteral("empty value for --file"));
            return invalido;
        }
        arquivo = valor;
    }
    if (arquivo.isEmpty())
        return -1;
    const QString comando = argumentos.value(1);
    if (comando.isEmpty()) {
        erro(QStringLiteral("--file needs a command: the window always opens the usual reminder file"));
        return invalido;
    }
    const QFileInfo info(arquivo);
    pastas::definirarquivo(info.absoluteFilePath());
    // A mistyped name must not become a new, empty book that a listing then shows as empty.
    const bool cria = comando == QLatin1String("add") || comando == QLatin1String("import") ||
                      comando == QLatin1String("where") || !comandos::de(comando) ||
                      // A new computer's book starts empty and the first sync fills it.
                      (comando == QLatin1String("sync") && argumentos.value(2) == QLatin1String("setup"));
    if (!cria && !info.exists() && !argumentos.contains(QLatin1String("--help")) &&
        !argumentos.contains(QLatin1String("-h"))) {
        erro(QStringLiteral("no reminder file: ") + arquivo);
        return falhou;
    }
    return -1;
}

int executar(const QStringList& chamada)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quopla"));
    QCoreApplication::setApplicationName(QStringLiteral("Quopla"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUOPLA_VERSAO));

    QStringList argumentos = chamada;
    if (const int fim = lerglobais(argumentos); fim >= 0)
        return fim;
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

QString legivel(const QString& texto, bool quebras)
{
    const auto escapar = [quebras](char16_t c) {
        return (c < 0x20 && c != u'\t' && !(quebras && (c == u'\n' || c == u'\r'))) || (c >= 0x7f && c <= 0x9f);
    };
    if (std::none_of(texto.cbegin(), texto.cend(), [&](QChar c) { return escapar(c.unicode()); }))
        return texto;
    QString r;
    r.reserve(texto.size() + 16);
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (!escapar(u))
            r += c;
        else if (u == u'\n')
            r += QLatin1String("\\n");
        else if (u == u'\r')
            r += QLatin1String("\\r");
        else
            r += (u < 0x80 ? QStringLiteral("\\x%1") : QStringLiteral("\\u%1"))
                     .arg(uint(u), u < 0x80 ? 2 : 4, 16, QLatin1Char('0'));
    }
    return r;
}

bool temcontrole(const char* dados, qsizetype tamanho)
{
    const auto* b = reinterpret_cast<const unsigned char*>(dados);
    for (qsizetype i = 0; i < tamanho; ++i) {
        const unsigned char c = b[i];
        if ((c < 0x20 && c != '\t') || c == 0x7f ||
            (c == 0xc2 && i + 1 < tamanho && b[i + 1] >= 0x80 && b[i + 1] <= 0x9f))
            return true;
    }
    return false;
}

bool lerentrada(QString& texto, int& codigo)
{
    QFile entrada;
    QByteArray bytes;
    if (entrada.open(stdin, QIODevice::ReadOnly))
        bytes = entrada.readAll();
    if (!entrada.isOpen() || entrada.error() != QFileDevice::NoError) {
        erro(QStringLiteral("cannot read standard input: ") + entrada.errorString());
        codigo = falhou;
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    texto = utf8.decode(bytes);
    if (utf8.hasError()) {
        erro(QStringLiteral("standard input is not UTF-8 text"));
        codigo = invalido;
        return false;
    }
    while (texto.endsWith(QLatin1Char('\n')) || texto.endsWith(QLatin1Char('\r')))
        texto.chop(1);
    return true;
}

void errodobanco(const QString& descricao)
{
    const QString arquivo = caminhobanco();
    erro(descricao.contains(arquivo) ? descricao
                                     : QStringLiteral("reminder file ") + arquivo + QStringLiteral(": ") + descricao);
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
        if (const QString repeticoes = repeticao::motivo(); !repeticoes.isEmpty())
            erro(repeticoes);
        return true;
    }
    // The store's report carries the window's lead-in first.
    static const QString inicio = QStringLiteral("Ocorreu o seguinte erro ao tentar abrir o banco de dados: ");
    QString motivo = mensagembanco.startsWith(inicio) ? mensagembanco.mid(inicio.size()) : mensagembanco;
    if (motivo.isEmpty())
        motivo = QStringLiteral("unknown failure");
    const QString arquivo = caminhobanco();
    erro(motivo.contains(arquivo)
             ? motivo
             : QStringLiteral("cannot open the reminder file ") + arquivo + QStringLiteral(": ") + motivo);
    return false;
}

} // namespace terminal
