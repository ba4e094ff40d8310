// SPDX-License-Identifier: GPL-3.0-or-later
// quopla sync against a real CalDAV server (Radicale) that each test starts on a loopback port with a private
// storage folder and password file; a second client of the test's own, plain HTTP, plays the phone.
#include "apoio/ambientenucleo.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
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
        if (m_processo.state() != QProcess::NotRunning) {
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

} // namespace

class tst_sincronia : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<servidor> m_servidor;
    std::unique_ptr<telefone> m_telefone;
    QStringList m_saidas; // everything the program printed, to look for the password in

    QString arquivo() const { return m_pasta->path() + QStringLiteral("/lembretes.mdb"); }
    QString calendario() const { return m_servidor->base() + QStringLiteral("ana/casa/"); }

    QProcessEnvironment ambiente() const
    {
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
            a.remove(QLatin1String(v));
        a.insert(QStringLiteral("HOME"), m_pasta->path());
        a.insert(QStringLiteral("XDG_CONFIG_HOME"), m_pasta->path() + QStringLiteral("/config"));
        a.insert(QStringLiteral("XDG_DATA_HOME"), m_pasta->path() + QStringLiteral("/data"));
        a.insert(QStringLiteral("TZ"), QStringLiteral("America/Sao_Paulo"));
        a.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        return a;
    }

    resultado rodar(QStringList argumentos)
    {
        argumentos.prepend(QStringLiteral("--file=") + arquivo());
        QProcess p;
        p.setProcessEnvironment(ambiente());
        p.setWorkingDirectory(m_pasta->path());
        p.start(QStringLiteral(QUOPLA_PROGRAMA), argumentos);
        resultado r;
        if (!p.waitForStarted(10000))
            return r;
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

    QString comandosenha() const { return QStringLiteral("cat ") + m_pasta->path() + QStringLiteral("/senha"); }

    bool configurar()
    {
        const resultado r =
            rodar({QStringLiteral("sync"), QStringLiteral("setup"), m_servidor->base(), QStringLiteral("--user"),
                   QLatin1String(usuario), QStringLiteral("--password-command"), comandosenha()});
        if (r.codigo != 0)
            qWarning() << r.saida << r.erro;
        return r.codigo == 0;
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
        m_telefone.reset();
        m_servidor.reset();
        m_pasta.reset();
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
};

QUOPLA_TEST_MAIN_NUCLEO(tst_sincronia)

#include "tst_sincronia.moc"
