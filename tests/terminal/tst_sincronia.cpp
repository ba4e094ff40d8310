// SPDX-License-Identifier: GPL-3.0-or-later
// quopla sync against a real CalDAV server (Radicale) that each test starts on a loopback port with a private
// storage folder and password file; a second client of the test's own, plain HTTP, plays the phone.
#include "apoio/ambientenucleo.h"
#include "chaveiroteste.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeZone>
#include <QTimer>
#include <csignal>

namespace {

constexpr auto python = "/usr/bin/python3";
constexpr auto usuario = "ana";
constexpr auto senha = "s3gr3do-da-ana";

struct resultado {
    int codigo = -1;
    QString saida;
    QString erro;
};

quint16 portalivre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

bool esperarporta(quint16 porta, QProcess& p)
{
    for (int i = 0; i < 200 && p.state() == QProcess::Running; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, porta);
        if (s.waitForConnected(100))
            return true;
        QTest::qWait(50);
    }
    return false;
}

// A private Radicale: its storage, users and log in a folder of the test's own.
class servidor {
public:
    explicit servidor(const QString& pasta, const QStringList& extras = {}) : m_pasta(pasta), m_porta(portalivre())
    {
        QFile usuarios(pasta + QStringLiteral("/usuarios"));
        usuarios.open(QIODevice::WriteOnly);
        usuarios.write(QByteArray(usuario) + ':' + senha + '\n');
        usuarios.close();
        m_processo.setProcessChannelMode(QProcess::MergedChannels);
        m_processo.setStandardOutputFile(log());
        m_processo.start(QLatin1String(python),
                         QStringList{QStringLiteral("-m"), QStringLiteral("radicale"), QStringLiteral("--config"),
                                     QString(), QStringLiteral("--server-hosts"),
                                     QStringLiteral("127.0.0.1:%1").arg(m_porta),
                                     QStringLiteral("--storage-filesystem-folder"), pasta + QStringLiteral("/dados"),
                                     QStringLiteral("--auth-type"), QStringLiteral("htpasswd"),
                                     QStringLiteral("--auth-htpasswd-filename"), usuarios.fileName(),
                                     QStringLiteral("--auth-htpasswd-encryption"), QStringLiteral("plain"),
                                     QStringLiteral("--rights-type"), QStringLiteral("owner_only"),
                                     QStringLiteral("--logging-level"), QStringLiteral("info")} +
                             extras);
        m_pronto = m_processo.waitForStarted(10000) && esperarporta(m_porta, m_processo);
    }
    ~servidor()
    {
        if (m_processo.state() != QProcess::NotRunning && m_processo.processId() > 0) {
            ::kill(pid_t(m_processo.processId()), SIGTERM);
            if (!m_processo.waitForFinished(5000)) {
                m_processo.kill();
                m_processo.waitForFinished();
            }
        }
    }
    bool pronto() const { return m_pronto; }
    quint16 porta() const { return m_porta; }
    QString log() const { return m_pasta + QStringLiteral("/radicale.log"); }
    QString base(const QString& esquema = QStringLiteral("http")) const
    {
        return QStringLiteral("%1://127.0.0.1:%2/").arg(esquema).arg(m_porta);
    }
    // How many requests the server has logged so far.
    int pedidos() const
    {
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        static const QRegularExpression pedido(QStringLiteral("\\b[A-Z]+ request for "));
        return int(QString::fromUtf8(f.readAll()).count(pedido));
    }

private:
    QString m_pasta;
    quint16 m_porta;
    QProcess m_processo;
    bool m_pronto = false;
};

// The phone: another CalDAV client, plain HTTP requests on the same calendar.
class telefone {
public:
    explicit telefone(const QString& calendario) : m_calendario(calendario) {}

    int pedir(const QByteArray& metodo, const QString& nome, const QByteArray& corpo = QByteArray(),
              QByteArray* resposta = nullptr)
    {
        QNetworkRequest r(QUrl(m_calendario + nome));
        r.setRawHeader("Authorization", "Basic " + (QByteArray(usuario) + ':' + senha).toBase64());
        if (metodo == "PROPFIND")
            r.setRawHeader("Depth", "1");
        if (metodo == "PUT")
            r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/calendar"));
        QNetworkReply* p = m_rede.sendCustomRequest(r, metodo, corpo);
        QEventLoop laco;
        QObject::connect(p, &QNetworkReply::finished, &laco, &QEventLoop::quit);
        QTimer::singleShot(20000, &laco, &QEventLoop::quit);
        laco.exec();
        const int status = p->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (resposta)
            *resposta = p->readAll();
        p->deleteLater();
        return status;
    }
    // A PUT over an event; 2 when it was taken.
    int trocar(const QString& nome, const QByteArray& corpo) { return pedir("PUT", nome, corpo) / 100; }
    bool criarcalendario() { return pedir("MKCALENDAR", QString()) == 201; }

    static QByteArray evento(const QString& uid, const QString& inicio, const QString& titulo,
                             const QString& extra = QString())
    {
        return QStringLiteral(
                   "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//telefone//EN\r\nBEGIN:VEVENT\r\nUID:%1\r\n"
                   "DTSTAMP:20270101T000000Z\r\nDTSTART%2\r\nSUMMARY:%3\r\n%4END:VEVENT\r\nEND:VCALENDAR\r\n")
            .arg(uid, inicio, titulo, extra)
            .toUtf8();
    }
    bool gravar(const QString& uid, const QString& dia, const QString& titulo)
    {
        const int s =
            pedir("PUT", uid + QStringLiteral(".ics"), evento(uid, QStringLiteral(";VALUE=DATE:") + dia, titulo));
        return s == 201 || s == 204;
    }

    // Every event of the calendar as "DTSTART-line|SUMMARY", sorted, and the raw text.
    QStringList eventos(QString* texto = nullptr)
    {
        QByteArray corpo;
        pedir("GET", QString(), QByteArray(), &corpo);
        QString t = QString::fromUtf8(corpo);
        t.replace(QStringLiteral("\r\n "), QString()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (texto)
            *texto = t;
        QStringList lista;
        for (const QString& ev : t.split(QStringLiteral("BEGIN:VEVENT")).mid(1)) {
            QString inicio;
            QString titulo;
            for (const QString& linha : ev.split(QLatin1Char('\n'))) {
                if (linha.startsWith(QLatin1String("DTSTART")))
                    inicio = linha.section(QLatin1Char(':'), -1);
                if (linha.startsWith(QLatin1String("SUMMARY:")))
                    titulo = linha.mid(8);
            }
            lista.append(inicio + QLatin1Char('|') + titulo);
        }
        lista.sort();
        return lista;
    }

private:
    QString m_calendario;
    QNetworkAccessManager m_rede;
};

// A server of the test's own on a loopback port that is no CalDAV server: a plain web server, one that closes
// every connection at once, or one that never answers.
class falso {
public:
    explicit falso(const QString& tipo, const QString& pasta) : m_porta(portalivre())
    {
        QString programa;
        if (tipo == QLatin1String("web"))
            programa =
                QStringLiteral("import http.server, functools, sys\n"
                               "h = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[2])\n"
                               "http.server.ThreadingHTTPServer(('127.0.0.1', int(sys.argv[1])), h).serve_forever()\n");
        else
            programa = QStringLiteral("import socket, sys, time\n"
                                      "s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)\n"
                                      "s.bind(('127.0.0.1', int(sys.argv[1]))); s.listen(8); guardadas = []\n"
                                      "while True:\n"
                                      "    c, _ = s.accept()\n"
                                      "    if sys.argv[3] == 'fecha': c.close()\n"
                                      "    else: guardadas.append(c)\n");
        m_processo.start(QLatin1String(python),
                         {QStringLiteral("-c"), programa, QString::number(m_porta), pasta, tipo});
        m_pronto = m_processo.waitForStarted(10000) && esperarporta(m_porta, m_processo);
    }
    ~falso()
    {
        m_processo.kill();
        m_processo.waitForFinished();
    }
    bool pronto() const { return m_pronto; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_porta); }

private:
    quint16 m_porta;
    QProcess m_processo;
    bool m_pronto = false;
};

