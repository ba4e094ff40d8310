// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambientenucleo.h"
#include "barramentoteste.h"

#include "platform/pastas.h"
#include "platform/relogio.h"
#include "store/esquema.h"
#include "store/modgeral.h"
#include "terminal/autoinicio.h"
#include "terminal/notificacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <unistd.h>

// quopla notify: today's and tomorrow's reminders on standard output and as one notification on a private session
// bus, the cases with no service and a failing store, and the login entry of --autostart.
class tst_notificacao : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls init and cleanup around each data row, not just around each function, so no row
    // sees the files of another.
    void init();
    void cleanup();

    void lembretes_data();
    void lembretes();
    void semservico();
    void falhadoarquivo_data();
    void falhadoarquivo();
    void usoinvalido_data();
    void usoinvalido();

    void autoinicio();
    void autoinicionaogravavel();
    void linhaexec_data();
    void linhaexec();

    void programasemtela();
    void programasembarramento();
    void programaautoinicio();

private:
    struct resultado {
        int codigo = -1;
        QString saida;
        QString erros;
    };
    // Runs notificar in this process with standard output and error sent to files.
    resultado notificar(const QStringList& argumentos);
    bool inserir(const QString& pasta, const QList<QPair<QString, QString>>& lembretes,
                 const QList<QPair<QString, QString>>& regras = {});
    // A copy of the program in a folder of its own, so that the reminders it keeps beside itself stay there.
    QString copiarprograma();
    QProcessEnvironment ambienteprograma(const QString& barramento) const;

    // Started once in initTestCase and kept for all tests; only the service on it comes and goes.
    barramentoteste m_barramento;
    std::unique_ptr<QTemporaryDir> m_pasta;
};

namespace {

// Expected both as the first line of standard output and as the notification's summary.
const QString resumo = QStringLiteral("Quopla: reminders of today and tomorrow");

// Reads through the descriptor from the very start: after dup2 the redirected stream shares its
// file offset, which is at the end once the text has been written.
QByteArray lertudo(int fd)
{
    QByteArray b;
    ::lseek(fd, 0, SEEK_SET);
    char pedaco[4096];
    for (ssize_t n; (n = ::read(fd, pedaco, sizeof pedaco)) > 0;)
        b.append(pedaco, n);
    return b;
}

} // namespace

void tst_notificacao::initTestCase()
{
    // iniciar has to come first, since endereco() is empty until the daemon has printed its
    // address.
    QVERIFY(m_barramento.iniciar());
    // The only session bus this process ever talks to.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_barramento.endereco().toUtf8());
}

void tst_notificacao::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    // The in-process tests find dados.mdb in this folder, where inserir writes it.
    pastas::definirprograma(m_pasta->path());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_pasta->filePath(QStringLiteral("config"))));
    // Makes 15/03/2026 today, which the fixed dates in the tests count on; lembretes sets its own
    // day instead.
    relogio::fixar(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
}

void tst_notificacao::cleanup()
{
    // A failed check leaves a test function at once, so a service may still be running here; if
    // none is, this does nothing.
    m_barramento.pararservico();
    modgeral::liberar();
    relogio::fixar(QDateTime());
    pastas::definirprograma(QString());
    // The folder goes last, after everything above that was pointed at it.
    m_pasta.reset();
}

