// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/sincronia.h"

#include "terminal/clientedav.h"
#include "terminal/comandos.h"
#include "terminal/motorsincronia.h"
#include "terminal/terminal.h"

#include "store/estadosincronia.h"
#include "store/falhabanco.h"
#include "store/lembretes.h"

#include <QDateTime>
#include <QEventLoop>
#include <QProcess>
#include <QSet>
#include <cstdio>
#include <qt6keychain/keychain.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int tempopadrao = 30;
constexpr auto servicochaveiro = "Quopla";

QString chavechaveiro(const estadosincronia::conta& c)
{
    return c.usuario + QLatin1Char('@') + QUrl(c.calendario).host();
}

// The password, from the user's command or the desktop's secret store. Never shown, logged or kept elsewhere.
QString lersenha(const estadosincronia::conta& c, int segundos)
{
    if (!c.comandosenha.isEmpty()) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), c.comandosenha});
        if (!p.waitForStarted(segundos * 1000) || !p.waitForFinished(segundos * 1000)) {
            p.kill();
            p.waitForFinished();
            throw falhadav(QStringLiteral("the password command did not finish within %1 seconds").arg(segundos));
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            throw falhadav(QStringLiteral("the password command failed (exit status %1)").arg(p.exitCode()));
        const QByteArray saida = p.readAllStandardOutput();
        return QString::fromUtf8(saida.left(saida.indexOf('\n') < 0 ? saida.size() : saida.indexOf('\n')))
            .remove(QLatin1Char('\r'));
    }
    QKeychain::ReadPasswordJob job{QLatin1String(servicochaveiro)};
    job.setAutoDelete(false);
    job.setKey(chavechaveiro(c));
    QEventLoop laco;
    QObject::connect(&job, &QKeychain::Job::finished, &laco, &QEventLoop::quit);
    job.start();
    laco.exec();
    if (job.error() == QKeychain::EntryNotFound)
        throw falhadav(QStringLiteral("the password is not in the desktop's secret store; set up again, or use "
                                      "--password-command"));
    if (job.error() != QKeychain::NoError)
        throw falhadav(QStringLiteral("cannot reach the desktop's secret store (%1); start the desktop's keyring, or "
                                      "set up again with --password-command")
                           .arg(job.errorString()));
    return job.textData();
}

void guardarsenha(const estadosincronia::conta& c, const QString& senha)
{
    QKeychain::WritePasswordJob job{QLatin1String(servicochaveiro)};
    job.setAutoDelete(false);
    job.setKey(chavechaveiro(c));
    job.setTextData(senha);
    QEventLoop laco;
    QObject::connect(&job, &QKeychain::Job::finished, &laco, &QEventLoop::quit);
    job.start();
    laco.exec();
    if (job.error() != QKeychain::NoError)
        throw falhadav(QStringLiteral("cannot keep the password in the desktop's secret store (%1); start the "
                                      "desktop's keyring, or use --password-command")
                           .arg(job.errorString()));
}

// Empty when the password is gone from the store (or was never there), else why it could not be taken out.
QString apagarsenha(const estadosincronia::conta& c)
{
    QKeychain::DeletePasswordJob job{QLatin1String(servicochaveiro)};
    job.setAutoDelete(false);
    job.setKey(chavechaveiro(c));
    QEventLoop laco;
    QObject::connect(&job, &QKeychain::Job::finished, &laco, &QEventLoop::quit);
    job.start();
    laco.exec();
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound ? QString() : job.errorString();
}

// Asks at the terminal, without echo.
bool perguntarsenha(QString& senha)
{
    std::fputs("Password: ", stderr);
    std::fflush(stderr);
    termios antes{};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &antes) == 0;
    if (tty) {
        termios sem = antes;
        sem.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &sem);
    }
    QByteArray linha;
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        linha.append(char(c));
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        std::fputs("\n", stderr);
    }
    senha = QString::fromUtf8(linha);
    return !(c == EOF && linha.isEmpty());
}

QByteArray propfind(const QByteArray& props)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><d:propfind xmlns:d=\"DAV:\" "
           "xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>" +
           props + "</d:prop></d:propfind>";
}

struct calendarioachado {
    QUrl url;
    QString nome;
    bool eventos = true;
};

