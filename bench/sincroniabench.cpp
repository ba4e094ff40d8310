// SPDX-License-Identifier: GPL-3.0-or-later
// The sync benchmark: the first sync of N reminders to an empty calendar and back into an empty Quopla, each
// against a floor measured in the same run on the same private Radicale: the same events sent with one PUT each
// over one kept-alive connection, and read with one calendar-query report, by a minimal client of this file's own.
// Then a sync with nothing to do, which must be one request. Exit status 1 when a target falls short, unless
// --relatar. The server is Radicale with its per-upload scans of the whole collection made constant (see
// radicalebench below), so that 10,000 items take minutes rather than hours, for the floor and the sync alike.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

constexpr auto usuario = "bench";
constexpr auto senha = "bench";
constexpr double meta = 2.0;

QByteArray autorizacao()
{
    return "Basic " + (QByteArray(usuario) + ':' + senha).toBase64();
}

struct minimo {
    QNetworkAccessManager rede;

    int pedir(const QByteArray& metodo, const QUrl& url, const QByteArray& corpo,
              const QList<QPair<QByteArray, QByteArray>>& cabecalhos = {}, qint64* bytes = nullptr)
    {
        QNetworkRequest r(url);
        r.setRawHeader("Authorization", autorizacao());
        for (const auto& [n, v] : cabecalhos)
            r.setRawHeader(n, v);
        QNetworkReply* p = rede.sendCustomRequest(r, metodo, corpo);
        QEventLoop laco;
        QObject::connect(p, &QNetworkReply::finished, &laco, &QEventLoop::quit);
        laco.exec();
        const QByteArray b = p->readAll();
        if (bytes)
            *bytes = b.size();
        const int s = p->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        p->deleteLater();
        return s;
    }
};

QByteArray evento(int i)
{
    const QDate dia = QDate(2027, 1, 1).addDays(i % 700);
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\nUID:bench-%1\r\n"
                          "DTSTAMP:20270101T000000Z\r\nDTSTART;VALUE=DATE:%2\r\nSUMMARY:Reminder number %1\r\n"
                          "DESCRIPTION:Some words about reminder %1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(i)
        .arg(dia.toString(u"yyyyMMdd"))
        .toUtf8();
}

struct rodada {
    int codigo = -1;
    QString saida;
    double ms = 0;
};

rodada quopla(const QString& programa, const QString& arquivo, const QStringList& argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(programa, QStringList{QStringLiteral("--file=") + arquivo} + argumentos);
    p.waitForFinished(-1);
    rodada r;
    r.ms = double(t.nsecsElapsed()) / 1e6;
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

// Radicale 3.1's filesystem storage does work in proportion to the collection on every PUT of a new item: it reads
// every item (has_uid, to refuse a second event of the same UID) and stats every entry of its item cache and sync
// history (the cleanups after an upload), so a 10,000-item upload is quadratic and took well over an hour. The
// benchmark's server is Radicale with those three made constant: the UIDs of a collection are kept in memory (read
// once from the storage, dropped at any removal or move, so every answer stays the same), and the cleanups, which
// only ever remove entries of removed items, run at removals alone. Floor and sync go through the same server.
constexpr auto radicalebench = R"(
import runpy, sys
from radicale.storage.multifilesystem import Collection, Storage

uids = {}

def has_uid(self, uid):
    conhecidos = uids.get(self.path)
    if conhecidos is None:
        conhecidos = uids[self.path] = {item.uid for item in self.get_all()}
    return uid in conhecidos

upload = Collection.upload
def upload_sem_varrer(self, href, item):
    self._clean_item_cache = self._clean_history = lambda: None
    try:
        novo = upload(self, href, item)
    finally:
        del self._clean_item_cache, self._clean_history
    if self.path in uids:
        uids[self.path].add(novo.uid)
    return novo

def esquecendo(original):
    def f(*args, **kwargs):
        uids.clear()
        return original(*args, **kwargs)
    return f

Collection.has_uid = has_uid
Collection.upload = upload_sem_varrer
Collection.delete = esquecendo(Collection.delete)
Storage.move = esquecendo(Storage.move)
Storage.create_collection = esquecendo(Storage.create_collection)
sys.argv[0] = "radicale"
runpy.run_module("radicale", run_name="__main__", alter_sys=True)
)";