// Swaps descriptors 1 and 2 for temporary files during the call, which catches output however it
// is written. Nothing returns between the swap and its undoing, so the test's own log always gets
// its streams back.
tst_notificacao::resultado tst_notificacao::notificar(const QStringList& argumentos)
{
    resultado r;
    QTemporaryFile saida, erros;
    if (!saida.open() || !erros.open())
        return r;
    // Text still buffered from the test log would otherwise be written into the capture files.
    std::fflush(stdout);
    std::fflush(stderr);
    // These copies are the only way back to the real streams once dup2 has replaced 1 and 2.
    const int antigasaida = ::dup(1);
    const int antigoserros = ::dup(2);
    ::dup2(saida.handle(), 1);
    ::dup2(erros.handle(), 2);
    // The program's name goes first, as in a real argument list, so "notify" is at index 1.
    r.codigo = notificacao::notificar(QStringList{QStringLiteral("quopla")} + argumentos);
    // What the call left in the buffers must go out before the real streams return, or it would
    // land in the test log and be missing from the result.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(antigasaida, 1);
    ::dup2(antigoserros, 2);
    ::close(antigasaida);
    ::close(antigoserros);
    r.saida = QString::fromUtf8(lertudo(saida.handle()));
    r.erros = QString::fromUtf8(lertudo(erros.handle()));
    return r;
}

bool tst_notificacao::inserir(const QString& pasta, const QList<QPair<QString, QString>>& lembretes,
                              const QList<QPair<QString, QString>>& regras)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("teste"));
        db.setDatabaseName(pasta + QStringLiteral("/dados.mdb"));
        ok = db.open();
        QSqlQuery q(db);
        ok = ok && q.exec(QLatin1String(esquema::criartabela));
        for (const auto& [data, titulo] : lembretes) {
            ok = ok && q.prepare(QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) VALUES (?, ?, '')"));
            q.addBindValue(data);
            q.addBindValue(titulo);
            ok = ok && q.exec();
        }
        // Rules by the heading of their reminder, repeating from its stored date.
        if (!regras.isEmpty())
            ok = ok && q.exec(QStringLiteral("CREATE TABLE repeticao (id INTEGER PRIMARY KEY, regra TEXT NOT NULL, "
                                             "ancora TEXT NOT NULL)"));
        for (const auto& [titulo, regra] : regras) {
            ok =
                ok &&
                q.prepare(QStringLiteral("INSERT INTO repeticao SELECT rowid, ?, data FROM lembrete WHERE titulo = ?"));
            q.addBindValue(regra);
            q.addBindValue(titulo);
            ok = ok && q.exec();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("teste"));
    return ok;
}

using listalembretes = QList<QPair<QString, QString>>;