// Where the user's calendars are, from any address of the server: a calendar, the calendar home, the principal,
// or the server itself (its well-known address, RFC 6764).
QList<calendarioachado> descobrir(clientedav& c, const QUrl& inicio)
{
    const QByteArray props = propfind("<d:resourcetype/><d:displayname/><d:current-user-principal/>"
                                      "<c:calendar-home-set/><c:supported-calendar-component-set/>");
    const auto perguntar = [&](const QUrl& u, const char* fundo, QUrl& onde) -> std::optional<recursodav> {
        const respostadav r = c.pedir("PROPFIND", u, props, {{"Depth", fundo}});
        if (r.status != 207)
            return std::nullopt;
        onde = r.url;
        try {
            const multistatus m = lermultistatus(r.corpo);
            if (m.recursos.isEmpty())
                return std::nullopt;
            return m.recursos.first();
        } catch (const falhadav&) {
            return std::nullopt;
        }
    };
    const auto comocalendario = [](const QUrl& u, const recursodav& r) {
        const propriedadedav comps = r.propriedade(nscaldav, "supported-calendar-component-set");
        QString nome = r.propriedade(nsdav, "displayname").texto.trimmed();
        if (nome.isEmpty())
            nome = u.path().section(QLatin1Char('/'), -2, -2);
        return calendarioachado{u, nome, comps.filhos.isEmpty() || comps.filhos.contains(QLatin1String("VEVENT"))};
    };

    QUrl onde;
    std::optional<recursodav> r = perguntar(inicio, "0", onde);
    if (r && r->propriedade(nsdav, "resourcetype").filhos.contains(QLatin1String("calendar")))
        return {comocalendario(onde, *r)};
    QUrl casa;
    for (int passo = 0; passo < 3 && casa.isEmpty(); ++passo) {
        if (r && !r->propriedade(nscaldav, "calendar-home-set").hrefs.isEmpty()) {
            casa = onde.resolved(QUrl(r->propriedade(nscaldav, "calendar-home-set").hrefs.first()));
        } else if (r && !r->propriedade(nsdav, "current-user-principal").hrefs.isEmpty()) {
            const QUrl principal = onde.resolved(QUrl(r->propriedade(nsdav, "current-user-principal").hrefs.first()));
            r = perguntar(principal, "0", onde);
        } else if (passo == 0) {
            r = perguntar(inicio.resolved(QUrl(QStringLiteral("/.well-known/caldav"))), "0", onde);
        } else {
            break;
        }
    }
    if (casa.isEmpty())
        throw falhadav(QStringLiteral("no CalDAV calendars found at %1").arg(inicio.toDisplayString()));
    const respostadav lista = c.pedir("PROPFIND", casa, props, {{"Depth", "1"}});
    if (lista.status != 207)
        throw falhadav(QStringLiteral("no CalDAV calendars found at %1").arg(inicio.toDisplayString()));
    QList<calendarioachado> achados;
    for (const recursodav& d : lermultistatus(lista.corpo).recursos)
        if (d.propriedade(nsdav, "resourcetype").filhos.contains(QLatin1String("calendar")))
            achados.append(comocalendario(lista.url.resolved(QUrl(d.href)), d));
    return achados;
}

int tempode(const linhacomando::leitura& l, int& segundos)
{
    segundos = tempopadrao;
    if (!l.tem(QStringLiteral("timeout")))
        return -1;
    bool ok = false;
    segundos = l.valor(QStringLiteral("timeout")).toInt(&ok);
    if (!ok || segundos <= 0 || segundos > 3600) {
        terminal::erro(QStringLiteral("--timeout takes a number of seconds from 1 to 3600"));
        return terminal::invalido;
    }
    return -1;
}

int falha(const falhadav& e)
{
    terminal::erro(e.texto());
    return terminal::falhou;
}

int falhaarquivo(const falhabanco& e)
{
    // SQLite's own words for SQLITE_FULL. What a sync had written stays written, so the next one goes on from there.
    if (e.descricao().contains(QLatin1String("database or disk is full")))
        terminal::errodobanco(QStringLiteral("the disk is full (database or disk is full); the sync stopped, and the "
                                             "next one finishes it once there is space"));
    else
        terminal::errodobanco(e.descricao());
    return terminal::falhou;
}

