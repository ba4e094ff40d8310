// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/notificacao.h"

#include "terminal/autoinicio.h"
#include "terminal/comandos.h"
#include "terminal/terminal.h"
#include "terminal/textoseguro.h"

#include "lista/visoes.h"
#include "platform/relogio.h"
#include "store/conjuntoregistros.h"
#include "store/datas.h"
#include "store/falhabanco.h"
#include "store/modgeral.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDate>
#include <QVariantMap>
#include <utility>

namespace {

// The notification of a day: a summary line and a body of one block per day with reminders, each heading on its
// own line, in the order the store yields them; an empty body when neither day has any.
struct aviso {
    QString resumo;
    QString corpo;
    QString corpolegivel; // the body with each heading as a terminal may show it
    bool vazio() const { return corpo.isEmpty(); }
    // What standard output shows: the summary, then the body.
    QString texto() const { return resumo + QLatin1Char('\n') + corpolegivel; }
};

const QString servico = QStringLiteral("org.freedesktop.Notifications");
const QString caminho = QStringLiteral("/org/freedesktop/Notifications");
// The launcher's name: notification services take the program's name and icon from it.
const QString lancador = QStringLiteral("example.quopla.Quopla");
// A service that takes longer than this to answer is treated as absent rather than holding up a login.
constexpr int esperaservico = 10000;

// The headings of one view, one indented line each, as the notification shows them and as a terminal may: a
// heading's own line breaks would pass for another reminder's line, and its control characters would reach the
// desktop's notice or the terminal.
std::pair<QString, QString> titulos(int visao, const QDate& hoje)
{
    visoes::abrir(visao, hoje);
    conjuntoregistros& r = *modgeral::registros;
    const int titulo = r.indice(QStringLiteral("titulo"));
    QString linhas;
    QString legiveis;
    for (; !r.fim(); r.MoveNext()) {
        const QString t = r.valor(titulo).toString();
        linhas += QStringLiteral("  ") + textoseguro::titulo(t) + QLatin1Char('\n');
        legiveis += QStringLiteral("  ") + terminal::legivel(t) + QLatin1Char('\n');
    }
    modgeral::registros.reset();
    return {linhas, legiveis};
}

// Services that take markup in the body would read a heading's "<" or "&" as markup.
QString escaparmarcacao(QString t)
{
    return t.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

QDBusMessage chamada(const QString& metodo)
{
    return QDBusMessage::createMethodCall(servico, caminho, servico, metodo);
}

int mudarautoinicio(const QString& valor)
{
    QString erro;
    QString arquivo;
    if (valor == QLatin1String("on")) {
        if (!autoinicio::ativar(QCoreApplication::applicationFilePath(), arquivo, erro)) {
            terminal::erro(erro);
            return terminal::falhou;
        }
        terminal::escrever(QStringLiteral("Reminders will be shown at each login: ") + arquivo);
        return terminal::sucesso;
    }
    if (valor == QLatin1String("off")) {
        if (!autoinicio::desativar(arquivo, erro)) {
            terminal::erro(erro);
            return terminal::falhou;
        }
        terminal::escrever(QStringLiteral("Reminders will no longer be shown at login: ") + arquivo);
        return terminal::sucesso;
    }
    terminal::erro(QStringLiteral("invalid value for --autostart: %1 (use on or off)").arg(terminal::legivel(valor)));
    return terminal::invalido;
}

// Throws falhabanco.
aviso avisode(const QDate& hoje)
{
    const QDate amanha = hoje.addDays(1);
    const auto [dehoje, dehojelegivel] = titulos(visoes::hoje, hoje);
    const auto [deamanha, deamanhalegivel] = titulos(visoes::amanha, hoje);
    const QString cabecahoje = QStringLiteral("Today, ") + datas::textoexibicao(hoje) + QStringLiteral(":\n");
    const QString cabecaamanha = QStringLiteral("Tomorrow, ") + datas::textoexibicao(amanha) + QStringLiteral(":\n");
    aviso a;
    if (!dehoje.isEmpty()) {
        a.corpo += cabecahoje + dehoje;
        a.corpolegivel += cabecahoje + dehojelegivel;
    }
    if (!deamanha.isEmpty()) {
        a.corpo += cabecaamanha + deamanha;
        a.corpolegivel += cabecaamanha + deamanhalegivel;
    }
    if (!a.vazio())
        a.resumo = QStringLiteral("Quopla: reminders of today and tomorrow");
    // no line end after the last heading
    a.corpo.chop(1);
    a.corpolegivel.chop(1);
    return a;
}

// Shows the notice through the desktop's notification service on the session bus. False, with the reason,
// when there is no bus or no service on it.
bool enviar(const aviso& a, QString& motivo)
{
    QDBusConnection barramento = QDBusConnection::sessionBus();
    if (!barramento.isConnected()) {
        motivo = QStringLiteral("no session bus (%1)").arg(barramento.lastError().message());
        return false;
    }
    // The call starts a service the bus knows how to start, so its absence only shows in the answer.
    const QDBusMessage capacidades =
        barramento.call(chamada(QStringLiteral("GetCapabilities")), QDBus::Block, esperaservico);
    const bool marcacao = capacidades.type() == QDBusMessage::ReplyMessage &&
                          capacidades.arguments().value(0).toStringList().contains(QStringLiteral("body-markup"));

    QDBusMessage mensagem = chamada(QStringLiteral("Notify"));
    mensagem << QStringLiteral("Quopla") << uint(0) << lancador << a.resumo
             << (marcacao ? escaparmarcacao(a.corpo) : a.corpo) << QStringList()
             << QVariantMap{{QStringLiteral("desktop-entry"), lancador}} << int(-1);
    const QDBusMessage resposta = barramento.call(mensagem, QDBus::Block, esperaservico);
    if (resposta.type() != QDBusMessage::ReplyMessage) {
        motivo = resposta.errorMessage().isEmpty() ? resposta.errorName() : resposta.errorMessage();
        return false;
    }
    return true;
}

} // namespace

namespace notificacao {

int notificar(const QStringList& argumentos)
{
    linhacomando::leitura leitura;
    if (const int fim = leitura.ler(*comandos::de(QStringLiteral("notify")), argumentos); fim >= 0)
        return fim;
    if (leitura.tem(QStringLiteral("autostart")))
        return mudarautoinicio(leitura.valor(QStringLiteral("autostart")));

    if (!terminal::abrirbanco())
        return terminal::falhou;
    aviso a;
    try {
        a = avisode(relogio::hoje());
    } catch (const falhabanco& e) {
        terminal::errodobanco(e.descricao());
        return terminal::falhou;
    }
    modgeral::liberar();
    if (a.vazio())
        return terminal::sucesso;

    terminal::escrever(a.texto());
    QString motivo;
    if (!enviar(a, motivo))
        terminal::erro(QStringLiteral("no desktop notification was shown: ") + motivo);
    return terminal::sucesso;
}

} // namespace notificacao