void tst_notificacao::lembretes_data()
{
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<listalembretes>("armazenados");
    QTest::addColumn<QStringList>("capacidades");
    QTest::addColumn<QString>("esperado");      // standard output; empty: nothing printed and nothing sent
    QTest::addColumn<QString>("corpo");         // the notification's body
    QTest::addColumn<listalembretes>("regras"); // heading, rule

    const QDate dia(2026, 3, 15);
    const QStringList simples{QStringLiteral("body")};
    const QStringList marcacao{QStringLiteral("body"), QStringLiteral("body-markup")};
    QTest::newRow("no reminders") << dia << listalembretes{} << simples << QString() << QString() << listalembretes{};
    QTest::newRow("only other days") << dia
                                     << listalembretes{{"2026/03/14", "yesterday"},
                                                       {"2026/03/17", "in two days"},
                                                       {"2026/03/15x", "not a date"}}
                                     << simples << QString() << QString() << listalembretes{};
    QTest::newRow("both days, in the order they were added")
        << dia
        << listalembretes{{"2026/03/16", "Dentist"},  {"2026/03/14", "yesterday"},     {"2026/03/15", "Pay the rent"},
                          {"2026/03/15", "Call Ana"}, {"2026/03/16", "Bring the car"}, {"2026/04/15", "next month"}}
        << simples
        << "Today, 15/03/2026:\n  Pay the rent\n  Call Ana\nTomorrow, 16/03/2026:\n  Dentist\n  Bring the car"
        << "Today, 15/03/2026:\n  Pay the rent\n  Call Ana\nTomorrow, 16/03/2026:\n  Dentist\n  Bring the car"
        << listalembretes{};
    QTest::newRow("only today") << dia << listalembretes{{"2026/03/15", "Pay the rent"}} << simples
                                << "Today, 15/03/2026:\n  Pay the rent"
                                << "Today, 15/03/2026:\n  Pay the rent" << listalembretes{};
    QTest::newRow("only tomorrow, across a month's end")
        << QDate(2026, 2, 28) << listalembretes{{"2026/03/01", "March"}, {"2026/02/27", "yesterday"}} << simples
        << "Tomorrow, 01/03/2026:\n  March"
        << "Tomorrow, 01/03/2026:\n  March" << listalembretes{};
    QTest::newRow("service without markup gets the heading as it is")
        << dia << listalembretes{{"2026/03/15", "Tom & Jerry <3>"}} << simples
        << "Today, 15/03/2026:\n  Tom & Jerry <3>"
        << "Today, 15/03/2026:\n  Tom & Jerry <3>" << listalembretes{};
    // A heading's line breaks would pass for another reminder's line, and its control characters would act on the
    // terminal that prints it (which shows them escaped) or reach the desktop's notice (which leaves them out); a
    // tab is text.
    QTest::newRow("a heading on one line, without control characters")
        << dia << listalembretes{{"2026/03/15", "Pay\x1b[31m the\x07 rent\r\nnow\tor\x7f\u009b later"}} << simples
        << "Today, 15/03/2026:\n  Pay\\x1b[31m the\\x07 rent\\r\\nnow\tor\\x7f\\u009b later"
        << "Today, 15/03/2026:\n  Pay[31m the rent now\tor later" << listalembretes{};
    QTest::newRow("service with markup gets the heading escaped")
        << dia << listalembretes{{"2026/03/15", "Tom & Jerry <3>"}} << marcacao
        << "Today, 15/03/2026:\n  Tom & Jerry <3>"
        << "Today, 15/03/2026:\n  Tom &amp; Jerry &lt;3&gt;" << listalembretes{};
    QTest::newRow("repeating reminders on the days of their occurrences")
        << dia << listalembretes{{"2025/03/15", "Birthday"}, {"2026/03/09", "Piano"}, {"2026/03/10", "Gym"}} << simples
        << "Today, 15/03/2026:\n  Birthday\nTomorrow, 16/03/2026:\n  Piano"
        << "Today, 15/03/2026:\n  Birthday\nTomorrow, 16/03/2026:\n  Piano"
        << listalembretes{{"Birthday", "FREQ=YEARLY"}, {"Piano", "FREQ=WEEKLY"}, {"Gym", "FREQ=WEEKLY"}};
}

void tst_notificacao::lembretes()
{
    QFETCH(QDate, hoje);
    QFETCH(listalembretes, armazenados);
    QFETCH(QStringList, capacidades);
    QFETCH(QString, esperado);
    QFETCH(QString, corpo);
    QFETCH(listalembretes, regras);
    relogio::fixar(QDateTime(hoje, QTime(8, 0)));
    QVERIFY(inserir(m_pasta->path(), armazenados, regras));
    QVERIFY(m_barramento.iniciarservico(capacidades));

    const resultado r = notificar({QStringLiteral("notify")});
    QCOMPARE(r.codigo, 0);
    QCOMPARE(r.erros, QString());
    const QList<QJsonObject> chamadas = m_barramento.pararservico();
    if (esperado.isEmpty()) {
        QCOMPARE(r.saida, QString());
        QCOMPARE(chamadas.size(), 0);
        return;
    }
    QCOMPARE(r.saida, resumo + QLatin1Char('\n') + esperado + QLatin1Char('\n'));
    QCOMPARE(chamadas.size(), 1);
    const QJsonObject& c = chamadas.first();
    QCOMPARE(c[QStringLiteral("summary")].toString(), resumo);
    QCOMPARE(c[QStringLiteral("body")].toString(), corpo);
    QCOMPARE(c[QStringLiteral("app_name")].toString(), QStringLiteral("Quopla"));
    QCOMPARE(c[QStringLiteral("hints")].toObject()[QStringLiteral("desktop-entry")].toString(),
             QStringLiteral("example.quopla.Quopla"));
}