int configurar(const linhacomando::leitura& l, int segundos)
{
    if (l.posicionais().size() != 2) {
        terminal::erro(QStringLiteral("sync setup needs the server's address: quopla sync setup URL --user NAME"));
        return terminal::invalido;
    }
    if (!l.tem(QStringLiteral("user")) || l.valor(QStringLiteral("user")).isEmpty()) {
        terminal::erro(QStringLiteral("sync setup needs --user NAME"));
        return terminal::invalido;
    }
    QString endereco = l.posicionais()[1];
    if (!endereco.contains(QLatin1String("://")))
        endereco.prepend(QStringLiteral("https://"));
    const QUrl url(endereco);
    QString motivo;
    if (!clientedav::enderecoaceito(url, motivo)) {
        terminal::erro(motivo);
        return terminal::invalido;
    }
    estadosincronia::conta conta;
    conta.endereco = endereco;
    conta.usuario = l.valor(QStringLiteral("user"));
    conta.comandosenha = l.valor(QStringLiteral("password-command"));
    conta.calendario = url.toString();
    try {
        QString senha;
        if (conta.comandosenha.isEmpty()) {
            if (!perguntarsenha(senha)) {
                terminal::erro(QStringLiteral("no password was given"));
                return terminal::invalido;
            }
        } else {
            senha = lersenha(conta, segundos);
        }
        clientedav cliente(conta.usuario, senha, segundos);
        const QList<calendarioachado> achados = descobrir(cliente, url);
        QStringList nomes;
        for (const calendarioachado& a : achados)
            nomes.append(a.nome);
        terminal::escrever(QStringLiteral("calendars found: ") +
                           (nomes.isEmpty() ? QStringLiteral("none") : nomes.join(QStringLiteral(", "))));
        std::optional<calendarioachado> escolhido;
        if (l.tem(QStringLiteral("calendar"))) {
            const QString pedido = l.valor(QStringLiteral("calendar"));
            for (const calendarioachado& a : achados)
                if (a.nome == pedido || a.url.path().section(QLatin1Char('/'), -2, -2) == pedido ||
                    a.url.path().section(QLatin1Char('/'), -1) == pedido)
                    escolhido = a;
            if (!escolhido) {
                terminal::erro(QStringLiteral("the server has no calendar named ") + pedido);
                return terminal::invalido;
            }
        } else {
            QList<calendarioachado> comeventos;
            for (const calendarioachado& a : achados)
                if (a.eventos)
                    comeventos.append(a);
            if (comeventos.size() != 1) {
                terminal::erro(comeventos.isEmpty()
                                   ? QStringLiteral("the server has no calendar that holds events")
                                   : QStringLiteral("the server has several calendars; name one with --calendar"));
                return terminal::invalido;
            }
            escolhido = comeventos.first();
        }
        conta.calendario = escolhido->url.toString();
        conta.nome = escolhido->nome;
        if (!terminal::abrirbanco())
            return terminal::falhou;
        if (conta.comandosenha.isEmpty())
            guardarsenha(conta, senha);
        lembretes::numatransacao([&] {
            estadosincronia::preparar();
            estadosincronia::gravarconta(conta);
        });
        terminal::escrever(QStringLiteral("syncing with the calendar %1 (%2)")
                               .arg(conta.nome, QUrl(conta.calendario).toDisplayString(QUrl::RemoveUserInfo)));
        return terminal::sucesso;
    } catch (const falhadav& e) {
        return falha(e);
    } catch (const falhabanco& e) {
        return falhaarquivo(e);
    }
}

std::optional<estadosincronia::conta> contaaberta(int& codigo)
{
    codigo = terminal::sucesso;
    if (!terminal::abrirbanco()) {
        codigo = terminal::falhou;
        return std::nullopt;
    }
    std::optional<estadosincronia::conta> c;
    lembretes::numatransacao([&] {
        estadosincronia::preparar();
        c = estadosincronia::lerconta();
    });
    return c;
}

int estado()
{
    try {
        int codigo = 0;
        const std::optional<estadosincronia::conta> c = contaaberta(codigo);
        if (codigo != 0)
            return codigo;
        if (!c) {
            terminal::escrever(QStringLiteral("no account is set up; see quopla help sync"));
            return terminal::sucesso;
        }
        terminal::escrever(QStringLiteral("account:  %1 at %2").arg(c->usuario, c->endereco));
        terminal::escrever(QStringLiteral("calendar: %1 (%2)").arg(c->nome, c->calendario));
        terminal::escrever(QStringLiteral("password: ") +
                           (c->comandosenha.isEmpty() ? QStringLiteral("in the desktop's secret store")
                                                      : QStringLiteral("from the command ") + c->comandosenha));
        const QDateTime ultima = QDateTime::fromString(c->ultima, Qt::ISODate);
        terminal::escrever(QStringLiteral("last synced: ") +
                           (ultima.isValid() ? ultima.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                             : QStringLiteral("never")));
        int novos = 0, mudados = 0, removidos = 0, conflitos = 0, alheios = 0;
        const QHash<qint64, estadosincronia::local> locais = estadosincronia::conteudosasincronizar();
        QSet<qint64> ligados;
        for (const estadosincronia::item& i : estadosincronia::itens()) {
            if (i.alheio) {
                ++alheios;
                if (i.chave)
                    ligados.insert(i.chave);
                continue;
            }
            if (!i.chave || !locais.contains(i.chave)) {
                ++removidos;
                continue;
            }
            ligados.insert(i.chave);
            if (locais.value(i.chave).valor != i.acordado)
                ++mudados;
        }
        for (const estadosincronia::local& l : locais) {
            if (!ligados.contains(l.chave))
                ++novos;
            if (l.valor.titulo.endsWith(QLatin1String(" (conflict)")))
                ++conflitos;
        }
        terminal::escrever(QStringLiteral("waiting to be sent: %1 new, %2 changed, %3 removed")
                               .arg(novos)
                               .arg(mudados)
                               .arg(removidos));
        if (conflitos > 0)
            terminal::escrever(QStringLiteral("conflicts: %1 reminder(s) whose heading ends in \"(conflict)\" hold "
                                              "this computer's version of a reminder also changed on the server")
                                   .arg(conflitos));
        if (alheios > 0)
            terminal::escrever(
                QStringLiteral("left alone: %1 item(s) of the calendar that are not events or cannot be read")
                    .arg(alheios));
        return terminal::sucesso;
    } catch (const falhabanco& e) {
        return falhaarquivo(e);
    }
}