int pedidosnolog(const QString& log)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression pedido(QStringLiteral("\\b[A-Z]+ request for "));
    return int(QString::fromUtf8(f.readAll()).count(pedido));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int n = 10000;
    if (const qsizetype i = args.indexOf(QStringLiteral("--n")); i >= 0)
        n = args.value(i + 1).toInt();
    const bool relatar = args.contains(QStringLiteral("--relatar"));
    const QString programa = QStringLiteral(QUOPLA_PROGRAMA);

    QTemporaryDir pasta;
    QFile usuarios(pasta.path() + QStringLiteral("/usuarios"));
    usuarios.open(QIODevice::WriteOnly);
    usuarios.write(QByteArray(usuario) + ':' + senha + '\n');
    usuarios.close();
    QFile s(pasta.path() + QStringLiteral("/senha"));
    s.open(QIODevice::WriteOnly);
    s.write(QByteArray(senha) + '\n');
    s.close();
    quint16 porta = 0;
    {
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost, 0);
        porta = livre.serverPort();
    }
    const QString log = pasta.path() + QStringLiteral("/radicale.log");
    QProcess radicale;
    radicale.setProcessChannelMode(QProcess::MergedChannels);
    radicale.setStandardOutputFile(log);
    radicale.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"), QLatin1String(radicalebench), QStringLiteral("--config"), QString(),
                    QStringLiteral("--server-hosts"), QStringLiteral("127.0.0.1:%1").arg(porta),
                    QStringLiteral("--storage-filesystem-folder"), pasta.path() + QStringLiteral("/dados"),
                    QStringLiteral("--auth-type"), QStringLiteral("htpasswd"),
                    QStringLiteral("--auth-htpasswd-filename"), usuarios.fileName(),
                    QStringLiteral("--auth-htpasswd-encryption"), QStringLiteral("plain"),
                    QStringLiteral("--rights-type"), QStringLiteral("owner_only"), QStringLiteral("--logging-level"),
                    QStringLiteral("info")});
    for (int i = 0; i < 200; ++i) {
        QTcpSocket t;
        t.connectToHost(QHostAddress::LocalHost, porta);
        if (t.waitForConnected(100))
            break;
        QThread::msleep(50);
    }
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(porta);
    minimo cliente;
    for (const char* c : {"piso", "quopla"})
        cliente.pedir("MKCALENDAR", QUrl(base + QStringLiteral("bench/") + QLatin1String(c) + QLatin1Char('/')), {});

    // The same events on both sides: Quopla's come in through an import of them.
    const QString ics = pasta.path() + QStringLiteral("/eventos.ics");
    {
        QFile f(ics);
        f.open(QIODevice::WriteOnly);
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n");
        for (int i = 0; i < n; ++i) {
            QByteArray e = evento(i);
            f.write(e.mid(e.indexOf("BEGIN:VEVENT"), e.indexOf("END:VCALENDAR") - e.indexOf("BEGIN:VEVENT")));
        }
        f.write("END:VCALENDAR\r\n");
    }
    const QString ida = pasta.path() + QStringLiteral("/ida.mdb");
    const QString volta = pasta.path() + QStringLiteral("/volta.mdb");
    quopla(programa, ida, {QStringLiteral("import"), ics});
    const QStringList configurar{QStringLiteral("sync"),
                                 QStringLiteral("setup"),
                                 base + QStringLiteral("bench/quopla/"),
                                 QStringLiteral("--user"),
                                 QLatin1String(usuario),
                                 QStringLiteral("--password-command"),
                                 QStringLiteral("cat ") + s.fileName()};
    quopla(programa, ida, configurar);

    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        cliente.pedir("PUT", QUrl(base + QStringLiteral("bench/piso/bench-%1.ics").arg(i)), evento(i),
                      {{"Content-Type", "text/calendar"}, {"If-None-Match", "*"}});
    const double pisoida = double(t.nsecsElapsed()) / 1e6;
    const rodada sincida = quopla(programa, ida, {QStringLiteral("sync")});

    quopla(programa, volta, configurar);
    t.restart();
    qint64 bytes = 0;
    cliente.pedir("REPORT", QUrl(base + QStringLiteral("bench/quopla/")),
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?><c:calendar-query xmlns:d=\"DAV:\" "
                  "xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop><d:getetag/><c:calendar-data/></d:prop>"
                  "<c:filter><c:comp-filter name=\"VCALENDAR\"><c:comp-filter name=\"VEVENT\"/></c:comp-filter>"
                  "</c:filter></c:calendar-query>",
                  {{"Depth", "1"}, {"Content-Type", "application/xml"}}, &bytes);
    const double pisovolta = double(t.nsecsElapsed()) / 1e6;
    const rodada sincvolta = quopla(programa, volta, {QStringLiteral("sync")});

    const int antes = pedidosnolog(log);
    const rodada nada = quopla(programa, volta, {QStringLiteral("sync")});
    QThread::msleep(200);
    const int pedidos = pedidosnolog(log) - antes;

    radicale.terminate();
    radicale.waitForFinished(5000);

    bool ok = true;
    const auto linha = [&](const char* passo, double ms, double piso) {
        const double razao = ms / piso;
        const bool passa = razao <= meta;
        ok = ok && passa;
        std::printf("%-52s %10.0f ms  floor %10.0f ms  %5.2fx  (target %.1fx)  %s\n", passo, ms, piso, razao, meta,
                    passa ? "PASS" : "FALLS SHORT");
    };
    std::printf("sync benchmark, %d reminders, Radicale on 127.0.0.1 (%lld bytes of calendar)\n", n,
                static_cast<long long>(bytes));
    linha("first sync up, against one PUT each", sincida.ms, pisoida);
    linha("first sync down, against one calendar-query", sincvolta.ms, pisovolta);
    const bool umpedido = pedidos == 1 && nada.saida.startsWith(QLatin1String("Synchronized: 0 received, 0 sent"));
    ok = ok && umpedido && sincida.codigo == 0 && sincvolta.codigo == 0;
    std::printf("%-52s %d request(s)  %s\n", "a sync with nothing to do", pedidos, umpedido ? "PASS" : "FALLS SHORT");
    std::printf("up: %s", qPrintable(sincida.saida.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n')));
    std::printf("down: %s", qPrintable(sincvolta.saida.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n')));
    std::printf("%s\n", ok ? "every target holds" : "a target falls short");
    return ok || relatar ? 0 : 1;
}