void tst_notificacao::semservico()
{
    QVERIFY(inserir(m_pasta->path(), {{"2026/03/16", "Dentist"}}));
    // The bus is there, but nobody owns the notification service and the bus starts nothing.
    const resultado r = notificar({QStringLiteral("notify")});
    // A missing notification service is no failure of the command: the reminders were printed, and
    // only standard error tells that nothing was shown.
    QCOMPARE(r.codigo, 0);
    QCOMPARE(r.saida, resumo + QStringLiteral("\nTomorrow, 16/03/2026:\n  Dentist\n"));
    QVERIFY2(r.erros.startsWith(QStringLiteral("quopla: no desktop notification was shown: ")), qPrintable(r.erros));
    // The message has to name the service that could not be reached.
    QVERIFY(r.erros.contains(QStringLiteral("org.freedesktop.Notifications")));
}

void tst_notificacao::falhadoarquivo_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("not a database") << "lixo";
    QTest::newRow("folder missing") << "sempasta";
}

void tst_notificacao::falhadoarquivo()
{
    QFETCH(QString, caso);
    if (caso == QLatin1String("lixo")) {
        QFile f(m_pasta->filePath(QStringLiteral("dados.mdb")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A database file starts with a fixed SQLite header, so 8192 bytes of 'x' are refused when
        // it is read.
        f.write(QByteArray(8192, 'x'));
    } else {
        // Neither folder of this path is ever created, so no database can be opened there.
        pastas::definirprograma(m_pasta->filePath(QStringLiteral("nao/existe")));
    }
    // The service is running, so the count of zero below shows that the command sent nothing, not
    // that nobody was listening.
    QVERIFY(m_barramento.iniciarservico({QStringLiteral("body")}));
    const resultado r = notificar({QStringLiteral("notify")});
    // 1 stands for a failure while running; wrong usage gives 2, as usoinvalido checks.
    QCOMPARE(r.codigo, 1);
    QCOMPARE(r.saida, QString());
    QVERIFY2(r.erros.startsWith(QStringLiteral("quopla: ")), qPrintable(r.erros));
    QCOMPARE(m_barramento.pararservico().size(), 0);
}

void tst_notificacao::usoinvalido_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::newRow("an argument") << QStringList{"notify", "today"};
    QTest::newRow("an unknown option") << QStringList{"notify", "--loud"};
    QTest::newRow("autostart without a value") << QStringList{"notify", "--autostart"};
    QTest::newRow("autostart, bad value") << QStringList{"notify", "--autostart", "yes"};
    // The value is compared with regard to case, so "ON" is not "on".
    QTest::newRow("autostart, value in capitals") << QStringList{"notify", "--autostart", "ON"};
    QTest::newRow("autostart and an argument") << QStringList{"notify", "--autostart", "on", "now"};
}

void tst_notificacao::usoinvalido()
{
    QFETCH(QStringList, argumentos);
    // With a reminder for today and a working service, a command that ignored the bad argument
    // would print and send something, and the checks below would notice.
    QVERIFY(inserir(m_pasta->path(), {{"2026/03/15", "Pay the rent"}}));
    QVERIFY(m_barramento.iniciarservico({QStringLiteral("body")}));
    const resultado r = notificar(argumentos);
    QCOMPARE(r.codigo, 2);
    QCOMPARE(r.saida, QString());
    QVERIFY2(r.erros.startsWith(QStringLiteral("quopla: ")), qPrintable(r.erros));
    QCOMPARE(m_barramento.pararservico().size(), 0);
    // Matters most for "--autostart on now": the valid part before the extra argument must not be
    // carried out.
    QVERIFY(!QFileInfo::exists(autoinicio::arquivo()));
}

void tst_notificacao::autoinicio()
{
    const QString pasta = m_pasta->filePath(QStringLiteral("config/autostart"));
    const QString arquivo = pasta + QStringLiteral("/example.quopla.Quopla-notify.desktop");
    // The path follows from XDG_CONFIG_HOME, which init points into the row's own folder.
    QCOMPARE(autoinicio::arquivo(), arquivo);

    resultado r = notificar({QStringLiteral("notify"), QStringLiteral("--autostart"), QStringLiteral("on")});
    QCOMPARE(r.codigo, 0);
    QCOMPARE(r.erros, QString());
    QVERIFY(r.saida.contains(arquivo));
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    f.close();
    // notificar runs inside the test, so the entry names the test's executable. The line breaks on
    // both sides make sure that this is the whole line, quotes included.
    QVERIFY2(
        conteudo.contains("\nExec=\"" + QFile::encodeName(QCoreApplication::applicationFilePath()) + "\" notify\n"),
        conteudo.constData());
    QVERIFY(conteudo.contains("\nType=Application\n"));
    QProcess validar;
    validar.setProcessChannelMode(QProcess::MergedChannels);
    validar.start(QStringLiteral("desktop-file-validate"), {arquivo});
    // Also fails when desktop-file-validate cannot be started, so these tests need it installed.
    QVERIFY(validar.waitForFinished(30000));
    QVERIFY2(validar.exitCode() == 0, validar.readAll().constData());

    // Again: the same single entry.
    r = notificar({QStringLiteral("notify"), QStringLiteral("--autostart"), QStringLiteral("on")});
    QCOMPARE(r.codigo, 0);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Turning it on twice must leave the file the same byte for byte, with no line added.
    QCOMPARE(f.readAll(), conteudo);
    f.close();
    // Hidden files are listed too, so a leftover temporary file beside the entry would be found.
    QCOMPARE(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(arquivo).fileName()});

    r = notificar({QStringLiteral("notify"), QStringLiteral("--autostart"), QStringLiteral("off")});
    QCOMPARE(r.codigo, 0);
    QCOMPARE(r.erros, QString());
    QVERIFY(!QFileInfo::exists(arquivo));
    // Nothing to remove is no failure.
    r = notificar({QStringLiteral("notify"), QStringLiteral("--autostart"), QStringLiteral("off")});
    QCOMPARE(r.codigo, 0);
    QCOMPARE(r.erros, QString());
}