// A server without WebDAV sync: Radicale behind a proxy of the test's own that refuses every sync-collection report
// the way such servers do, and passes the rest through. It logs each request it is given with its status.
class semsincronia {
public:
    semsincronia(quint16 servidor, const QString& recusa, const QString& pasta)
        : m_log(pasta + QStringLiteral("/intermediario.log"))
    {
        m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_processo.start(QLatin1String(python),
                         {apoioteste::caminho("INTERMEDIARIO"), QString::number(servidor), recusa, m_log});
        while (m_processo.waitForStarted(10000) && !m_processo.canReadLine())
            if (!m_processo.waitForReadyRead(10000))
                return;
        m_porta = m_processo.readLine().trimmed().split(' ').value(1).toUShort();
    }
    ~semsincronia()
    {
        m_processo.kill();
        m_processo.waitForFinished();
    }
    bool pronto() const { return m_porta != 0; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_porta); }
    // The requests given since the last call, as "METHOD [report] status".
    QStringList pedidos()
    {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("no log")};
        const QStringList todos = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList novos = todos.mid(m_vistos);
        m_vistos = int(todos.size());
        return novos;
    }

private:
    QString m_log;
    QProcess m_processo;
    quint16 m_porta = 0;
    int m_vistos = 0;
};

} // namespace