int esquecer()
{
    try {
        int codigo = 0;
        const std::optional<estadosincronia::conta> c = contaaberta(codigo);
        if (codigo != 0)
            return codigo;
        if (!c) {
            terminal::escrever(QStringLiteral("no account is set up"));
            return terminal::sucesso;
        }
        lembretes::numatransacao([] { estadosincronia::esquecer(); });
        // The account goes even so: a keyring gone for good must not keep it set up for ever.
        if (const QString falha = c->comandosenha.isEmpty() ? apagarsenha(*c) : QString(); !falha.isEmpty()) {
            terminal::erro(QStringLiteral("the account was dropped, but its password could not be taken out of the "
                                          "desktop's secret store (%1): it stays there as %2 of the service %3")
                               .arg(falha, chavechaveiro(*c), QLatin1String(servicochaveiro)));
            return terminal::falhou;
        }
        terminal::escrever(QStringLiteral("the account and its sync state were dropped; the reminders stay"));
        return terminal::sucesso;
    } catch (const falhabanco& e) {
        return falhaarquivo(e);
    }
}

int sincronizar(int segundos)
{
    try {
        int codigo = 0;
        const std::optional<estadosincronia::conta> c = contaaberta(codigo);
        if (codigo != 0)
            return codigo;
        if (!c) {
            terminal::erro(QStringLiteral("no account is set up: quopla sync setup URL --user NAME"));
            return terminal::invalido;
        }
        clientedav cliente(c->usuario, lersenha(*c, segundos), segundos);
        motorsincronia motor(cliente, *c);
        motor.sincronizar();
        terminal::escrever(
            QStringLiteral("Synchronized: %1 received, %2 sent").arg(motor.recebidos).arg(motor.enviados));
        for (const QString& t : std::as_const(motor.conflitos))
            terminal::escrever(QStringLiteral("  conflict: changed on both sides; the server's version was kept, "
                                              "and this computer's as \"%1\"")
                                   .arg(terminal::legivel(t)));
        for (const QString& p : std::as_const(motor.pulados))
            terminal::escrever(QStringLiteral("  skipped: ") + terminal::legivel(p));
        for (const QString& p : std::as_const(motor.recusados))
            terminal::escrever(QStringLiteral("  refused by the server: ") + terminal::legivel(p));
        for (const QString& p : std::as_const(motor.pendentes))
            terminal::escrever(QStringLiteral("  changed on the server meanwhile, synced next time: ") +
                               terminal::legivel(p));
        return terminal::sucesso;
    } catch (const falhadav& e) {
        return falha(e);
    } catch (const falhabanco& e) {
        return falhaarquivo(e);
    }
}

} // namespace

namespace sincronia {

int executar(const QStringList& argumentos)
{
    linhacomando::leitura l;
    if (const int fim = l.ler(*comandos::de(QStringLiteral("sync")), argumentos); fim >= 0)
        return fim;
    int segundos = 0;
    if (const int fim = tempode(l, segundos); fim >= 0)
        return fim;
    const QString acao = l.posicionais().value(0);
    if (acao.isEmpty() || acao == QLatin1String("sync")) {
        if (l.posicionais().size() > 1) {
            terminal::erro(QStringLiteral("unexpected argument: ") + l.posicionais()[1]);
            return terminal::invalido;
        }
        return sincronizar(segundos);
    }
    if (acao == QLatin1String("setup"))
        return configurar(l, segundos);
    if (l.posicionais().size() > 1) {
        terminal::erro(QStringLiteral("unexpected argument: ") + l.posicionais()[1]);
        return terminal::invalido;
    }
    if (acao == QLatin1String("status"))
        return estado();
    if (acao == QLatin1String("forget"))
        return esquecer();
    terminal::erro(QStringLiteral("unknown sync action: %1 (setup, status or forget)").arg(acao));
    return terminal::invalido;
}

} // namespace sincronia