void tst_notificacao::autoinicionaogravavel()
{
    // The configuration folder is a file: the entry's folder cannot be made.
    const QString config = m_pasta->filePath(QStringLiteral("config"));
    // init only names this path and creates nothing there, so an ordinary file can take its place.
    QFile f(config);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const resultado r = notificar({QStringLiteral("notify"), QStringLiteral("--autostart"), QStringLiteral("on")});
    QCOMPARE(r.codigo, 1);
    QCOMPARE(r.saida, QString());
    QVERIFY2(r.erros.startsWith(QStringLiteral("quopla: ")), qPrintable(r.erros));
}

// Two layers of escaping meet here. Exec quoting puts a backslash before a quote, dollar, backtick
// or backslash, and the desktop file's string format then doubles each backslash. So a quote is
// written with two backslashes before it and a single backslash becomes four. The C++ literals
// double them once more.
void tst_notificacao::linhaexec_data()
{
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/usr/bin/quopla"
                           << "\"/usr/bin/quopla\" notify";
    QTest::newRow("space") << "/opt/my apps/quopla"
                           << "\"/opt/my apps/quopla\" notify";
    QTest::newRow("quote") << "/opt/a\"b/quopla"
                           << "\"/opt/a\\\\\"b/quopla\" notify";
    QTest::newRow("dollar and backtick") << "/opt/$x`y`/quopla"
                                         << "\"/opt/\\\\$x\\\\`y\\\\`/quopla\" notify";
    QTest::newRow("backslash") << "/opt/a\\b/quopla"
                               << "\"/opt/a\\\\\\\\b/quopla\" notify";
    // A percent sign starts a field code in Exec, so a literal one is written twice.
    QTest::newRow("percent") << "/opt/100%/quopla"
                             << "\"/opt/100%%/quopla\" notify";
    QTest::newRow("accents and a semicolon") << "/home/zé/a;b/quopla"
                                             << "\"/home/zé/a;b/quopla\" notify";
    // An entry's value is a single line, so the expected result is empty, which linhaexec takes as
    // "must be refused".
    QTest::newRow("line break: cannot be written") << "/opt/a\nb/quopla" << QString();
}