class tst_sincronia : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<servidor> m_servidor;
    std::unique_ptr<telefone> m_telefone;
    std::unique_ptr<chaveiroteste> m_chaveiro; // the session bus the program is given, and its secret store
    QStringList m_saidas;                      // everything the program printed, to look for the password in

    QString arquivo() const { return m_pasta->path() + QStringLiteral("/lembretes.mdb"); }
    QString calendario() const { return m_servidor->base() + QStringLiteral("ana/casa/"); }

    QProcessEnvironment ambiente() const
    {
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        // The desktop named decides which secret store QtKeychain asks; none here, so the Secret Service.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
                              "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION"})
            a.remove(QLatin1String(v));
        if (m_chaveiro)
            a.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_chaveiro->endereco());
        // Where D-Bus looks for the session bus when no address is given: the machine's must never be found.
        a.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_pasta->path() + QStringLiteral("/run"));
        a.insert(QStringLiteral("HOME"), m_pasta->path());
        a.insert(QStringLiteral("XDG_CONFIG_HOME"), m_pasta->path() + QStringLiteral("/config"));
        a.insert(QStringLiteral("XDG_DATA_HOME"), m_pasta->path() + QStringLiteral("/data"));
        a.insert(QStringLiteral("TZ"), QStringLiteral("America/Sao_Paulo"));
        a.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        return a;
    }

    resultado rodar(QStringList argumentos, const QByteArray& entrada = QByteArray())
    {
        argumentos.prepend(QStringLiteral("--file=") + arquivo());
        QProcess p;
        p.setProcessEnvironment(ambiente());
        p.setWorkingDirectory(m_pasta->path());
        p.start(apoioteste::caminho("QUOPLA_PROGRAMA"), argumentos);
        resultado r;
        if (!p.waitForStarted(10000))
            return r;
        p.write(entrada);
        p.closeWriteChannel();
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.saida = QString::fromUtf8(p.readAllStandardOutput());
        r.erro = QString::fromUtf8(p.readAllStandardError());
        m_saidas << r.saida << r.erro;
        return r;
    }

    static constexpr int cada = 40; // reminders on each side, in the tests of a failing disk

    QString comandosenha() const { return QStringLiteral("cat ") + m_pasta->path() + QStringLiteral("/senha"); }

    bool configurar(const QString& endereco = QString())
    {
        const resultado r = rodar({QStringLiteral("sync"), QStringLiteral("setup"),
                                   endereco.isEmpty() ? m_servidor->base() : endereco, QStringLiteral("--user"),
                                   QLatin1String(usuario), QStringLiteral("--password-command"), comandosenha()});
        if (r.codigo != 0)
            qWarning() << r.saida << r.erro;
        return r.codigo == 0;
    }

    // Setup with the password typed, as a user at the terminal does: it goes to the desktop's secret store.
    QStringList configuracaodigitada() const
    {
        return {QStringLiteral("sync"), QStringLiteral("setup"), m_servidor->base(), QStringLiteral("--user"),
                QLatin1String(usuario)};
    }

    // A private session bus for the program, and on it, when asked, a secret store.
    bool iniciarchaveiro(bool servico)
    {
        m_chaveiro = std::make_unique<chaveiroteste>();
        return m_chaveiro->iniciarbarramento() && (!servico || m_chaveiro->iniciarservico(ambiente()));
    }

    // The files of the test's folder that hold the password, but the two the test wrote it in itself (the
    // password command's and the server's users).
    QStringList arquivoscomsenha() const
    {
        QStringList achados;
        QDirIterator i(m_pasta->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (i.hasNext()) {
            const QString caminho = i.next();
            if (i.fileName() == QLatin1String("senha") || i.fileName() == QLatin1String("usuarios"))
                continue;
            QFile f(caminho);
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(senha))
                achados.append(caminho.mid(m_pasta->path().size() + 1));
        }
        return achados;
    }

    // One sync; its summary line.
    QString sincronizar()
    {
        const resultado r = rodar({QStringLiteral("sync")});
        if (r.codigo != 0)
            return QStringLiteral("status %1: %2").arg(r.codigo).arg(r.erro);
        return r.saida.section(QLatin1Char('\n'), 0, 0);
    }

    bool adicionar(const QString& dia, const QString& titulo)
    {
        return rodar({QStringLiteral("add"), dia, titulo}).codigo == 0;
    }

    // The reminders as "yyyymmdd|heading", sorted, to compare with the phone's events.
    QStringList locais() const
    {
        QStringList l;
        for (const QString& r : apoioteste::lembretesdoarquivo(arquivo(), nullptr, QStringLiteral("data, titulo")))
            l.append(QString(r).remove(QLatin1Char('/')));
        l.sort();
        return l;
    }

    qint64 chavede(const QString& titulo) const
    {
        for (const QString& r : apoioteste::lembretesdoarquivo(arquivo(), nullptr, QStringLiteral("rowid, titulo")))
            if (r.section(QLatin1Char('|'), 1) == titulo)
                return r.section(QLatin1Char('|'), 0, 0).toLongLong();
        return 0;
    }

    // Statements on the reminder file from outside the program, as another tool would run them; the rows of the
    // last one as "a|b|...".
    QStringList noarquivo(const QStringList& comandos) const
    {
        QStringList linhas;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lateral"));
            db.setDatabaseName(arquivo());
            if (!db.open())
                return {QStringLiteral("not opened")};
            for (const QString& c : comandos) {
                QSqlQuery q(db);
                if (!q.exec(c))
                    return {QStringLiteral("failed: ") + c};
                linhas.clear();
                while (q.next()) {
                    QStringList campos;
                    for (int i = 0; i < q.record().count(); ++i)
                        campos.append(q.value(i).toString());
                    linhas.append(campos.join(QLatin1Char('|')));
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("lateral"));
        return linhas;
    }
    // A reminder's rule as "anchor|RRULE", empty when it does not repeat.
    QString regrade(const QString& titulo) const
    {
        const QString sql = QStringLiteral("SELECT r.ancora, r.regra FROM repeticao r JOIN lembrete l ON l.rowid = "
                                           "r.id WHERE l.titulo = '%1'")
                                .arg(QString(titulo).replace(QLatin1Char('\''), QStringLiteral("''")));
        return noarquivo({sql}).value(0).remove(QLatin1Char('/'));
    }
    // Today where the program runs.
    static QDate hoje() { return QDateTime::currentDateTime().toTimeZone(QTimeZone("America/Sao_Paulo")).date(); }
    static QString dia(const QDate& d) { return d.toString(u"yyyyMMdd"); }
    // The name the phone sees an event under, by its heading.
    QString nomede(const QString& titulo)
    {
        QByteArray corpo;
        m_telefone->pedir("PROPFIND", QString(), QByteArray(), &corpo);
        static const QRegularExpression href(QStringLiteral("<[^>]*href>([^<]*\\.ics)</"));
        for (auto m = href.globalMatch(QString::fromUtf8(corpo)); m.hasNext();) {
            const QString nome = m.next().captured(1).section(QLatin1Char('/'), -1);
            QByteArray ev;
            m_telefone->pedir("GET", nome, QByteArray(), &ev);
            if (ev.contains(QStringLiteral("SUMMARY:%1\r\n").arg(titulo).toUtf8()))
                return nome;
        }
        return QString();
    }

private slots:
    void init()
    {
        m_pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pasta->isValid());
        QVERIFY(QDir(m_pasta->path()).mkdir(QStringLiteral("run")));
        QVERIFY(QFile::setPermissions(m_pasta->path() + QStringLiteral("/run"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QFile s(m_pasta->path() + QStringLiteral("/senha"));
        QVERIFY(s.open(QIODevice::WriteOnly));
        s.write(QByteArray(senha) + '\n');
        s.close();
        m_servidor = std::make_unique<servidor>(m_pasta->path());
        QVERIFY2(m_servidor->pronto(), "radicale did not start");
        m_telefone = std::make_unique<telefone>(calendario());
        QVERIFY(m_telefone->criarcalendario());
        m_saidas.clear();
    }

    void cleanup()
    {
        for (const QString& s : std::as_const(m_saidas))
            QVERIFY2(!s.contains(QLatin1String(senha)), "the password was printed");
        m_chaveiro.reset();
        m_telefone.reset();
        m_servidor.reset();
        m_pasta.reset();
    }

    // A listing stays as light with an account set up: the network, the secret store, libical, D-Bus and the
    // widgets are the sync's module's, loaded by sync alone.
    void listasemrede()
    {
        QVERIFY(adicionar(QStringLiteral("01/02/2027"), QStringLiteral("Dentist")));
        QVERIFY(configurar());
        const auto carregadas = [&](const QString& comando) {
            QProcess p;
            QProcessEnvironment a = ambiente();
            a.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
            p.setProcessEnvironment(a);
            p.start(apoioteste::caminho("QUOPLA_PROGRAMA"), {QStringLiteral("--file=") + arquivo(), comando});
            p.waitForFinished(30000);
            QStringList nomes;
            static const QRegularExpression aberta(QStringLiteral("file=(\\S+) \\[0\\];\\s+needed by"));
            for (auto m = aberta.globalMatch(QString::fromUtf8(p.readAllStandardError())); m.hasNext();)
                nomes.append(m.next().captured(1).section(QLatin1Char('/'), -1));
            return nomes.join(QLatin1Char(' '));
        };
        const QString lista = carregadas(QStringLiteral("list"));
        QVERIFY2(lista.contains(QLatin1String("libQt6Core")), qPrintable(lista));
        for (const char* pesada : {"libQt6Network", "qt6keychain", "libical", "libQt6DBus", "libQt6Widgets"})
            QVERIFY2(!lista.contains(QLatin1String(pesada)), pesada);
        const QString sincronia = carregadas(QStringLiteral("sync"));
        QVERIFY2(sincronia.contains(QLatin1String("libQt6Network")), qPrintable(sincronia));
    }

    // Added, changed and removed on either side arrive on the other; a sync with nothing to do is one request.
    void idaevolta()
    {
        QVERIFY(adicionar(QStringLiteral("01/02/2027"), QStringLiteral("Dentist")));
        QVERIFY(adicionar(QStringLiteral("2027-03-05"), QStringLiteral("Taxes")));
        QVERIFY(configurar());
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 2 sent"));
        QCOMPARE(m_telefone->eventos(),
                 (QStringList{QStringLiteral("20270201|Dentist"), QStringLiteral("20270305|Taxes")}));

        const int antes = m_servidor->pedidos();
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 0 sent"));
        QCOMPARE(m_servidor->pedidos() - antes, 1);

        QVERIFY(m_telefone->gravar(QStringLiteral("phone-1"), QStringLiteral("20270410"), QStringLiteral("Concert")));
        const QString dentista = nomede(QStringLiteral("Dentist"));
        QVERIFY(!dentista.isEmpty());
        QCOMPARE(m_telefone->trocar(dentista, telefone::evento(QUrl::fromPercentEncoding(dentista.chopped(4).toUtf8()),
                                                               QStringLiteral(";VALUE=DATE:20270202"),
                                                               QStringLiteral("Dentist moved"))),
                 2);
        QCOMPARE(m_telefone->pedir("DELETE", nomede(QStringLiteral("Taxes"))), 200);
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 3 received, 0 sent"));
        QCOMPARE(locais(), (QStringList{QStringLiteral("20270202|Dentist moved"), QStringLiteral("20270410|Concert")}));

        QVERIFY(rodar({QStringLiteral("edit"), QString::number(chavede(QStringLiteral("Concert"))),
                       QStringLiteral("--heading"), QStringLiteral("Concert (seats 4, 5)")})
                    .codigo == 0);
        QVERIFY(rodar({QStringLiteral("remove"), QString::number(chavede(QStringLiteral("Dentist moved")))}).codigo ==
                0);
        QVERIFY(adicionar(QStringLiteral("24/12/2027"), QStringLiteral("Christmas Eve")));
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 3 sent"));
        QCOMPARE(m_telefone->eventos(), (QStringList{QStringLiteral("20270410|Concert (seats 4\\, 5)"),
                                                     QStringLiteral("20271224|Christmas Eve")}));
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 0 sent"));
        QCOMPARE(locais(), (QStringList{QStringLiteral("20270410|Concert (seats 4, 5)"),
                                        QStringLiteral("20271224|Christmas Eve")}));
    }

    // Changed on both sides, or changed on one and removed on the other, since the last sync: nothing is lost.
    void conflitos_data()
    {
        QTest::addColumn<QString>("aqui");         // what this computer does: edit, remove or nothing
        QTest::addColumn<QString>("la");           // what the phone does: edit, remove or nothing
        QTest::addColumn<QStringList>("esperado"); // both sides afterwards
        QTest::newRow("both changed") << "edit"
                                      << "edit"
                                      << QStringList{QStringLiteral("20270601|Party (mine) (conflict)"),
                                                     QStringLiteral("20270601|Party (phone's)")};
        QTest::newRow("both changed alike") << "same"
                                            << "same" << QStringList{QStringLiteral("20270601|Party (same)")};
        QTest::newRow("removed here, changed there")
            << "remove"
            << "edit" << QStringList{QStringLiteral("20270601|Party (phone's)")};
        QTest::newRow("changed here, removed there")
            << "edit"
            << "remove" << QStringList{QStringLiteral("20270601|Party (mine)")};
        QTest::newRow("removed on both") << "remove"
                                         << "remove" << QStringList{};
    }
    void conflitos()
    {
        QFETCH(QString, aqui);
        QFETCH(QString, la);
        QFETCH(QStringList, esperado);
        QVERIFY(adicionar(QStringLiteral("01/06/2027"), QStringLiteral("Party")));
        QVERIFY(configurar());
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 1 sent"));
        const QString nome = nomede(QStringLiteral("Party"));
        QVERIFY(!nome.isEmpty());

        const qint64 chave = chavede(QStringLiteral("Party"));
        if (aqui == QLatin1String("remove"))
            QCOMPARE(rodar({QStringLiteral("remove"), QString::number(chave)}).codigo, 0);
        else
            QCOMPARE(
                rodar({QStringLiteral("edit"), QString::number(chave), QStringLiteral("--heading"),
                       aqui == QLatin1String("same") ? QStringLiteral("Party (same)") : QStringLiteral("Party (mine)")})
                    .codigo,
                0);
        if (la == QLatin1String("remove"))
            QCOMPARE(m_telefone->pedir("DELETE", nome), 200);
        else
            QCOMPARE(
                m_telefone->trocar(nome, telefone::evento(QUrl::fromPercentEncoding(nome.chopped(4).toUtf8()),
                                                          QStringLiteral(";VALUE=DATE:20270601"),
                                                          la == QLatin1String("same") && aqui == QLatin1String("same")
                                                              ? QStringLiteral("Party (same)")
                                                              : QStringLiteral("Party (phone's)"))),
                2);

        const resultado r = rodar({QStringLiteral("sync")});
        QCOMPARE(r.codigo, 0);
        QCOMPARE(r.saida.contains(QLatin1String("conflict:")),
                 !esperado.filter(QStringLiteral("(conflict)")).isEmpty());
        QStringList servidor = m_telefone->eventos();
        QStringList aquiagora = locais();
        QCOMPARE(aquiagora, esperado);
        QCOMPARE(servidor, esperado);
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 0 sent"));
        QCOMPARE(m_telefone->eventos(), esperado);
        QCOMPARE(locais(), esperado);
    }
    // A timed event of the phone's becomes a reminder on its local date and keeps its time, and its rule, when only
    // its heading changes here; a changed date makes it an all-day event of that day. To-dos are left alone.
    void eventocomhora()
    {
        QVERIFY(configurar());
        // 01:30 UTC is 22:30 of the day before where the program runs.
        QCOMPARE(
            m_telefone->trocar(QStringLiteral("aula.ics"),
                               telefone::evento(QStringLiteral("aula"), QStringLiteral(":20270316T013000Z"),
                                                QStringLiteral("Class"),
                                                QStringLiteral("DTEND:20270316T023000Z\r\nRRULE:FREQ=WEEKLY\r\n"))),
            2);
        const QByteArray tarefa = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//telefone//EN\r\nBEGIN:VTODO\r\n"
                                  "UID:tarefa\r\nDTSTAMP:20270101T000000Z\r\nDUE;VALUE=DATE:20270320\r\n"
                                  "SUMMARY:Buy bread\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        QCOMPARE(m_telefone->trocar(QStringLiteral("tarefa.ics"), tarefa), 2);
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 1 received, 0 sent"));
        QCOMPARE(locais(), QStringList{QStringLiteral("20270315|Class")});
        QCOMPARE(regrade(QStringLiteral("Class")), QStringLiteral("20270315|FREQ=WEEKLY"));

        QCOMPARE(rodar({QStringLiteral("edit"), QString::number(chavede(QStringLiteral("Class"))),
                        QStringLiteral("--heading"), QStringLiteral("Class of piano")})
                     .codigo,
                 0);
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 1 sent"));
        QByteArray aula;
        QCOMPARE(m_telefone->pedir("GET", QStringLiteral("aula.ics"), QByteArray(), &aula), 200);
        QVERIFY2(aula.contains("DTSTART:20270316T013000Z\r\n"), aula.constData());
        QVERIFY2(aula.contains("RRULE:FREQ=WEEKLY\r\n"), aula.constData());
        QVERIFY2(aula.contains("SUMMARY:Class of piano\r\n"), aula.constData());

        QCOMPARE(rodar({QStringLiteral("edit"), QString::number(chavede(QStringLiteral("Class of piano"))),
                        QStringLiteral("--date"), QStringLiteral("2027-03-18")})
                     .codigo,
                 0);
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 1 sent"));
        QCOMPARE(m_telefone->pedir("GET", QStringLiteral("aula.ics"), QByteArray(), &aula), 200);
        QVERIFY2(aula.contains("DTSTART;VALUE=DATE:20270318\r\n"), aula.constData());
        QVERIFY2(!aula.contains("T013000Z"), aula.constData());
        QVERIFY2(aula.contains("RRULE:FREQ=WEEKLY"), aula.constData());

        QByteArray depois;
        QCOMPARE(m_telefone->pedir("GET", QStringLiteral("tarefa.ics"), QByteArray(), &depois), 200);
        QVERIFY(depois.contains("SUMMARY:Buy bread"));
        QCOMPARE(locais(), QStringList{QStringLiteral("20270318|Class of piano")});
    }

    // A repeating reminder goes up as its anchor and rule, and its move to the next occurrence at the first open of
    // a day is no change: the sync after it is one request.
    void repeticaosobe()
    {
        // Yesterday was an occurrence: yesterday the reminder showed it, today it moves a year on.
        const QDate ontem = hoje().addDays(-1);
        const QDate ancora = ontem.addYears(-3);
        QCOMPARE(rodar({QStringLiteral("add"), ancora.toString(Qt::ISODate), QStringLiteral("Birthday"),
                        QStringLiteral("--repeat"), QStringLiteral("year")})
                     .codigo,
                 0);
        QVERIFY(configurar());
        // As the file stood yesterday, moved that day already.
        QCOMPARE(noarquivo({QStringLiteral("UPDATE lembrete SET data = '%1'").arg(ontem.toString(u"yyyy/MM/dd")),
                            QStringLiteral("UPDATE repeticaodia SET dia = '%1'").arg(hoje().toString(u"yyyy/MM/dd")),
                            QStringLiteral("SELECT data FROM lembrete")}),
                 QStringList{ontem.toString(u"yyyy/MM/dd")});
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 1 sent"));
        QString texto;
        QCOMPARE(m_telefone->eventos(&texto), QStringList{dia(ancora) + QStringLiteral("|Birthday")});
        QVERIFY2(texto.contains(QStringLiteral("\nDTSTART;VALUE=DATE:%1\n").arg(dia(ancora))), qPrintable(texto));
        QVERIFY2(texto.contains(QLatin1String("\nRRULE:FREQ=YEARLY")), qPrintable(texto));

        // Today's first open.
        QVERIFY(!noarquivo({QStringLiteral("UPDATE repeticaodia SET dia = '2020/01/01'")})
                     .value(0)
                     .startsWith(QLatin1String("failed")));
        const int antes = m_servidor->pedidos();
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 0 sent"));
        QCOMPARE(m_servidor->pedidos() - antes, 1);
        QCOMPARE(locais(), QStringList{dia(ontem.addYears(1)) + QStringLiteral("|Birthday")});
        QCOMPARE(m_telefone->eventos(), QStringList{dia(ancora) + QStringLiteral("|Birthday")});
    }

    // A rule of the phone's arrives as a repeating reminder on its current occurrence, an ended one on its last.
    void repeticaodesce_data()
    {
        QTest::addColumn<QString>("regra");
        QTest::addColumn<int>("anos");     // the anchor, this many years back from the day after today
        QTest::addColumn<int>("mostrado"); // the day shown, years after the anchor
        QTest::newRow("yearly") << "FREQ=YEARLY" << 3 << 3;
        QTest::newRow("ended") << "FREQ=YEARLY;COUNT=2" << 3 << 1;
    }
    void repeticaodesce()
    {
        QFETCH(QString, regra);
        QFETCH(int, anos);
        QFETCH(int, mostrado);
        QVERIFY(configurar());
        const QDate ancora = hoje().addDays(1).addYears(-anos);
        QCOMPARE(m_telefone->trocar(QStringLiteral("aniversario.ics"),
                                    telefone::evento(QStringLiteral("aniversario"),
                                                     QStringLiteral(";VALUE=DATE:") + dia(ancora),
                                                     QStringLiteral("Birthday"),
                                                     QStringLiteral("RRULE:") + regra + QStringLiteral("\r\n"))),
                 2);
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 1 received, 0 sent"));
        QCOMPARE(locais(), QStringList{dia(ancora.addYears(mostrado)) + QStringLiteral("|Birthday")});
        QCOMPARE(regrade(QStringLiteral("Birthday")), dia(ancora) + QLatin1Char('|') + regra);
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 0 sent"));
    }

    // A change of rule travels like any other change: one made on the phone arrives, and taking it away here
    // sends the event without one.
    void repeticaomuda()
    {
        QVERIFY(configurar());
        const QDate ancora = hoje().addDays(10).addYears(-2);
        const QString inicio = QStringLiteral(";VALUE=DATE:") + dia(ancora);
        QCOMPARE(m_telefone->trocar(QStringLiteral("conta.ics"),
                                    telefone::evento(QStringLiteral("conta"), inicio, QStringLiteral("Rent"),
                                                     QStringLiteral("RRULE:FREQ=YEARLY\r\n"))),
                 2);
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 1 received, 0 sent"));
        QCOMPARE(regrade(QStringLiteral("Rent")), dia(ancora) + QStringLiteral("|FREQ=YEARLY"));

        QCOMPARE(m_telefone->trocar(QStringLiteral("conta.ics"),
                                    telefone::evento(QStringLiteral("conta"), inicio, QStringLiteral("Rent"),
                                                     QStringLiteral("RRULE:FREQ=MONTHLY\r\n"))),
                 2);
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 1 received, 0 sent"));
        QCOMPARE(regrade(QStringLiteral("Rent")), dia(ancora) + QStringLiteral("|FREQ=MONTHLY"));
        QCOMPARE(locais(), QStringList{dia(hoje().addDays(10)) + QStringLiteral("|Rent")});

        QCOMPARE(rodar({QStringLiteral("edit"), QString::number(chavede(QStringLiteral("Rent"))),
                        QStringLiteral("--repeat"), QStringLiteral("never")})
                     .codigo,
                 0);
        QCOMPARE(regrade(QStringLiteral("Rent")), QString());
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 1 sent"));
        QByteArray conta;
        QCOMPARE(m_telefone->pedir("GET", QStringLiteral("conta.ics"), QByteArray(), &conta), 200);
        QVERIFY2(!conta.contains("RRULE"), conta.constData());
        QCOMPARE(m_telefone->eventos(), QStringList{dia(hoje().addDays(10)) + QStringLiteral("|Rent")});
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 0 sent"));
    }

    // An event that cannot become a reminder is named and left alone; the rest is synced.
    void ilegivel()
    {
        QVERIFY(configurar());
        QCOMPARE(m_telefone->trocar(QStringLiteral("semtitulo.ics"),
                                    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//telefone//EN\r\nBEGIN:VEVENT\r\n"
                                    "UID:semtitulo\r\nDTSTAMP:20270101T000000Z\r\nDTSTART;VALUE=DATE:20270320\r\n"
                                    "END:VEVENT\r\nEND:VCALENDAR\r\n"),
                 2);
        QVERIFY(m_telefone->gravar(QStringLiteral("bom"), QStringLiteral("20270321"), QStringLiteral("Fine")));
        const resultado r = rodar({QStringLiteral("sync")});
        QCOMPARE(r.codigo, 0);
        QVERIFY2(r.saida.contains(QLatin1String("skipped: /ana/casa/semtitulo.ics: an item without a heading")),
                 qPrintable(r.saida));
        QCOMPARE(locais(), QStringList{QStringLiteral("20270321|Fine")});
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 0 sent"));
        QCOMPARE(m_telefone->eventos().size(), 2);

        // An event that was a reminder and can no longer be read: the reminder stays, and is not sent again as a
        // second event of the same identity.
        QCOMPARE(m_telefone->trocar(QStringLiteral("bom.ics"),
                                    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//telefone//EN\r\nBEGIN:VEVENT\r\n"
                                    "UID:bom\r\nDTSTAMP:20270101T000000Z\r\nDTSTART;VALUE=DATE:20270321\r\n"
                                    "END:VEVENT\r\nEND:VCALENDAR\r\n"),
                 2);
        const resultado depois = rodar({QStringLiteral("sync")});
        QCOMPARE(depois.codigo, 0);
        QVERIFY2(depois.saida.contains(QLatin1String("skipped: /ana/casa/bom.ics")), qPrintable(depois.saida));
        QCOMPARE(locais(), QStringList{QStringLiteral("20270321|Fine")});
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 0 sent"));
        QCOMPARE(m_telefone->eventos().size(), 2);
        QVERIFY(rodar({QStringLiteral("sync"), QStringLiteral("status")})
                    .saida.contains(QLatin1String("waiting to be sent: 0 new, 0 changed, 0 removed")));
    }

    void entradasruins_data()
    {
        QTest::addColumn<QString>("tipo"); // radicale, web, fecha, mudo, tls, longe
        QTest::addColumn<QStringList>("extras");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("wrong password") << "radicale"
                                        << QStringList{QStringLiteral("--password-command"),
                                                       QStringLiteral("echo not-the-password")}
                                        << 1 << "the server refused the user name or password";
        QTest::newRow("not CalDAV") << "web" << QStringList{} << 1 << "no CalDAV calendars found at";
        QTest::newRow("no such calendar")
            << "radicale" << QStringList{QStringLiteral("--calendar"), QStringLiteral("work")} << 2
            << "the server has no calendar named work";
        QTest::newRow("connection closed") << "fecha" << QStringList{} << 1 << "cannot reach 127.0.0.1";
        QTest::newRow("no answer") << "mudo" << QStringList{QStringLiteral("--timeout"), QStringLiteral("2")} << 1
                                   << "the server 127.0.0.1 did not answer within 2 seconds";
        QTest::newRow("certificate") << "tls" << QStringList{} << 1
                                     << "the certificate of 127.0.0.1 could not be verified";
        QTest::newRow("plain http far away")
            << "longe" << QStringList{} << 2 << "plain http is accepted only for this computer's own address";
    }
    void entradasruins()
    {
        QFETCH(QString, tipo);
        QFETCH(QStringList, extras);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        QVERIFY(adicionar(QStringLiteral("01/02/2027"), QStringLiteral("Dentist")));
        std::unique_ptr<falso> outro;
        std::unique_ptr<servidor> seguro;
        QString endereco = m_servidor->base();
        if (tipo == QLatin1String("web") || tipo == QLatin1String("fecha") || tipo == QLatin1String("mudo")) {
            outro = std::make_unique<falso>(tipo, m_pasta->path());
            QVERIFY(outro->pronto());
            endereco = outro->base();
        } else if (tipo == QLatin1String("tls")) {
            const QString chave = m_pasta->path() + QStringLiteral("/chave.pem");
            const QString certificado = m_pasta->path() + QStringLiteral("/certificado.pem");
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"),
                          {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                           QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                           QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-days"), QStringLiteral("2"),
                           QStringLiteral("-keyout"), chave, QStringLiteral("-out"), certificado});
            QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
            QDir().mkpath(m_pasta->path() + QStringLiteral("/tls"));
            seguro = std::make_unique<servidor>(m_pasta->path() + QStringLiteral("/tls"),
                                                QStringList{QStringLiteral("--ssl"), QStringLiteral("--certificate"),
                                                            certificado, QStringLiteral("--key"), chave});
            QVERIFY(seguro->pronto());
            endereco = seguro->base(QStringLiteral("https"));
        } else if (tipo == QLatin1String("longe")) {
            endereco = QStringLiteral("http://calendar.example.com/");
        }
        QStringList argumentos{QStringLiteral("sync"), QStringLiteral("setup"), endereco, QStringLiteral("--user"),
                               QLatin1String(usuario)};
        if (!extras.contains(QStringLiteral("--password-command")))
            argumentos << QStringLiteral("--password-command") << comandosenha();
        const resultado r = rodar(argumentos + extras);
        QCOMPARE(r.codigo, codigo);
        QVERIFY2(r.erro.contains(mensagem), qPrintable(r.erro));
        QVERIFY(!r.erro.contains(QLatin1String("not-the-password")));
        // Nothing was set up.
        QVERIFY(rodar({QStringLiteral("sync"), QStringLiteral("status")}).saida.contains(QLatin1String("no account")));
    }

    // A server without WebDAV sync: the first sync after the first asks for it once and is refused; from then on
    // each sync lists the ETags with one PROPFIND and reads what changed with calendar-multiget. Changes on both
    // sides arrive, once each, and a sync with nothing to do is that PROPFIND alone.
    void semrelatoriosincronia_data()
    {
        QTest::addColumn<QString>("recusa");
        QTest::addColumn<int>("status");
        QTest::newRow("403 valid-sync-token") << "valid-sync-token" << 403;
        QTest::newRow("403 supported-report") << "supported-report" << 403;
        QTest::newRow("501") << "not-implemented" << 501;
    }
    void semrelatoriosincronia()
    {
        QFETCH(QString, recusa);
        QFETCH(int, status);
        semsincronia servidor(m_servidor->porta(), recusa, m_pasta->path());
        QVERIFY(servidor.pronto());
        QVERIFY(adicionar(QStringLiteral("01/02/2027"), QStringLiteral("Dentist")));
        QVERIFY(adicionar(QStringLiteral("2027-03-05"), QStringLiteral("Taxes")));
        QVERIFY(configurar(servidor.base()));
        servidor.pedidos();
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 2 sent"));
        QCOMPARE(servidor.pedidos(), (QStringList{QStringLiteral("REPORT calendar-query 207"),
                                                  QStringLiteral("PUT 201"), QStringLiteral("PUT 201")}));
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 0 sent"));
        QCOMPARE(servidor.pedidos(), (QStringList{QStringLiteral("REPORT sync-collection %1").arg(status),
                                                  QStringLiteral("PROPFIND 207")}));
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 0 sent"));
        QCOMPARE(servidor.pedidos(), QStringList{QStringLiteral("PROPFIND 207")});

        // The phone adds, changes and removes.
        QVERIFY(m_telefone->gravar(QStringLiteral("phone-1"), QStringLiteral("20270410"), QStringLiteral("Concert")));
        const QString dentista = nomede(QStringLiteral("Dentist"));
        QCOMPARE(m_telefone->trocar(dentista, telefone::evento(QUrl::fromPercentEncoding(dentista.chopped(4).toUtf8()),
                                                               QStringLiteral(";VALUE=DATE:20270202"),
                                                               QStringLiteral("Dentist moved"))),
                 2);
        QCOMPARE(m_telefone->pedir("DELETE", nomede(QStringLiteral("Taxes"))), 200);
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 3 received, 0 sent"));
        QCOMPARE(servidor.pedidos(),
                 (QStringList{QStringLiteral("PROPFIND 207"), QStringLiteral("REPORT calendar-multiget 207")}));
        QCOMPARE(locais(), (QStringList{QStringLiteral("20270202|Dentist moved"), QStringLiteral("20270410|Concert")}));

        // Both sides at once: here a change, a removal and a new one; there a new one and a change.
        QVERIFY(rodar({QStringLiteral("edit"), QString::number(chavede(QStringLiteral("Concert"))),
                       QStringLiteral("--heading"), QStringLiteral("Concert (seats 4, 5)")})
                    .codigo == 0);
        QVERIFY(rodar({QStringLiteral("remove"), QString::number(chavede(QStringLiteral("Dentist moved")))}).codigo ==
                0);
        QVERIFY(adicionar(QStringLiteral("24/12/2027"), QStringLiteral("Christmas Eve")));
        QVERIFY(m_telefone->gravar(QStringLiteral("phone-2"), QStringLiteral("20270801"), QStringLiteral("Holiday")));
        QVERIFY(m_telefone->gravar(QStringLiteral("phone-1"), QStringLiteral("20270411"), QStringLiteral("Concert")));
        const resultado r = rodar({QStringLiteral("sync")});
        QCOMPARE(r.codigo, 0);
        // The concert changed on both sides: the phone's date wins, and this computer's heading is kept beside it.
        QVERIFY2(r.saida.startsWith(QLatin1String("Synchronized: 2 received, 3 sent")), qPrintable(r.saida));
        const QStringList esperado{QStringLiteral("20270411|Concert"),
                                   QStringLiteral("20270410|Concert (seats 4, 5) (conflict)"),
                                   QStringLiteral("20270801|Holiday"), QStringLiteral("20271224|Christmas Eve")};
        QStringList ordenado = esperado;
        ordenado.sort();
        QCOMPARE(locais(), ordenado);
        QStringList la = m_telefone->eventos();
        la.replaceInStrings(QStringLiteral("\\,"), QStringLiteral(","));
        QCOMPARE(la, ordenado);
        servidor.pedidos();
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 0 sent"));
        QCOMPARE(servidor.pedidos(), QStringList{QStringLiteral("PROPFIND 207")});
        QCOMPARE(locais(), ordenado);
    }

    // The password typed at setup is kept in the desktop's secret store (a GNOME Keyring of the test's own, on a
    // private bus), each sync reads it there, and forget takes it out; no file of the program's holds it.
    void chaveiro()
    {
        QVERIFY(iniciarchaveiro(true));
        QVERIFY(adicionar(QStringLiteral("01/02/2027"), QStringLiteral("Dentist")));
        const resultado r = rodar(configuracaodigitada(), QByteArray(senha) + '\n');
        QCOMPARE(r.codigo, 0);
        const QStringList guardados = m_chaveiro->segredos();
        QCOMPARE(guardados.size(), 1);
        QVERIFY2(guardados.first().contains(QLatin1String("ana@127.0.0.1")), qPrintable(guardados.first()));
        QVERIFY2(guardados.first().endsWith(QStringLiteral(": ") + QLatin1String(senha)),
                 qPrintable(guardados.first()));
        QVERIFY(rodar({QStringLiteral("sync"), QStringLiteral("status")})
                    .saida.contains(QLatin1String("password: in the desktop's secret store")));

        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 1 sent"));
        QVERIFY(m_telefone->gravar(QStringLiteral("phone-1"), QStringLiteral("20270410"), QStringLiteral("Concert")));
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 1 received, 0 sent"));
        QCOMPARE(m_telefone->eventos(), locais());
        QCOMPARE(arquivoscomsenha(), QStringList());

        const resultado esquecido = rodar({QStringLiteral("sync"), QStringLiteral("forget")});
        QCOMPARE(esquecido.codigo, 0);
        QCOMPARE(m_chaveiro->segredos(), QStringList());
        QCOMPARE(arquivoscomsenha(), QStringList());
    }

    // Where the secret store cannot be reached, or no longer holds the password, the command says so and fails;
    // a setup then sets up nothing, and a sync sends nothing.
    void semchaveiro_data()
    {
        QTest::addColumn<QString>("passo");    // the command that meets the store: setup, sync or forget
        QTest::addColumn<QString>("chaveiro"); // the store then: no service, no bus, stopped, emptied
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("setup, no Secret Service on the bus")
            << "setup"
            << "no service" << 1
            << "cannot keep the password in the desktop's secret store (The name org.freedesktop.secrets was not "
               "provided by any .service files); start the desktop's keyring, or use --password-command";
        QTest::newRow("setup, no session bus")
            << "setup"
            << "no bus" << 1 << "cannot keep the password in the desktop's secret store (";
        QTest::newRow("sync, the keyring stopped since")
            << "sync"
            << "stopped" << 1
            << "cannot reach the desktop's secret store (The name org.freedesktop.secrets was not provided by any "
               ".service files); start the desktop's keyring, or set up again with --password-command";
        QTest::newRow("sync, the password taken out of it")
            << "sync"
            << "emptied" << 1
            << "the password is not in the desktop's secret store; set up again, or use --password-command";
        QTest::newRow("forget, the keyring stopped since")
            << "forget"
            << "stopped" << 1
            << "the account was dropped, but its password could not be taken out of the desktop's secret store";
    }
    void semchaveiro()
    {
        QFETCH(QString, passo);
        QFETCH(QString, chaveiro);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        QVERIFY(adicionar(QStringLiteral("01/02/2027"), QStringLiteral("Dentist")));
        const QByteArray digitada = QByteArray(senha) + '\n';
        if (passo != QLatin1String("setup")) {
            QVERIFY(iniciarchaveiro(true));
            QCOMPARE(rodar(configuracaodigitada(), digitada).codigo, 0);
            if (chaveiro == QLatin1String("stopped"))
                m_chaveiro->pararservico();
            else
                QVERIFY(m_chaveiro->apagartudo());
        } else if (chaveiro == QLatin1String("no service")) {
            QVERIFY(iniciarchaveiro(false));
        }
        QStringList argumentos{QStringLiteral("sync")};
        if (passo == QLatin1String("setup"))
            argumentos = configuracaodigitada();
        else if (passo == QLatin1String("forget"))
            argumentos.append(passo);
        const resultado r = rodar(argumentos, digitada);
        QCOMPARE(r.codigo, codigo);
        QVERIFY2(r.erro.contains(mensagem), qPrintable(r.erro));
        QCOMPARE(rodar({QStringLiteral("sync"), QStringLiteral("status")}).saida.contains(QLatin1String("no account")),
                 passo != QLatin1String("sync"));
        QCOMPARE(m_telefone->eventos(), QStringList());
        QCOMPARE(arquivoscomsenha(), QStringList());
    }

    // The disk fills up during a sync: a library of the test's own in LD_PRELOAD refuses the reminder file's growth
    // (its journal's too) with ENOSPC from a given write transaction of the sync on, after so many bytes more. The
    // sync fails saying so, the file stays whole and each side holds each reminder once; the next sync, with space
    // again, finishes the work and leaves both sides equal.
    void discocheio_data()
    {
        QTest::addColumn<int>("transacoes"); // the sync's write transactions that still find space
        QTest::addColumn<int>("livre");      // the bytes left from the start of the next one
        QTest::addColumn<int>("recebidos");  // of the phone's events, how many the failed sync had written here
        QTest::addColumn<int>("enviados");   // of this computer's reminders, how many had reached the server
        QTest::newRow("no space at all") << 0 << 0 << 0 << 0;
        QTest::newRow("full halfway through the server's events") << 0 << 20000 << 0 << 0;
        QTest::newRow("full at giving the reminders their identities") << 1 << 0 << cada << 0;
        QTest::newRow("full at recording what was sent") << 2 << 0 << cada << cada;
        QTest::newRow("full halfway through recording what was sent") << 2 << 6000 << cada << cada;
        QTest::newRow("full at keeping the sync token") << 3 << 0 << cada << cada;
    }
    void discocheio()
    {
        QFETCH(int, transacoes);
        QFETCH(int, livre);
        QFETCH(int, recebidos);
        QFETCH(int, enviados);
        for (int i = 0; i < cada; ++i)
            QVERIFY(adicionar(QDate(2027, 1, 1).addDays(i).toString(u"dd/MM/yyyy"), QStringLiteral("Here %1").arg(i)));
        QVERIFY(configurar());
        for (int i = 0; i < cada; ++i)
            QVERIFY(m_telefone->gravar(QStringLiteral("phone-%1").arg(i),
                                       QDate(2027, 6, 1).addDays(i).toString(u"yyyyMMdd"),
                                       QStringLiteral("There %1").arg(i)));

        QProcessEnvironment a = ambiente();
        a.insert(QStringLiteral("LD_PRELOAD"), apoioteste::caminho("DISCOCHEIO"));
        a.insert(QStringLiteral("QUOPLA_DISCO_ARQUIVO"), arquivo());
        a.insert(QStringLiteral("QUOPLA_DISCO_TRANSACOES"), QString::number(transacoes));
        a.insert(QStringLiteral("QUOPLA_DISCO_LIVRE"), QString::number(livre));
        // A program built with the sanitizers wants their runtime first among the preloaded libraries.
        a.insert(QStringLiteral("ASAN_OPTIONS"),
                 a.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        QProcess p;
        p.setProcessEnvironment(a);
        p.start(apoioteste::caminho("QUOPLA_PROGRAMA"),
                {QStringLiteral("--file=") + arquivo(), QStringLiteral("sync")});
        QVERIFY(p.waitForFinished(120000));
        const QString erro = QString::fromUtf8(p.readAllStandardError());
        m_saidas << erro << QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(erro.contains(QStringLiteral("quopla: reminder file %1: the disk is full (database or disk is full); "
                                              "the sync stopped, and the next one finishes it once there is space")
                                   .arg(arquivo())),
                 qPrintable(erro));

        QCOMPARE(noarquivo({QStringLiteral("PRAGMA integrity_check")}), QStringList{QStringLiteral("ok")});
        const QStringList aqui = locais();
        QCOMPARE(QSet<QString>(aqui.cbegin(), aqui.cend()).size(), aqui.size());
        QCOMPARE(aqui.filter(QStringLiteral("|Here ")).size(), cada);
        QCOMPARE(aqui.filter(QStringLiteral("|There ")).size(), recebidos);
        const QStringList la = m_telefone->eventos();
        QCOMPARE(QSet<QString>(la.cbegin(), la.cend()).size(), la.size());
        QCOMPARE(la.filter(QStringLiteral("|There ")).size(), cada);
        QCOMPARE(la.filter(QStringLiteral("|Here ")).size(), enviados);

        QCOMPARE(sincronizar(),
                 QStringLiteral("Synchronized: %1 received, %2 sent").arg(cada - recebidos).arg(cada - enviados));
        QCOMPARE(locais().size(), 2 * cada);
        QCOMPARE(m_telefone->eventos(), locais());
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 0 sent"));
    }

    // quopla sync killed at points through a sync, then a whole sync: both sides hold the same, once each.
    void cortes_data()
    {
        QTest::addColumn<int>("ms");
        for (int ms : {30, 80, 150, 250, 400, 700})
            QTest::addRow("killed after %d ms", ms) << ms;
    }
    void cortes()
    {
        QFETCH(int, ms);
        constexpr int total = 120;
        for (int i = 0; i < total / 2; ++i)
            QVERIFY(adicionar(QDate(2027, 1, 1).addDays(i).toString(u"dd/MM/yyyy"), QStringLiteral("Here %1").arg(i)));
        QVERIFY(configurar());
        for (int i = 0; i < total / 2; ++i)
            QVERIFY(m_telefone->gravar(QStringLiteral("phone-%1").arg(i),
                                       QDate(2027, 6, 1).addDays(i).toString(u"yyyyMMdd"),
                                       QStringLiteral("There %1").arg(i)));
        for (int corte = 0; corte < 3; ++corte) {
            QProcess p;
            p.setProcessEnvironment(ambiente());
            p.start(apoioteste::caminho("QUOPLA_PROGRAMA"),
                    {QStringLiteral("--file=") + arquivo(), QStringLiteral("sync")});
            QVERIFY(p.waitForStarted());
            QTest::qWait(ms);
            // A sync that ended already has no process id, and kill(0) would end this test's whole group.
            if (p.state() == QProcess::Running && p.processId() > 0)
                ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished();
            // Between cuts the phone keeps changing things.
            QVERIFY(m_telefone->gravar(QStringLiteral("phone-late-%1").arg(corte), QStringLiteral("20271201"),
                                       QStringLiteral("Late %1").arg(corte)));
        }
        QVERIFY(sincronizar().startsWith(QLatin1String("Synchronized:")));
        const QStringList aqui = locais();
        QCOMPARE(aqui.size(), total + 3);
        QCOMPARE(QSet<QString>(aqui.cbegin(), aqui.cend()).size(), total + 3);
        QCOMPARE(m_telefone->eventos(), aqui);
        QCOMPARE(sincronizar(), QStringLiteral("Synchronized: 0 received, 0 sent"));
    }
};

QUOPLA_TEST_MAIN_NUCLEO(tst_sincronia)

#include "tst_sincronia.moc"