void tst_notificacao::linhaexec()
{
    QFETCH(QString, programa);
    QFETCH(QString, exec);
    QCOMPARE(autoinicio::linhaexec(programa), exec);
    QString arquivo, erro;
    // ativar must agree with linhaexec: it succeeds exactly when there is a line to write. It
    // fills arquivo and erro through its arguments.
    QCOMPARE(autoinicio::ativar(programa, arquivo, erro), !exec.isEmpty());
    if (exec.isEmpty()) {
        QVERIFY(!erro.isEmpty());
        QVERIFY(!QFileInfo::exists(arquivo));
        return;
    }
    // An outside tool checks the written entry, so a mistake shared by the code and the expected
    // strings could still show.
    QProcess validar;
    validar.setProcessChannelMode(QProcess::MergedChannels);
    validar.start(QStringLiteral("desktop-file-validate"), {arquivo});
    QVERIFY(validar.waitForFinished(30000));
    QVERIFY2(validar.exitCode() == 0, validar.readAll().constData());
}

QString tst_notificacao::copiarprograma()
{
    const QString pasta = m_pasta->filePath(QStringLiteral("programa"));
    QDir().mkpath(pasta);
    const QString destino = pasta + QStringLiteral("/quopla");
    // The notification comes from the program's calendar module, carried beside it.
    const QString modulo = apoioteste::caminho("QUOPLA_MODULO_CALENDARIO");
    return QFile::copy(apoioteste::caminho("QUOPLA_PROGRAMA"), destino) &&
                   QFile::copy(modulo, pasta + QLatin1Char('/') + QFileInfo(modulo).fileName())
               ? destino
               : QString();
}

// The environment for the copied program: no display, its home and configuration inside the row's
// folder, and the given bus address, which may be a live bus or one that does not exist.
QProcessEnvironment tst_notificacao::ambienteprograma(const QString& barramento) const
{
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    // Without these variables the program finds no screen to use and no platform plugin chosen for
    // it.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        a.remove(QLatin1String(v));
    const QString casa = m_pasta->filePath(QStringLiteral("casa"));
    a.insert(QStringLiteral("HOME"), casa);
    a.insert(QStringLiteral("XDG_CONFIG_HOME"), m_pasta->filePath(QStringLiteral("config")));
    a.insert(QStringLiteral("XDG_DATA_HOME"), casa + QStringLiteral("/dados"));
    a.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), barramento);
    return a;
}

void tst_notificacao::programasemtela()
{
    const QString programa = copiarprograma();
    QVERIFY(!programa.isEmpty());
    const QString pasta = QFileInfo(programa).absolutePath();
    // The program's own clock is the real one: reminders around today, the run repeated if midnight passed.
    for (int vez = 0; vez < 2; ++vez) {
        // Taken once and used for both the stored and the expected dates, so they agree within a
        // pass.
        const QDate hoje = QDate::currentDate();
        // On a second pass the reminders of the first would still be there; on the first there is
        // no file and the removal does nothing.
        QFile::remove(pasta + QStringLiteral("/dados.mdb"));
        // Tomorrow's reminder is stored before today's, yet today's must be printed first.
        QVERIFY(inserir(pasta, {{hoje.addDays(-1).toString(QStringLiteral("yyyy/MM/dd")), "yesterday"},
                                {hoje.addDays(1).toString(QStringLiteral("yyyy/MM/dd")), "tomorrow"},
                                {hoje.toString(QStringLiteral("yyyy/MM/dd")), "today"},
                                {hoje.addDays(2).toString(QStringLiteral("yyyy/MM/dd")), "in two days"}}));
        QVERIFY(m_barramento.iniciarservico({QStringLiteral("body")}));
        QProcess p;
        p.setProcessEnvironment(ambienteprograma(m_barramento.endereco()));
        p.start(programa, {QStringLiteral("notify")});
        QVERIFY(p.waitForFinished(30000));
        const QList<QJsonObject> chamadas = m_barramento.pararservico();
        // If midnight passed during the run, the program may have used either day, so the pass is
        // thrown away before anything is compared.
        if (QDate::currentDate() != hoje)
            continue;
        const QString erros = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, qPrintable(erros));
        QCOMPARE(erros, QString());
        const QString esperado = QStringLiteral("Today, %1:\n  today\nTomorrow, %2:\n  tomorrow")
                                     .arg(hoje.toString(QStringLiteral("dd/MM/yyyy")),
                                          hoje.addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), resumo + QLatin1Char('\n') + esperado + '\n');
        QCOMPARE(chamadas.size(), 1);
        QCOMPARE(chamadas.first()[QStringLiteral("body")].toString(), esperado);
        return;
    }
    // Reached only when the date changed in both passes.
    QFAIL("the date kept changing");
}

void tst_notificacao::programasembarramento()
{
    const QString programa = copiarprograma();
    QVERIFY(!programa.isEmpty());
    const QString pasta = QFileInfo(programa).absolutePath();
    QVERIFY(inserir(pasta, {{QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")), "today"}}));
    QProcess p;
    p.setProcessEnvironment(
        ambienteprograma(QStringLiteral("unix:path=") + m_pasta->filePath(QStringLiteral("nobus"))));
    p.start(programa, {QStringLiteral("notify")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(p.readAllStandardOutput().contains("\n  today\n"));
    QVERIFY(p.readAllStandardError().startsWith("quopla: no desktop notification was shown: "));
}

void tst_notificacao::programaautoinicio()
{
    const QString programa = copiarprograma();
    QVERIFY(!programa.isEmpty());
    const QString arquivo = m_pasta->filePath(QStringLiteral("config/autostart/example.quopla.Quopla-notify.desktop"));
    QProcess p;
    p.setProcessEnvironment(ambienteprograma(m_barramento.endereco()));
    // The same QProcess is started three times, each after the last run has finished, and keeps
    // its environment.
    p.start(programa, {QStringLiteral("notify"), QStringLiteral("--autostart"), QStringLiteral("on")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The entry must start the copy that was run, from where it lies.
    QVERIFY(f.readAll().contains("\nExec=\"" + QFile::encodeName(programa) + "\" notify\n"));
    f.close();

    p.start(programa, {QStringLiteral("notify"), QStringLiteral("--autostart"), QStringLiteral("maybe")});
    QVERIFY(p.waitForFinished(30000));
    // A bad value is refused with 2 and must leave the existing entry in place.
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(QFileInfo::exists(arquivo));

    p.start(programa, {QStringLiteral("notify"), QStringLiteral("--autostart"), QStringLiteral("off")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(arquivo));
}

int main(int argc, char* argv[])
{
    // Nothing here reaches the user's own files or session bus, even before the test's own bus is up.
    static QTemporaryDir casa;
    qputenv("HOME", QFile::encodeName(casa.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(casa.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(casa.path() + QStringLiteral("/data")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(casa.path()));
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(casa.path() + QStringLiteral("/nobus")));
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quopla"));
    QCoreApplication::setApplicationName(QStringLiteral("Quopla"));
    tst_notificacao teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return apoioteste::executar(&teste, argc, argv);
}

#include "tst_notificacao.moc"
