// SPDX-License-Identifier: GPL-3.0-or-later
// The program run from the command line, as a process: what it prints, what it stores, how it exits, and its
// iCalendar files against a real calendar program. No display is given to it.
#include "apoio/ambienteteste.h"

#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "lista/visoes.h"
#include "platform/configuracoes.h"
#include "platform/pastas.h"
#include "reports/c_relatorios.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace {

// The zone the program runs in: date-times of calendar files become dates there.
constexpr auto zona = "America/Sao_Paulo";

// The date is worked out from UTC and not from the process's own local time, so it gives the day
// the program sees even if TZ here were different. At 01:30 UTC on 2 May it is still 22:30 on 1
// May in this zone, and the result is 1 May.
QDate hojenazona()
{
    return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(zona)).date();
}

// A file that cannot be opened and an empty file both come back as an empty array. The
// before-and-after comparisons lean on this when no reminder file can exist: both readings are
// then empty and equal.
QByteArray lertudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces what the file held and counts a short write as failure. Folders on the way are not
// made, so callers create them first.
bool gravar(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// What one run left behind. The code stays -1 when the process did not start, ran out of time or
// crashed; as the tests expect 0, 1 or 2, such a run fails their check on the exit code.
struct resultado {
    int codigo = -1;
    QByteArray saida;
    QByteArray erro;
};

// One user's world for the program: a private home whose data folder holds the reminder file.
class casa {
public:
    // Prepares the folders and the environment but not the data folder or the reminder file. Those
    // are left to the program, which is what lets a test check that asking for help creates no
    // file.
    explicit casa(const QString& programa) : m_programa(programa)
    {
        QDir().mkpath(pasta() + QStringLiteral("/run"));
        // The XDG rules ask for a runtime folder that its owner alone can enter, so the
        // permissions are set explicitly and do not depend on the umask.
        QFile::setPermissions(pasta() + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir().mkpath(pasta() + QStringLiteral("/tmp"));
        // Starts from the caller's environment, so PATH still finds calcurse, and then overrides
        // whatever would lead the program to the real user's files or screen.
        m_ambiente = QProcessEnvironment::systemEnvironment();
        // A display or a platform plugin chosen for the test process would otherwise be inherited,
        // and the commands would no longer be shown to work without one.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            m_ambiente.remove(QLatin1String(v));
        m_ambiente.insert(QStringLiteral("HOME"), pasta());
        m_ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta() + QStringLiteral("/config"));
        m_ambiente.insert(QStringLiteral("XDG_DATA_HOME"), pasta() + QStringLiteral("/dados"));
        m_ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta() + QStringLiteral("/run"));
        m_ambiente.insert(QStringLiteral("TMPDIR"), pasta() + QStringLiteral("/tmp"));
        // The same zone hojenazona() uses; if the two differed, "today" in the test and in the
        // program would be different days for some hours.
        m_ambiente.insert(QStringLiteral("TZ"), QLatin1String(zona));
        // One fixed locale on whatever machine this runs, with UTF-8 for the accents and emoji in
        // headings and output.
        m_ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    }

    // The folder goes away with this object, so paths built from it are valid only while the casa
    // lives.
    QString pasta() const { return m_pasta.path(); }
    // Where an installed program keeps its reminders: the per-user data folder.
    QString pastadados() const { return pasta() + QStringLiteral("/dados/Quopla/Quopla"); }
    // Only builds the path; the file appears once the program has stored something.
    QString banco() const { return pastadados() + QStringLiteral("/dados.mdb"); }
    QProcessEnvironment& ambiente() { return m_ambiente; }

    // Runs the program under test and blocks until it ends. Each call is a new process, so
    // whatever a later call sees must have come through the files in this home.
    resultado rodar(const QStringList& argumentos, const QByteArray& entrada = QByteArray()) const
    {
        return executar(m_programa, argumentos, entrada);
    }

    // Starts the program and returns at once.
    void iniciar(QProcess& p, const QStringList& argumentos) const
    {
        p.setProcessEnvironment(m_ambiente);
        p.setWorkingDirectory(pasta());
        p.start(m_programa, argumentos);
    }

    resultado executar(const QString& programa, const QStringList& argumentos,
                       const QByteArray& entrada = QByteArray()) const
    {
        QProcess p;
        p.setProcessEnvironment(m_ambiente);
        p.setWorkingDirectory(pasta());
        if (nofilho)
            p.setChildProcessModifier(nofilho);
        p.start(programa, argumentos);
        resultado r;
        if (!p.waitForStarted(10000))
            return r;
        p.write(entrada);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.saida = p.readAllStandardOutput();
        r.erro = p.readAllStandardError();
        return r;
    }

    // Adds through the program; the new key, or 0.
    qint64 adicionar(const QDate& dia, const QString& titulo, const QString& descricao = QString()) const
    {
        // The day goes in the day-first form: 20 March 2026 is passed as "20/03/2026".
        QStringList a{QStringLiteral("add"), dia.toString(u"dd/MM/yyyy"), titulo};
        // A null description leaves the argument out, while an empty one that is not null is still
        // passed as an empty third argument.
        if (!descricao.isNull())
            a.append(descricao);
        const resultado r = rodar(a);
        // The program prints the key and a line break, so "2\n" is trimmed and read as 2. Text
        // that is not a number also gives 0, which callers treat as failure.
        return r.codigo == 0 ? r.saida.trimmed().toLongLong() : 0;
    }

    // Run in each child between fork and exec: descriptors the test hands to the program.
    std::function<void()> nofilho;

private:
    // Owned by each casa, so two of them in one test, such as the old and the new store, share no
    // files.
    QTemporaryDir m_pasta;
    QString m_programa;
    QProcessEnvironment m_ambiente;
};

// A calendar of n all-day events, each with its own UID.
QByteArray calendariocom(int n, const QString& marca)
{
    QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n";
    for (int i = 0; i < n; ++i)
        ics += QStringLiteral("BEGIN:VEVENT\r\nUID:%1-%2@t\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:"
                              "2026%3%4\r\nSUMMARY:%1 %2\r\nEND:VEVENT\r\n")
                   .arg(marca)
                   .arg(i)
                   .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                   .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    return ics + "END:VCALENDAR\r\n";
}

// Adds n reminders of 2026 straight into the file, in one go.
bool encher(const casa& c, int n)
{
    return apoioteste::executarsql(
        c.banco(), {QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) WITH RECURSIVE n(i) AS (SELECT 1 "
                                   "UNION ALL SELECT i + 1 FROM n WHERE i < %1) SELECT printf('2026/%02d/%02d', i % 12 "
                                   "+ 1, i % 28 + 1), 'r' || i, printf('%.100c', 'd') FROM n")
                        .arg(n)});
}

// The program's finished daily copies and anything else in the backups folder, by name.
QStringList copiasdiarias(const casa& c)
{
    return QDir(c.pastadados() + QStringLiteral("/backups")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The text for a failed check: the exit code and both streams, since the message on standard error
// usually explains the code.
QString mostrar(const resultado& r)
{
    return QStringLiteral("exit %1\nstdout: %2\nstderr: %3")
        .arg(r.codigo)
        .arg(QString::fromUtf8(r.saida), QString::fromUtf8(r.erro));
}

// Every reminder exported by the program and imported by calcurse into a folder of its own: the folder, or nothing
// with what failed in motivo.
QString nocalcurse(const casa& c, QString& motivo)
{
    const QString ics = c.pasta() + QStringLiteral("/quopla.ics");
    const resultado exportacao = c.rodar({QStringLiteral("export"), ics});
    const QString agenda = c.pasta() + QStringLiteral("/calcurse");
    if (exportacao.codigo != 0 || !QDir().mkpath(agenda)) {
        motivo = QStringLiteral("export: ") + mostrar(exportacao);
        return QString();
    }
    const resultado importacao = c.executar(
        QStringLiteral("calcurse"), {QStringLiteral("-D"), agenda, QStringLiteral("-q"), QStringLiteral("-i"), ics});
    if (importacao.codigo != 0) {
        motivo = QStringLiteral("calcurse -i: ") + mostrar(importacao);
        return QString();
    }
    return agenda;
}

// The calendar program's own listing of its all-day items from one day to another, as "yyyy/mm/dd|heading".
QStringList listacalcurse(const casa& c, const QString& pasta, const QDate& de, const QDate& ate)
{
    // Read-only keeps the query from changing calcurse's own data. The input date format has to
    // agree with the ISO dates given to --from and --to, or the range would be read wrongly.
    const resultado r = c.executar(QStringLiteral("calcurse"),
                                   {QStringLiteral("-D"), pasta, QStringLiteral("--read-only"), QStringLiteral("-Q"),
                                    QStringLiteral("--filter-type"), QStringLiteral("cal"),
                                    QStringLiteral("--input-datefmt"), QStringLiteral("4"), QStringLiteral("--from"),
                                    de.toString(Qt::ISODate), QStringLiteral("--to"), ate.toString(Qt::ISODate)});
    QStringList itens;
    // A day's header has the month first and a two-digit year: "03/20/26:" is 20 March 2026, with
    // the century added below.
    static const QRegularExpression cabecalho(QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d\\d):$"));
    // Carries over from a header to the item lines beneath it. After "03/20/26:", the line " *
    // Dentista" becomes "2026/03/20|Dentista"; the first three characters are the bullet.
    QDate dia;
    for (const QString& linha : QString::fromUtf8(r.saida).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = cabecalho.match(linha);
        if (m.hasMatch())
            dia = QDate(2000 + m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
        else if (linha.startsWith(QLatin1String(" * ")))
            itens.append(dia.toString(u"yyyy/MM/dd") + QLatin1Char('|') + linha.mid(3));
    }
    return itens;
}

// Keeps the first two of the fields separated by '|', so "2026/03/20|Dentista|" becomes
// "2026/03/20|Dentista", the form listacalcurse() gives. A heading holding a '|' would be cut
// there, so the headings compared this way must not have one.
QStringList semdescricao(const QStringList& lembretes)
{
    QStringList r;
    for (const QString& l : lembretes)
        r.append(l.section(QLatin1Char('|'), 0, 1));
    return r;
}

// For comparing lists whose order is not the point. Repeated entries are kept, so a reminder lost
// or doubled still makes the lists differ.
QStringList ordenada(QStringList l)
{
    l.sort();
    return l;
}

// The headings calcurse lists on one day. Its listing gives the year in two digits, so one day at a time.
QStringList titulosnocalcurse(const casa& c, const QString& pasta, const QDate& dia)
{
    QStringList titulos;
    for (const QString& item : listacalcurse(c, pasta, dia, dia))
        titulos.append(item.section(QLatin1Char('|'), 1));
    return titulos;
}

// A Python that has the icalendar module, another calendar library to read the exports with; empty without one.
QString pythoncomicalendar(const casa& c)
{
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")})
        if (c.executar(python, {QStringLiteral("-c"), QStringLiteral("import icalendar")}).codigo == 0)
            return python;
    return QString();
}

// The events of a calendar file as Python's icalendar module reads them, as "yyyy/mm/dd|heading|description"
// in the file's order, with its line breaks as the store keeps them (CR LF).
QStringList eventosnopython(const casa& c, const QString& python, const QString& arquivo)
{
    static const QString programa = QStringLiteral(R"(
import json, sys, icalendar
calendario = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
eventos = []
for e in calendario.walk('VEVENT'):
    d = e.decoded('dtstart')
    eventos.append('%04d/%02d/%02d|%s|%s' % (d.year, d.month, d.day, e.get('summary', ''), e.get('description', '')))
print(json.dumps(eventos))
)");
    const resultado r = c.executar(python, {QStringLiteral("-c"), programa, arquivo});
    if (r.codigo != 0)
        return {mostrar(r)};
    QStringList eventos;
    for (const QJsonValue& v : QJsonDocument::fromJson(r.saida).array())
        eventos.append(v.toString().replace(QLatin1Char('\n'), QLatin1String("\r\n")));
    return eventos;
}

} // namespace

class tst_terminal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program as installed: beside its launcher, so its reminders live in each test's data folder and
        // never beside the build.
        QVERIFY(m_instalado.isValid());
        const QString bin = m_instalado.path() + QStringLiteral("/bin");
        const QString lancadores = m_instalado.path() + QStringLiteral("/share/applications");
        QVERIFY(QDir().mkpath(bin) && QDir().mkpath(lancadores));
        QVERIFY(gravar(lancadores + QStringLiteral("/example.quopla.Quopla.desktop"), "[Desktop Entry]\n"));
        m_programa = bin + QStringLiteral("/quopla");
        // The program and its modules, carried together.
        const auto aolado = [&](const char* variavel) {
            const QString modulo = apoioteste::caminho(variavel);
            return std::pair{modulo, bin + QLatin1Char('/') + QFileInfo(modulo).fileName()};
        };
        for (const auto& [origem, destino] : {std::pair{apoioteste::caminho("QUOPLA_PROGRAMA"), m_programa},
                                              aolado("QUOPLA_MODULO_CALENDARIO"), aolado("QUOPLA_MODULO_JANELAS")})
            if (::link(QFile::encodeName(origem).constData(), QFile::encodeName(destino).constData()) != 0)
                QVERIFY(QFile::copy(origem, destino));
        QVERIFY(QTimeZone(zona).isValid());
    }

    void ajudaeversao_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("saida"); // a text the standard output holds
        QTest::addColumn<QString>("erro");  // a text the standard error holds
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "import FILE"
                                << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "list [VIEW] [--json]"
                            << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "quopla 1.0"
                                   << "";
        QTest::newRow("list --help") << QStringList{"list", "--help"} << 0 << "--json"
                                     << "";
        QTest::newRow("add --help") << QStringList{"add", "--help"} << 0 << "dd/mm/yyyy"
                                    << "";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << ""
                                         << "unknown command: frobnicate";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << ""
                                        << "unknown option";
        QTest::newRow("unknown option of a command") << QStringList{"list", "--csv"} << 2 << ""
                                                     << "unknown option: --csv";
        QTest::newRow("add without a heading") << QStringList{"add", "20/03/2026"} << 2 << ""
                                               << "missing argument: HEADING";
        QTest::newRow("remove with two keys") << QStringList{"remove", "1", "2"} << 2 << ""
                                              << "unexpected argument: 2";
        QTest::newRow("help of a command") << QStringList{"help", "add"} << 0 << "Usage: quopla add DATE HEADING"
                                           << "";
        QTest::newRow("--help of a command") << QStringList{"--help", "edit"} << 0 << "Usage: quopla edit KEY"
                                             << "";
        QTest::newRow("help of no such command") << QStringList{"help", "frobnicate"} << 2 << ""
                                                 << "unknown command: frobnicate";
        QTest::newRow("--version with more") << QStringList{"--version", "extra"} << 2 << ""
                                             << "unexpected argument: extra";
        QTest::newRow("the toolkit's help of all options") << QStringList{"--help-all"} << 2 << ""
                                                           << "unknown option: --help-all";
        QTest::newRow("a command's --help-all") << QStringList{"list", "--help-all"} << 2 << ""
                                                << "unknown option: --help-all";
        QTest::newRow("an option in capitals") << QStringList{"list", "--JSON"} << 2 << ""
                                               << "quopla: unknown option: --JSON\nusage: quopla list [VIEW]";
        QTest::newRow("a window option without its value") << QStringList{"-style"} << 2 << ""
                                                           << "missing value for -style";
        QTest::newRow("a window option with a command") << QStringList{"-style", "Fusion", "list"} << 2 << ""
                                                        << "window options take no command: list";
        QTest::newRow("the window without a display") << QStringList{} << 1 << ""
                                                      << "quopla: cannot open the window: no display";
    }

    void ajudaeversao()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, codigo);
        QFETCH(QString, saida);
        QFETCH(QString, erro);
        casa c(m_programa);
        const resultado r = c.rodar(argumentos);
        QVERIFY2(r.codigo == codigo, qPrintable(mostrar(r)));
        QVERIFY2(QString::fromUtf8(r.saida).contains(saida), qPrintable(mostrar(r)));
        QVERIFY2(QString::fromUtf8(r.erro).contains(erro.replace(QLatin1String("\\n"), QLatin1String("\n"))),
                 qPrintable(mostrar(r)));
        // The program speaks of itself by its name, never by the path it was started from, nor in the toolkit's
        // words.
        QVERIFY2(!r.saida.contains(m_programa.toUtf8()) && !r.erro.contains(m_programa.toUtf8()),
                 qPrintable(mostrar(r)));
        QVERIFY2(!r.erro.contains("Unknown option") && !r.erro.contains("qt."), qPrintable(mostrar(r)));
        // Asking for help or the version, or a usage error, never creates a reminder file.
        QVERIFY(!QFileInfo::exists(c.banco()));
    }

    // The toolkit's own options alone start the window, as a desktop session restoring it at login does: the
    // main window opens the reminder file and stays open until it is closed.
    void opcoesdajanela()
    {
        casa c(m_programa);
        QProcess p;
        QProcessEnvironment ambiente = c.ambiente();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(ambiente);
        p.setWorkingDirectory(c.pasta());
        p.start(m_programa, {QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("-session"),
                             QStringLiteral("10a1b2c3_1700000000")});
        QVERIFY(p.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(c.banco()) || p.state() == QProcess::NotRunning, 30000);
        const bool aberta = p.state() == QProcess::Running;
        p.kill();
        p.waitForFinished();
        QVERIFY2(aberta, p.readAllStandardError().constData());
    }

    // Each view lists exactly the rows the main window lists, in the same order and with the same day counts,
    // as the text report's table; --json gives the same rows with their keys and descriptions.
    void listaigualajanela_data()
    {
        QTest::addColumn<QString>("visao");
        for (const char* v : {"todos", "hoje", "amanha", "7dias", "15dias"})
            QTest::newRow(v) << QString::fromLatin1(v);
    }

    void listaigualajanela()
    {
        QFETCH(QString, visao);
        casa c(m_programa);
        // Added out of date order, two on one day, around today: each view takes in some and leaves others.
        const QList<std::pair<int, QString>> lembretes = {
            {8, QStringLiteral("Oito dias")},
            {0, QStringLiteral("Hoje: café ☕ com a Zoë")},
            {-1, QStringLiteral("Ontem")},
            {15, QStringLiteral("Quinze")},
            {1, QStringLiteral("Amanhã 'prazo' 50%")},
            {7, QStringLiteral("Sete dias")},
            {16, QStringLiteral("Dezesseis")},
            {0, QStringLiteral("Hoje outra vez")},
            {-400, QStringLiteral("Ano passado")},
        };
        QDate hoje;
        for (int tentativa = 0; tentativa < 2; ++tentativa) {
            // Today is the real date: a run that straddles midnight is made again.
            hoje = hojenazona();
            QHash<qint64, QString> descricoes;
            for (const auto& [dias, titulo] : lembretes) {
                const QString descricao = titulo + QStringLiteral("\nsegunda linha");
                const qint64 chave = c.adicionar(hoje.addDays(dias), titulo, descricao);
                QVERIFY(chave > 0);
                descricoes.insert(chave, titulo + QStringLiteral("\r\nsegunda linha"));
            }
            const resultado tabela = c.rodar({QStringLiteral("list"), visao});
            const resultado json = c.rodar({QStringLiteral("list"), visao, QStringLiteral("--json")});
            if (hojenazona() != hoje) {
                QVERIFY(QFile::remove(c.banco()));
                continue;
            }
            QVERIFY2(tabela.codigo == 0 && tabela.erro.isEmpty(), qPrintable(mostrar(tabela)));
            QVERIFY2(json.codigo == 0 && json.erro.isEmpty(), qPrintable(mostrar(json)));

            // The main window on the same file and the same day, under the same view.
            ambienteteste amb(hoje);
            pastas::definirprograma(c.pastadados());
            configuracoes::gravar(QStringLiteral("Preferencias"), QStringLiteral("Exibir"), visao);
            frmprincipal* principal = amb.abrirprincipal();
            QVERIFY(principal);
            const modelolista& modelo = *principal->lstlista()->modelo();
            QVERIFY(modelo.linhas() > 0);
            QByteArray esperado;
            {
                QBuffer buffer(&esperado);
                QVERIFY(buffer.open(QIODevice::WriteOnly));
                c_relatorios relatorio(&buffer);
                QVERIFY(relatorio.Exportar_listaparaTXT(modelo, true));
            }
            esperado.replace("\r\n", "\n");
            QCOMPARE(QString::fromUtf8(tabela.saida), QString::fromUtf8(esperado));

            const QJsonArray linhas = QJsonDocument::fromJson(json.saida).array();
            QCOMPARE(linhas.size(), modelo.linhas());
            for (int i = 0; i < modelo.linhas(); ++i) {
                const QJsonObject o = linhas[i].toObject();
                const QDate dia = QDate::fromString(o.value(QStringLiteral("date")).toString(), Qt::ISODate);
                QCOMPARE(o.value(QStringLiteral("key")).toInteger(), modelo.chave(i));
                QCOMPARE(dia.toString(u"dd/MM/yyyy"), modelo.celula(i, 0));
                QCOMPARE(o.value(QStringLiteral("heading")).toString(), modelo.celula(i, 1));
                QCOMPARE(QString::number(o.value(QStringLiteral("remaining_days")).toInteger()) +
                             QStringLiteral(" Days"),
                         modelo.celula(i, 2));
                QCOMPARE(o.value(QStringLiteral("description")).toString(), descricoes.value(modelo.chave(i)));
            }
            QVERIFY(amb.fecharjanelas());
            pastas::definirprograma(QString());
            return;
        }
        QFAIL("the date kept changing");
    }

    // An empty view prints nothing (the report writes no table for an empty list) and is no failure.
    void listavazia()
    {
        casa c(m_programa);
        // Nothing has been added in this home, so the listing also has to cope with a first run.
        const resultado r = c.rodar({QStringLiteral("list"), QStringLiteral("hoje")});
        QVERIFY2(r.codigo == 0, qPrintable(mostrar(r)));
        QVERIFY(r.saida.isEmpty());
        const resultado j = c.rodar({QStringLiteral("list"), QStringLiteral("--json")});
        QVERIFY2(j.codigo == 0, qPrintable(mostrar(j)));
        QCOMPARE(QJsonDocument::fromJson(j.saida).array().size(), 0);
    }

    // search prints what the window's find bar finds, over every reminder, as list prints it; nothing found is no
    // failure.
    void buscar()
    {
        casa c(m_programa);
        QVERIFY(c.adicionar(QDate(2026, 3, 20), QStringLiteral("Café da manhã")) > 0);
        QVERIFY(c.adicionar(QDate(2026, 3, 21), QStringLiteral("Dentista"), QStringLiteral("levar CAFE")) > 0);
        QVERIFY(c.adicionar(QDate(2026, 3, 22), QStringLiteral("Reunião")) > 0);
        const resultado r = c.rodar({QStringLiteral("search"), QStringLiteral("cafe")});
        QVERIFY2(r.codigo == 0 && r.erro.isEmpty(), qPrintable(mostrar(r)));
        const resultado lista = c.rodar({QStringLiteral("list")});
        // The list's table, with the rows found alone.
        QList<QByteArray> esperado = lista.saida.split('\n');
        esperado.removeIf([](const QByteArray& l) { return l.contains("Reuni"); });
        QCOMPARE(r.saida, esperado.join('\n'));

        const resultado j = c.rodar({QStringLiteral("search"), QStringLiteral("café"), QStringLiteral("--json")});
        QVERIFY2(j.codigo == 0, qPrintable(mostrar(j)));
        const QJsonArray linhas = QJsonDocument::fromJson(j.saida).array();
        QCOMPARE(linhas.size(), 1);
        QCOMPARE(linhas[0].toObject().value(QStringLiteral("heading")).toString(), QStringLiteral("Café da manhã"));
        QCOMPARE(linhas[0].toObject().value(QStringLiteral("date")).toString(), QStringLiteral("2026-03-20"));

        const resultado nada = c.rodar({QStringLiteral("search"), QStringLiteral("xyzzy")});
        QVERIFY2(nada.codigo == 0 && nada.saida.isEmpty() && nada.erro.isEmpty(), qPrintable(mostrar(nada)));
        QCOMPARE(c.rodar({QStringLiteral("search")}).codigo, 2);
    }

    void adicionar_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QByteArray>("entrada"); // standard input
        QTest::addColumn<QString>("armazenado"); // "data|titulo|descricao", empty when refused
        QTest::addColumn<QString>("erro");
        QTest::newRow("dd/mm/yyyy") << QStringList{"20/03/2026", "Dentista"} << QByteArray() << "2026/03/20|Dentista|"
                                    << "";
        QTest::newRow("yyyy-mm-dd") << QStringList{"2026-03-20", "Dentista", "às 10h"} << QByteArray()
                                    << "2026/03/20|Dentista|às 10h"
                                    << "";
        QTest::newRow("one-digit day and month") << QStringList{"5/3/2026", "x"} << QByteArray() << "2026/03/05|x|"
                                                 << "";
        QTest::newRow("heading kept as typed")
            << QStringList{"29/02/2028", "  O'Brien [50%] *?#  "} << QByteArray() << "2028/02/29|  O'Brien [50%] *?#  |"
            << "";
        QTest::newRow("line breaks as the editor keeps them")
            << QStringList{"20/03/2026", "x", "um\ndois"} << QByteArray() << "2026/03/20|x|um\r\ndois"
            << "";
        QTest::newRow("description from standard input")
            << QStringList{"20/03/2026", "x", "-"} << QByteArray("um\ndois\r\n\n") << "2026/03/20|x|um\r\ndois"
            << "";
        QTest::newRow("an option's name as the heading, after --")
            << QStringList{"--", "20/03/2026", "--json"} << QByteArray() << "2026/03/20|--json|"
            << "";
        QTest::newRow("empty date") << QStringList{"", "x"} << QByteArray() << ""
                                    << "empty date";
        QTest::newRow("blank date and heading") << QStringList{"  ", " "} << QByteArray() << ""
                                                << "empty date";
        QTest::newRow("blank heading") << QStringList{"20/03/2026", "   "} << QByteArray() << ""
                                       << "blank heading";
        QTest::newRow("heading of two lines") << QStringList{"01/01/2027", "a\nb"} << QByteArray() << ""
                                              << "heading with a line break: a\\nb";
        QTest::newRow("heading with a carriage return") << QStringList{"01/01/2027", "a\r"} << QByteArray() << ""
                                                        << "heading with a line break: a\\r";
        QTest::newRow("no such day") << QStringList{"31/02/2026", "x"} << QByteArray() << ""
                                     << "invalid date: 31/02/2026";
        QTest::newRow("no such month") << QStringList{"2026-13-01", "x"} << QByteArray() << ""
                                       << "invalid date: 2026-13-01";
        QTest::newRow("not a date") << QStringList{"amanhã", "x"} << QByteArray() << ""
                                    << "invalid date: amanhã";
        QTest::newRow("month first") << QStringList{"03/20/2026", "x"} << QByteArray() << ""
                                     << "invalid date: 03/20/2026";
        QTest::newRow("a date that would retitle the terminal")
            << QStringList{"\x1b]0;x\x07", "x"} << QByteArray() << ""
            << "invalid date: \\x1b]0;x\\x07";
        QTest::newRow("standard input not UTF-8")
            << QStringList{"20/03/2026", "x", "-"} << QByteArray("Reuni\xe3o") << ""
            << "standard input is not UTF-8 text";
    }

    void adicionar()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QByteArray, entrada);
        QFETCH(QString, armazenado);
        QFETCH(QString, erro);
        casa c(m_programa);
        QVERIFY(c.adicionar(QDate(2026, 1, 1), QStringLiteral("antes")) == 1);
        const QByteArray antes = lertudo(c.banco());

        const resultado r = c.rodar(QStringList{QStringLiteral("add")} + argumentos, entrada);
        if (armazenado.isEmpty()) {
            QVERIFY2(r.codigo == 2, qPrintable(mostrar(r)));
            QCOMPARE(QString::fromUtf8(r.erro), QStringLiteral("quopla: ") + erro + QLatin1Char('\n'));
            QVERIFY(r.saida.isEmpty());
            QCOMPARE(lertudo(c.banco()), antes);
        } else {
            QVERIFY2(r.codigo == 0, qPrintable(mostrar(r)));
            QCOMPARE(r.saida, QByteArray("2\n"));
            QCOMPARE(apoioteste::lembretesdoarquivo(c.banco()),
                     (QStringList{QStringLiteral("2026/01/01|antes|"), armazenado}));
        }
    }

    // remove takes the key list --json shows, and only that reminder goes, whatever its heading.
    void remover()
    {
        // Two reminders share a heading and differ in their day, so a removal that went by heading
        // would take both or the wrong one.
        casa c(m_programa);
        QVERIFY(c.adicionar(QDate(2026, 3, 20), QStringLiteral("mesmo")) > 0);
        QVERIFY(c.adicionar(QDate(2026, 3, 21), QStringLiteral("mesmo")) > 0);
        QVERIFY(c.adicionar(QDate(2026, 3, 22), QStringLiteral("outro")) > 0);
        const QJsonArray linhas =
            QJsonDocument::fromJson(c.rodar({QStringLiteral("list"), QStringLiteral("--json")}).saida).array();
        QCOMPARE(linhas.size(), 3);
        // The middle row, so that neither "the first" nor "the last" could pass for the right
        // choice.
        const QString chave = QString::number(linhas[1].toObject().value(QStringLiteral("key")).toInteger());

        const resultado r = c.rodar({QStringLiteral("remove"), chave});
        QVERIFY2(r.codigo == 0 && r.saida.isEmpty() && r.erro.isEmpty(), qPrintable(mostrar(r)));
        QCOMPARE(apoioteste::lembretesdoarquivo(c.banco()),
                 (QStringList{QStringLiteral("2026/03/20|mesmo|"), QStringLiteral("2026/03/22|outro|")}));
        // The same key again is now unknown.
        const QByteArray antes = lertudo(c.banco());
        // An unknown key is an input error, with exit code 2, and leaves the file untouched.
        const resultado outra = c.rodar({QStringLiteral("remove"), chave});
        QVERIFY2(outra.codigo == 2, qPrintable(mostrar(outra)));
        QCOMPARE(lertudo(c.banco()), antes);
    }

    // A heading stored from outside with control characters reaches the terminal escaped, in the table, in the
    // JSON (which gives the heading back exactly) and in what notify prints.
    void controlesescapados()
    {
        casa c(m_programa);
        // No notification service: notify only prints.
        c.ambiente().insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                            QStringLiteral("unix:path=") + c.pasta() + QStringLiteral("/semsessao"));
        const QDate hoje = hojenazona();
        const QString titulo = QStringLiteral("a\nb\r\x1b]0;pwned\x07\tc\x7f\u0085\u009b2J");
        QVERIFY(c.adicionar(hoje, QStringLiteral("primeiro")) == 1);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("controles"));
            db.setDatabaseName(c.banco());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.prepare(QStringLiteral("UPDATE lembrete SET titulo = ? WHERE rowid = 1")));
            q.addBindValue(titulo);
            QVERIFY(q.exec());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("controles"));
        const QString escapado = QStringLiteral("a\\nb\\r\\x1b]0;pwned\\x07\tc\\x7f\\u0085\\u009b2J");

        const auto semcontroles = [](const QByteArray& bytes) {
            for (qsizetype i = 0; i < bytes.size(); ++i) {
                const auto b = static_cast<unsigned char>(bytes[i]);
                if ((b < 0x20 && b != '\n' && b != '\t') || b == 0x7f ||
                    (b == 0xc2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) < 0xa0))
                    return false;
            }
            return true;
        };
        for (const QStringList& comando : {QStringList{"list"}, QStringList{"list", "--json"},
                                           QStringList{"list", "--days", "0"}, QStringList{"notify"}}) {
            const resultado r = c.rodar(comando);
            if (hojenazona() != hoje)
                QSKIP("the date changed during the test");
            QVERIFY2(r.codigo == 0, qPrintable(mostrar(r)));
            QVERIFY2(semcontroles(r.saida), qPrintable(comando.join(QLatin1Char(' ')) + QLatin1Char('\n') +
                                                       QString::fromUtf8(r.saida.toPercentEncoding(" \n"))));
            if (comando.contains(QStringLiteral("--json")))
                QCOMPARE(QJsonDocument::fromJson(r.saida).array()[0].toObject().value(QStringLiteral("heading")),
                         titulo);
            else
                QVERIFY2(QString::fromUtf8(r.saida).contains(escapado), r.saida.constData());
        }
    }

    // edit changes what it is given and nothing else; the reminder keeps its key and its calendar identity.
    void editar_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("armazenado"); // the edited reminder; the other stays as it was
        QTest::addColumn<QString>("erro");
        const QString antes = QStringLiteral("2026/03/20|Dentista|às 10h\r\nlevar exames");
        QTest::newRow("date") << QStringList{"--date", "21/03/2026"} << QByteArray() << 0
                              << "2026/03/21|Dentista|às 10h\r\nlevar exames"
                              << "";
        QTest::newRow("heading") << QStringList{"--heading", "Médico"} << QByteArray() << 0
                                 << "2026/03/20|Médico|às 10h\r\nlevar exames"
                                 << "";
        QTest::newRow("description") << QStringList{"--description", "um\ndois"} << QByteArray() << 0
                                     << "2026/03/20|Dentista|um\r\ndois"
                                     << "";
        QTest::newRow("description emptied")
            << QStringList{"--description="} << QByteArray() << 0 << "2026/03/20|Dentista|"
            << "";
        QTest::newRow("description from standard input")
            << QStringList{"--description", "-"} << QByteArray("lido\nda entrada\n") << 0
            << "2026/03/20|Dentista|lido\r\nda entrada"
            << "";
        QTest::newRow("all three, options first")
            << QStringList{"--date=2026-04-01", "--heading", "x", "--description", "y"} << QByteArray() << 0
            << "2026/04/01|x|y"
            << "";
        QTest::newRow("nothing to change") << QStringList{} << QByteArray() << 2 << antes << "nothing to change";
        QTest::newRow("invalid date") << QStringList{"--date", "30/02/2026"} << QByteArray() << 2 << antes
                                      << "invalid date: 30/02/2026";
        QTest::newRow("blank heading") << QStringList{"--heading", " "} << QByteArray() << 2 << antes
                                       << "blank heading";
        QTest::newRow("heading of two lines")
            << QStringList{"--heading", "a\nb"} << QByteArray() << 2 << antes << "heading with a line break: a\\nb";
        QTest::newRow("unknown key") << QStringList{"--key", "9"} << QByteArray() << 2 << antes << "unknown key: 9";
    }

    void editar()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QByteArray, entrada);
        QFETCH(int, codigo);
        QFETCH(QString, armazenado);
        QFETCH(QString, erro);
        casa c(m_programa);
        QVERIFY(c.adicionar(QDate(2026, 3, 19), QStringLiteral("outro")) == 1);
        QVERIFY(c.adicionar(QDate(2026, 3, 20), QStringLiteral("Dentista"), QStringLiteral("às 10h\nlevar exames")) ==
                2);
        static const QRegularExpression uid(QStringLiteral("^UID:(.+)\r$"), QRegularExpression::MultilineOption);
        const QString uidantes =
            uid.globalMatch(QString::fromUtf8(c.rodar({QStringLiteral("export")}).saida)).next().captured(1);

        // A row of the table names the key to use with "--key"; every other row edits key 2.
        QStringList a{QStringLiteral("edit")};
        if (argumentos.value(0) == QLatin1String("--key"))
            a += QStringList{argumentos.value(1), QStringLiteral("--heading"), QStringLiteral("x")};
        else
            a += QStringList{QStringLiteral("2")} + argumentos;
        const resultado r = c.rodar(a, entrada);
        QVERIFY2(r.codigo == codigo, qPrintable(mostrar(r)));
        QVERIFY2(QString::fromUtf8(r.erro).contains(erro), qPrintable(mostrar(r)));
        QVERIFY(r.saida.isEmpty());
        QCOMPARE(apoioteste::lembretesdoarquivo(c.banco()),
                 (QStringList{QStringLiteral("2026/03/19|outro|"), armazenado}));
        const QJsonArray linhas =
            QJsonDocument::fromJson(c.rodar({QStringLiteral("list"), QStringLiteral("--json")}).saida).array();
        QCOMPARE(linhas[1].toObject().value(QStringLiteral("key")).toInteger(), 2);
        const QStringList uids = [&] {
            QStringList l;
            for (auto m = uid.globalMatch(QString::fromUtf8(c.rodar({QStringLiteral("export")}).saida)); m.hasNext();)
                l.append(m.next().captured(1));
            return l;
        }();
        QCOMPARE(uids.value(0), uidantes);
    }

    // The window's rule against lost updates: a reminder changed elsewhere after edit read it (here while edit
    // waits for its description on standard input) is not written over.
    void editarmudadoentretanto()
    {
        casa c(m_programa);
        QVERIFY(c.adicionar(QDate(2026, 3, 20), QStringLiteral("Dentista")) == 1);
        QProcess p;
        p.setProcessEnvironment(c.ambiente());
        p.start(m_programa, {QStringLiteral("edit"), QStringLiteral("1"), QStringLiteral("--heading"),
                             QStringLiteral("daqui"), QStringLiteral("--description"), QStringLiteral("-")});
        QVERIFY(p.waitForStarted(10000));
        // Waits until the program sits reading its standard input, which it does only after reading the reminder.
        const QString chamada = QStringLiteral("/proc/%1/syscall").arg(p.processId());
        const QByteArray lendo = QByteArray::number(SYS_read) + " 0x0 ";
        QTRY_VERIFY_WITH_TIMEOUT(lertudo(chamada).startsWith(lendo) || p.state() == QProcess::NotRunning, 30000);
        QVERIFY2(p.state() == QProcess::Running, p.readAllStandardError().constData());
        QVERIFY(apoioteste::executarsql(c.banco(),
                                        {QStringLiteral("UPDATE lembrete SET titulo = 'da janela' WHERE rowid = 1")}));
        p.write("descrição\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        const QByteArray erro = p.readAllStandardError();
        QVERIFY2(p.exitCode() == 1 && erro.contains("changed elsewhere") && erro.contains(c.banco().toUtf8()),
                 erro.constData());
        QCOMPARE(apoioteste::lembretesdoarquivo(c.banco()), QStringList{QStringLiteral("2026/03/20|da janela|")});
    }

    // Any range of days, and the views by their English names, against the same store.
    void intervalos_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QStringList>("mesmoque"); // another command line that lists the same; empty for none
        QTest::addColumn<QList<int>>("dias");      // the listed reminders, by their days from today
        QTest::newRow("--days 0") << QStringList{"--days", "0"} << QStringList{"hoje"} << QList<int>{0};
        QTest::newRow("--days 7 is 7dias") << QStringList{"--days", "7"} << QStringList{"7dias"} << QList<int>{0, 1, 7};
        QTest::newRow("--days 2") << QStringList{"--days", "2"} << QStringList() << QList<int>{0, 1};
        QTest::newRow("--from and --to") << QStringList{"--from", "+1", "--to", "+8"} << QStringList()
                                         << QList<int>{1, 7, 8};
        QTest::newRow("one day") << QStringList{"--from", "+1", "--to", "+1"} << QStringList{"amanha"} << QList<int>{1};
        QTest::newRow("--from alone") << QStringList{"--from", "+8"} << QStringList() << QList<int>{8, 16, 400};
        QTest::newRow("--to alone") << QStringList{"--to", "-1"} << QStringList() << QList<int>{-400, -1};
        QTest::newRow("all") << QStringList{"all"} << QStringList{"todos"} << QList<int>{-400, -1, 0, 1, 7, 8, 16, 400};
        QTest::newRow("today") << QStringList{"today"} << QStringList{"hoje"} << QList<int>{0};
        QTest::newRow("tomorrow") << QStringList{"tomorrow"} << QStringList{"amanha"} << QList<int>{1};
        QTest::newRow("week") << QStringList{"week"} << QStringList{"7dias"} << QList<int>{0, 1, 7};
        QTest::newRow("fortnight") << QStringList{"FORTNIGHT"} << QStringList{"15dias"} << QList<int>{0, 1, 7, 8};
    }

    void intervalos()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QStringList, mesmoque);
        QFETCH(QList<int>, dias);
        casa c(m_programa);
        const QDate hoje = hojenazona();
        // Added out of date order.
        for (int d : {8, 0, -1, 16, 1, 400, 7, -400})
            QVERIFY(c.adicionar(hoje.addDays(d), QStringLiteral("dia %1").arg(d)) > 0);
        // "+N" and "-N" in the table are days from today, written as dates.
        for (QString& a : argumentos)
            if (a.startsWith(QLatin1Char('+')) || (a.startsWith(QLatin1Char('-')) && a.size() > 1 && a[1].isDigit()))
                a = hoje.addDays(a.toInt()).toString(u"dd/MM/yyyy");
        const resultado r = c.rodar(QStringList{QStringLiteral("list"), QStringLiteral("--json")} + argumentos);
        const resultado tabela = c.rodar(QStringList{QStringLiteral("list")} + argumentos);
        if (hojenazona() != hoje)
            QSKIP("the date changed during the test");
        QVERIFY2(r.codigo == 0 && tabela.codigo == 0, qPrintable(mostrar(r) + mostrar(tabela)));
        QList<int> listados;
        for (const QJsonValue& v : QJsonDocument::fromJson(r.saida).array())
            listados.append(v.toObject().value(QStringLiteral("heading")).toString().mid(4).toInt());
        std::sort(listados.begin(), listados.end());
        QCOMPARE(listados, dias);
        QCOMPARE(tabela.saida.count('\n'), dias.isEmpty() ? 0 : dias.size() + 2);
        if (!mesmoque.isEmpty()) {
            QCOMPARE(c.rodar(QStringList{QStringLiteral("list")} + mesmoque).saida, tabela.saida);
            QCOMPARE(c.rodar(QStringList{QStringLiteral("list"), QStringLiteral("--json")} + mesmoque).saida, r.saida);
        }
    }

    // --file works on any reminder file as on the usual one, with its checks and its daily backup beside it, and
    // leaves the usual one alone; where tells which file a command uses.
    void outroarquivo()
    {
        casa c(m_programa);
        const QString pasta = c.pasta() + QStringLiteral("/outra pasta");
        QVERIFY(QDir().mkpath(pasta));
        const QString arquivo = pasta + QStringLiteral("/lembretes.mdb");

        const resultado onde = c.rodar({QStringLiteral("where")});
        QVERIFY2(onde.codigo == 0, qPrintable(mostrar(onde)));
        QCOMPARE(QString::fromUtf8(onde.saida),
                 QStringLiteral("reminders: %1\nbackups:   %2/backups\n").arg(c.banco(), c.pastadados()));
        const resultado outro = c.rodar({QStringLiteral("where"), QStringLiteral("--file"), arquivo});
        QCOMPARE(QString::fromUtf8(outro.saida),
                 QStringLiteral("reminders: %1\nbackups:   %2/backups/lembretes.mdb\n").arg(arquivo, pasta));

        // A file that is not there is refused by every command but those that add.
        for (const QStringList& comando : {QStringList{"list"}, QStringList{"remove", "1"}, QStringList{"export"},
                                           QStringList{"edit", "1", "--heading", "x"}, QStringList{"notify"}}) {
            const resultado r = c.rodar(QStringList{QStringLiteral("--file"), arquivo} + comando);
            QVERIFY2(r.codigo == 1 && r.erro == "quopla: no reminder file: " + arquivo.toUtf8() + "\n",
                     qPrintable(mostrar(r)));
            QVERIFY(!QFileInfo::exists(arquivo));
        }
        // Before or after the command, relative to where the command runs.
        const resultado novo = c.rodar({QStringLiteral("add"), QStringLiteral("01/03/2026"), QStringLiteral("outro"),
                                        QStringLiteral("--file=outra pasta/lembretes.mdb")});
        QVERIFY2(novo.codigo == 0 && novo.saida == "1\n", qPrintable(mostrar(novo)));
        QCOMPARE(apoioteste::lembretesdoarquivo(arquivo), QStringList{QStringLiteral("2026/03/01|outro|")});
        QVERIFY(!QFileInfo::exists(c.banco()));
        // The next run takes today's backup of it, beside it.
        const resultado lista =
            c.rodar({QStringLiteral("--file"), arquivo, QStringLiteral("list"), QStringLiteral("--json")});
        QVERIFY2(lista.codigo == 0 && lista.saida.contains("\"outro\""), qPrintable(mostrar(lista)));
        const QString copias = pasta + QStringLiteral("/backups/lembretes.mdb");
        const QString copia = QStringLiteral("dados-%1.mdb").arg(hojenazona().toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(QDir(copias).entryList({QStringLiteral("*.mdb")}, QDir::Files), QStringList{copia});
        QCOMPARE(apoioteste::lembretesdoarquivo(copias + QLatin1Char('/') + copia),
                 QStringList{QStringLiteral("2026/03/01|outro|")});
        // A second file in the same folder keeps its own copy of the day, not the first one's.
        const QString segundo = pasta + QStringLiteral("/dados.mdb");
        QCOMPARE(c.rodar({QStringLiteral("--file"), segundo, QStringLiteral("add"), QStringLiteral("02/03/2026"),
                          QStringLiteral("segundo")})
                     .codigo,
                 0);
        QCOMPARE(c.rodar({QStringLiteral("--file"), segundo, QStringLiteral("list")}).codigo, 0);
        QCOMPARE(apoioteste::lembretesdoarquivo(pasta + QStringLiteral("/backups/") + copia),
                 QStringList{QStringLiteral("2026/03/02|segundo|")});
        QCOMPARE(apoioteste::lembretesdoarquivo(copias + QLatin1Char('/') + copia),
                 QStringList{QStringLiteral("2026/03/01|outro|")});
        // The calendar commands, in their own module, use it too.
        const resultado ics = c.rodar({QStringLiteral("--file"), arquivo, QStringLiteral("export")});
        QVERIFY2(ics.codigo == 0 && ics.saida.contains("SUMMARY:outro"), qPrintable(mostrar(ics)));
        QVERIFY(!QFileInfo::exists(c.banco()));

        // The same checks: a file of another program is refused, named, and left as it is.
        const QString alheio = pasta + QStringLiteral("/alheio.mdb");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alheio"));
            db.setDatabaseName(alheio);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE contas (valor)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("alheio"));
        const QByteArray bytes = lertudo(alheio);
        const resultado recusado = c.rodar({QStringLiteral("--file"), alheio, QStringLiteral("add"),
                                            QStringLiteral("01/03/2026"), QStringLiteral("x")});
        QVERIFY2(recusado.codigo == 1 && recusado.erro.contains(alheio.toUtf8()), qPrintable(mostrar(recusado)));
        QCOMPARE(lertudo(alheio), bytes);

        for (const QStringList& comando :
             {QStringList{"--file"}, QStringList{"list", "--file"}, QStringList{"--file", arquivo},
              QStringList{"--file=", "list"}, QStringList{"--file", arquivo, "--file", arquivo, "list"}}) {
            const resultado r = c.rodar(comando);
            QVERIFY2(r.codigo == 2, qPrintable(mostrar(r)));
        }
    }

    // Every kind of bad input or failing file: the exit status, a message on standard error, and the reminder
    // file exactly as it was.
    void entradaruim_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("preparo"); // what is done to the store or the files first
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("erro");
        const QString calendario = QStringLiteral("calendario.ics");
        QTest::newRow("unknown view") << QStringList{"list", "semana"} << "" << 2 << "unknown view: semana";
        QTest::newRow("two views") << QStringList{"list", "hoje", "amanha"} << "" << 2 << "unexpected argument: amanha";
        QTest::newRow("bad date") << QStringList{"add", "32/01/2026", "x"} << "" << 2 << "invalid date: 32/01/2026";
        QTest::newRow("blank heading") << QStringList{"add", "20/03/2026", "\t "} << "" << 2 << "blank heading";
        QTest::newRow("unknown key") << QStringList{"remove", "999"} << "" << 2 << "unknown key: 999";
        QTest::newRow("key not a number") << QStringList{"remove", "um"} << "" << 2 << "invalid key: um";
        QTest::newRow("missing file") << QStringList{"import", "nada.ics"} << "" << 1 << "cannot read nada.ics";
        QTest::newRow("file is a folder")
            << QStringList{"import", "pasta.ics"} << "pasta" << 1 << "cannot read pasta.ics";
        QTest::newRow("malformed file") << QStringList{"import", calendario} << "malformado" << 2 << "malformed";
        QTest::newRow("cut-off file") << QStringList{"import", calendario} << "cortado" << 2 << "not an iCalendar file";
        // Refused after a long run of good items, which go too.
        QTest::newRow("cut off after many events")
            << QStringList{"import", calendario} << "cortadodepois" << 2 << "not an iCalendar file";
        QTest::newRow("cut off inside an event")
            << QStringList{"import", calendario} << "cortadonoevento" << 2 << "not an iCalendar file";
        QTest::newRow("binary data after many events")
            << QStringList{"import", calendario} << "binariodepois" << 2 << "binary data";
        QTest::newRow("not UTF-8 after many events")
            << QStringList{"import", calendario} << "latin1depois" << 2 << "not UTF-8";
        QTest::newRow("malformed after many events")
            << QStringList{"import", calendario} << "malformadodepois" << 2 << "malformed";
        QTest::newRow("plain text") << QStringList{"import", calendario} << "texto" << 2 << "not an iCalendar file";
        QTest::newRow("binary file") << QStringList{"import", calendario} << "binario" << 2 << "binary data";
        QTest::newRow("not UTF-8") << QStringList{"import", calendario} << "latin1" << 2 << "not UTF-8";
        QTest::newRow("no events") << QStringList{"import", calendario} << "semeventos" << 2
                                   << "holds no event or to-do";
        QTest::newRow("empty file") << QStringList{"import", calendario} << "vazio" << 2 << "not an iCalendar file";
        QTest::newRow("export into a missing folder")
            << QStringList{"export", "nao/existe.ics"} << "" << 1 << "cannot write nao/existe.ics";
        // The store refuses a damaged file, one it cannot write (its journal cannot be made) and one it cannot
        // make at all, whatever the command.
        for (const char* estado : {"danificado", "semescrita", "sempasta"})
            for (const QStringList& comando :
                 {QStringList{"add", "20/03/2026", "x"}, QStringList{"import", calendario}, QStringList{"remove", "1"},
                  QStringList{"list"}, QStringList{"export", "saida.ics"}})
                QTest::newRow(qPrintable(QLatin1String(estado) + QStringLiteral(": ") + comando[0]))
                    << comando << QString::fromLatin1(estado) << 1 << "reminder file %banco";
    }

    void entradaruim()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, preparo);
        QFETCH(int, codigo);
        QFETCH(QString, erro);
        casa c(m_programa);
        QVERIFY(c.adicionar(QDate(2026, 3, 20), QStringLiteral("primeiro"), QStringLiteral("um")) == 1);
        const QString calendario = c.pasta() + QStringLiteral("/calendario.ics");
        const QByteArray valido = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\n"
                                  "UID:a@t\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260321\r\n"
                                  "SUMMARY:Novo\r\nEND:VEVENT\r\n";
        QVERIFY(gravar(calendario, valido + "END:VCALENDAR\r\n"));

        if (preparo == QLatin1String("pasta")) {
            QVERIFY(QDir(c.pasta()).mkdir(QStringLiteral("pasta.ics")));
        } else if (preparo == QLatin1String("malformado")) {
            QVERIFY(gravar(calendario, valido + "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260322\r\nSUMMARY:Outro\r\n"
                                                "END:VTODO\r\nEND:VCALENDAR\r\n"));
        } else if (preparo == QLatin1String("cortado")) {
            QVERIFY(gravar(calendario, valido));
        } else if (preparo.endsWith(QLatin1String("depois")) || preparo == QLatin1String("cortadonoevento")) {
            // Far more than one read of the file: the first items are in the store when the fault is reached.
            QByteArray muitos = valido;
            for (int i = 0; i < 2000; ++i)
                muitos += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(i) +
                          "@t\r\nDTSTART;VALUE=DATE:20260401\r\nSUMMARY:evento " + QByteArray::number(i) +
                          "\r\nEND:VEVENT\r\n";
            const QMap<QString, QByteArray> fim{
                {QStringLiteral("cortadodepois"), ""},
                {QStringLiteral("cortadonoevento"), "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260402\r\nSUMMA"},
                {QStringLiteral("binariodepois"),
                 "BEGIN:VEVENT\r\nSUMMARY:a" + QByteArray(1, '\0') + "b\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
                {QStringLiteral("latin1depois"), "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260402\r\nSUMMARY:Reuni\xe3o"
                                                 "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
                {QStringLiteral("malformadodepois"), "BEGIN:VEVENT\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"},
            };
            QVERIFY(fim.contains(preparo));
            QVERIFY(gravar(calendario, muitos + fim.value(preparo)));
        } else if (preparo == QLatin1String("texto")) {
            QVERIFY(gravar(calendario, "20/03/2026 dentista\n21/03/2026 mercado\n"));
        } else if (preparo == QLatin1String("binario")) {
            QByteArray b(4096, '\0');
            for (int i = 0; i < b.size(); ++i)
                b[i] = char((i * 131 + 7) % 251);
            QVERIFY(gravar(calendario, "BEGIN:VCALENDAR\r\n" + b));
        } else if (preparo == QLatin1String("latin1")) {
            QVERIFY(gravar(calendario, QByteArray(valido).replace("Novo", "Reuni\xe3o") + "END:VCALENDAR\r\n"));
        } else if (preparo == QLatin1String("semeventos")) {
            QVERIFY(gravar(calendario, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nEND:VCALENDAR\r\n"));
        } else if (preparo == QLatin1String("vazio")) {
            QVERIFY(gravar(calendario, QByteArray()));
        } else if (preparo == QLatin1String("danificado")) {
            // A fresh data folder holding a file with a page overwritten: no backup of today vouches for it.
            casa outra(m_programa);
            QByteArray muitos = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n";
            for (int i = 0; i < 60; ++i)
                muitos += "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260320\r\nSUMMARY:r" + QByteArray::number(i) +
                          "\r\nDESCRIPTION:" + QByteArray(600, 'd') + "\r\nEND:VEVENT\r\n";
            QVERIFY(outra.rodar({QStringLiteral("import"), QStringLiteral("-")}, muitos + "END:VCALENDAR\r\n").codigo ==
                    0);
            QByteArray bytes = lertudo(outra.banco());
            QVERIFY(bytes.size() > 8 * 4096);
            bytes.replace(5 * 4096, 4096, QByteArray(4096, char(0x55)));
            QVERIFY(QDir(c.pastadados()).removeRecursively() && QDir().mkpath(c.pastadados()));
            QVERIFY(gravar(c.banco(), bytes));
        } else if (preparo == QLatin1String("semescrita")) {
            // As root no permission stops a write; a folder where the engine's journal must go does.
            QVERIFY(QDir().mkpath(c.banco() + QStringLiteral("-journal")));
        } else if (preparo == QLatin1String("sempasta")) {
            // The data folder cannot be made: a file stands where it should be.
            QVERIFY(QDir(c.pasta() + QStringLiteral("/dados")).removeRecursively());
            QVERIFY(gravar(c.pasta() + QStringLiteral("/dados"), "not a folder"));
        }
        const QByteArray antes = lertudo(c.banco());

        const resultado r = c.rodar(argumentos);
        QVERIFY2(r.codigo == codigo, qPrintable(mostrar(r)));
        // The store's failures name the reminder file.
        erro.replace(QLatin1String("%banco"), c.banco());
        QVERIFY2(QString::fromUtf8(r.erro).contains(erro), qPrintable(mostrar(r)));
        QVERIFY2(r.erro.startsWith("quopla: "), qPrintable(mostrar(r)));
        QVERIFY2(!r.erro.contains("banco de dados"), qPrintable(mostrar(r)));
        QCOMPARE(lertudo(c.banco()), antes);
        QVERIFY(!QFileInfo::exists(c.pasta() + QStringLiteral("/saida.ics")));
        QVERIFY(!QFileInfo::exists(c.pasta() + QStringLiteral("/nao")));
    }

    // A calendar in the style desktop programs write: time zones, date-times, a rule, folded lines, other
    // scripts, to-dos. Importing it again adds nothing.
    void importacalendariodesktop()
    {
        casa c(m_programa);
        const QString arquivo =
            apoioteste::caminho("QUOPLA_FONTES_TESTE") + QStringLiteral("/terminal/dados/area-de-trabalho.ics");
        QVERIFY(!arquivo.isEmpty());
        const resultado r = c.rodar({QStringLiteral("import"), arquivo});
        QVERIFY2(r.codigo == 0, qPrintable(mostrar(r)));
        QCOMPARE(QString::fromUtf8(r.saida), QStringLiteral("6 added, 0 already present, 2 skipped\n"
                                                            "  2 recurring: added as repeating reminders\n"
                                                            "  1 skipped: a change to one occurrence of a recurring "
                                                            "item\n"
                                                            "  1 skipped: a to-do without a due date\n"));
        // The recurring ones on their occurrence today: the piano lessons' rule ends on 9 March 2026 (ten
        // Mondays from 5 January, which is excluded); the birthday comes back every 15 August.
        const QDate hoje = hojenazona();
        QDate aula(2026, 1, 12);
        while (aula < hoje && aula < QDate(2026, 3, 9))
            aula = aula.addDays(7);
        QDate aniversario(2026, 8, 15);
        while (aniversario < hoje)
            aniversario = aniversario.addYears(1);
        const QStringList esperado{
            // 02:30 in Berlin is 21:30 of the day before here.
            QStringLiteral("2026/04/09|Reunião com a equipe de Málaga — café ☕|Pauta:\r\n1. orçamento, prazos; "
                           "riscos\r\n2. próximos passos da mudança para o escritório novo"),
            // 01:30 UTC is 22:30 of the day before here.
            QStringLiteral("2026/05/01|Voo para Lisboa|"),
            aula.toString(u"yyyy/MM/dd") + QStringLiteral("|Aula de piano|"),
            aniversario.toString(u"yyyy/MM/dd") + QStringLiteral("|Aniversário da Zoë|"),
            // A floating time keeps its own date.
            QStringLiteral("2026/06/20|Festa junina|"),
            QStringLiteral("2026/03/30|Declarar imposto de renda|Juntar recibos médicos"),
        };
        QCOMPARE(apoioteste::lembretesdoarquivo(c.banco()), esperado);
        const QJsonArray linhas =
            QJsonDocument::fromJson(c.rodar({QStringLiteral("list"), QStringLiteral("--json")}).saida).array();
        QStringList regras;
        for (const QJsonValue& v : linhas)
            regras.append(v.toObject().value(QStringLiteral("repeat")).toString());
        QCOMPARE(regras, (QStringList{QString(), QString(), QStringLiteral("FREQ=WEEKLY;COUNT=10;BYDAY=MO"),
                                      QStringLiteral("FREQ=YEARLY"), QString(), QString()}));

        const QByteArray antes = lertudo(c.banco());
        const resultado denovo = c.rodar({QStringLiteral("import"), arquivo});
        QVERIFY2(denovo.codigo == 0, qPrintable(mostrar(denovo)));
        QVERIFY2(denovo.saida.startsWith("0 added, 6 already present, 2 skipped\n"), qPrintable(mostrar(denovo)));
        QCOMPARE(apoioteste::lembretesdoarquivo(c.banco()), esperado);
        QCOMPARE(lertudo(c.banco()), antes);
    }

    // What calendars in the wild write and import takes: values left empty, folds that split a character, lines
    // that are no property, properties libical does not know, and items that cannot become reminders, each
    // skipped with what happened to it while the rest is added. The calendar's lines start at line 4.
    void importatolerante_data()
    {
        QTest::addColumn<QByteArrayList>("linhas");
        QTest::addColumn<QString>("saida");
        QTest::addColumn<QStringList>("armazenados");
        const auto evento = [](const QByteArray& dia, const QByteArrayList& linhas) {
            return QByteArrayList{"BEGIN:VEVENT", "DTSTART;VALUE=DATE:" + dia} + linhas + QByteArrayList{"END:VEVENT"};
        };
        QTest::newRow("empty values are values")
            << evento("20260321", {"SUMMARY:Dentista", "DESCRIPTION:", "LOCATION:", "X-FOO:", "X-BAR;X-P=\"a:b\":"})
            << "1 added, 0 already present, 0 skipped\n"
            << QStringList{"2026/03/21|Dentista|"};
        QTest::newRow("an empty heading skips its event only")
            << evento("20260321", {"SUMMARY:", "DESCRIPTION:sem título"}) + evento("20260322", {"SUMMARY:Outro"})
            << "1 added, 0 already present, 1 skipped\n  1 skipped: an item without a heading (SUMMARY)\n"
            << QStringList{"2026/03/22|Outro|"};
        QTest::newRow("folds inside characters")
            << evento("20260321",
                      {"SUMMARY:Reuni\xc3", " \xa3o com a Zo\xc3", "\t\xab", "DESCRIPTION:bolo \xf0\x9f", " \x8e\x82"})
            << "1 added, 0 already present, 0 skipped\n"
            << QStringList{"2026/03/21|Reunião com a Zoë|bolo 🎂"};
        QTest::newRow("lines that are no property are left out")
            << evento("20260321", {"SUMMARY=testevent"}) + evento("20260322", {"isto nao e uma linha", "SUMMARY:Outro"})
            << "1 added, 0 already present, 1 skipped\n  1 skipped: an item without a heading (SUMMARY)\n  2 line(s) "
               "left out: not a property (NAME:value), the first at line 6\n"
            << QStringList{"2026/03/22|Outro|"};
        QTest::newRow("properties of no use to a reminder, unknown or unreadable")
            << evento("20260321", {"SUMMARY:Alarme", "FOO-BAR:x", "GEO:abc", "BEGIN:VALARM",
                                   "TRIGGER:", "ACTION:DISPLAY", "lixo", "END:VALARM"})
            << "1 added, 0 already present, 0 skipped\n  1 line(s) left out: not a property (NAME:value), the first "
               "at line 12\n"
            << QStringList{"2026/03/21|Alarme|"};
        QTest::newRow("dates that cannot be read or do not exist")
            << QByteArrayList{"BEGIN:VEVENT", "DTSTART:garbage", "SUMMARY:a", "END:VEVENT"} +
                   evento("20270230", {"SUMMARY:b"}) + evento("20261301", {"SUMMARY:c"}) +
                   QByteArrayList{"BEGIN:VEVENT", "DTSTART:20260230T100000Z", "SUMMARY:d", "END:VEVENT"} +
                   QByteArrayList{"BEGIN:VTODO", "DUE:xyz", "SUMMARY:e", "END:VTODO"} +
                   evento("20260321", {"SUMMARY:f", "RRULE:FREQ=SOMETIMES"}) +
                   QByteArrayList{"BEGIN:VEVENT", "DTSTART:00010101T010000Z", "SUMMARY:g", "END:VEVENT"}
            << "0 added, 0 already present, 7 skipped\n"
               "  1 skipped: a date outside the years 1 to 9999\n"
               "  1 skipped: a to-do whose due date (DUE) cannot be read\n"
               "  1 skipped: an event whose date (DTSTART) cannot be read\n"
               "  3 skipped: an invalid date\n"
               "  1 skipped: an item whose RRULE cannot be read\n"
            << QStringList{};
        QTest::newRow("two calendars, and text between them")
            << evento("20260321", {"SUMMARY:Um"}) +
                   QByteArrayList{"END:VCALENDAR", "", "-- ", "Sent from my phone", "BEGIN:VCALENDAR", "VERSION:2.0"} +
                   evento("20260322", {"SUMMARY:Dois"})
            << "2 added, 0 already present, 0 skipped\n  2 line(s) left out: not a property (NAME:value), the first "
               "at line 10\n"
            << QStringList{"2026/03/21|Um|", "2026/03/22|Dois|"};
        // 05:00 at UTC+12 is 14:00 of the day before here; read as floating it would keep its own day.
        QTest::newRow("a time zone only the file defines")
            << QByteArrayList{"BEGIN:VTIMEZONE",      "TZID:Ilha",
                              "BEGIN:STANDARD",       "DTSTART:19700101T000000",
                              "TZOFFSETFROM:+1200",   "TZOFFSETTO:+1200",
                              "END:STANDARD",         "END:VTIMEZONE",
                              "BEGIN:VEVENT",         "DTSTART;TZID=Ilha:20260321T050000",
                              "SUMMARY:Fuso da ilha", "END:VEVENT"}
            << "1 added, 0 already present, 0 skipped\n"
            << QStringList{"2026/03/20|Fuso da ilha|"};
        QTest::newRow("the first and last days of the calendar")
            << evento("00010101", {"SUMMARY:Primeiro dia"}) + evento("99991231", {"SUMMARY:Último dia"}) +
                   QByteArrayList{"BEGIN:VEVENT", "DTSTART:99991231T120000Z", "SUMMARY:Último meio-dia", "END:VEVENT"}
            << "3 added, 0 already present, 0 skipped\n"
            << QStringList{"0001/01/01|Primeiro dia|", "9999/12/31|Último dia|", "9999/12/31|Último meio-dia|"};
        QTest::newRow("a heading's line breaks become spaces")
            << evento("20260321", {"SUMMARY:um\\ndois\\N\\ntrês", "DESCRIPTION:a\\nb"}) +
                   evento("20260322", {"SUMMARY:uma linha"})
            << "2 added, 0 already present, 0 skipped\n  1 heading(s) with line breaks: each break became a space\n"
            << QStringList{"2026/03/21|um dois  três|a\r\nb", "2026/03/22|uma linha|"};
    }

    void importatolerante()
    {
        QFETCH(QByteArrayList, linhas);
        QFETCH(QString, saida);
        QFETCH(QStringList, armazenados);
        casa c(m_programa);
        const QByteArray ics =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n" + linhas.join("\r\n") + "\r\nEND:VCALENDAR\r\n";
        const resultado r = c.rodar({QStringLiteral("import"), QStringLiteral("-")}, ics);
        QVERIFY2(r.codigo == 0 && r.erro.isEmpty(), qPrintable(mostrar(r)));
        QCOMPARE(QString::fromUtf8(r.saida), saida);
        QCOMPARE(apoioteste::lembretesdoarquivo(c.banco()), armazenados);

        // Again: what was added is found as stored, its heading on one line included.
        const resultado denovo = c.rodar({QStringLiteral("import"), QStringLiteral("-")}, ics);
        QVERIFY2(denovo.codigo == 0, qPrintable(mostrar(denovo)));
        const QString primeira = saida.section(QLatin1Char('\n'), 0, 0);
        static const QRegularExpression contagem(QStringLiteral("^(\\d+) added, 0 already present, (\\d+) skipped$"));
        const QRegularExpressionMatch m = contagem.match(primeira);
        QVERIFY(m.hasMatch());
        QCOMPARE(QString::fromUtf8(denovo.saida).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("0 added, %1 already present, %2 skipped").arg(m.captured(1), m.captured(2)));
        QCOMPARE(apoioteste::lembretesdoarquivo(c.banco()), armazenados);
    }

    // Each reminder keeps its UID from one export to the next, and an export of the program's own reminders
    // imported again is already present, by UID even when a copy differs in its text.
    void exportaeimporta()
    {
        casa c(m_programa);
        QVERIFY(c.adicionar(QDate(2026, 3, 20), QStringLiteral("Conta de luz, água; gás"),
                            QStringLiteral("R$ 35,90\nvence às 10h")) > 0);
        QVERIFY(c.adicionar(QDate(2026, 12, 31), QStringLiteral("Réveillon 🎆")) > 0);
        const QString primeiro = c.pasta() + QStringLiteral("/um.ics");
        const QString segundo = c.pasta() + QStringLiteral("/dois.ics");
        QCOMPARE(c.rodar({QStringLiteral("export"), primeiro}).codigo, 0);
        // Dated between the other two, yet expected last in the export: a file sorted by date
        // would put it second and break the comparison of the first two UIDs.
        QVERIFY(c.adicionar(QDate(2026, 6, 1), QStringLiteral("Depois")) > 0);
        QCOMPARE(c.rodar({QStringLiteral("export"), segundo}).codigo, 0);
        // Without a file name the calendar goes to standard output.
        const resultado padrao = c.rodar({QStringLiteral("export")});
        QCOMPARE(padrao.codigo, 0);

        // The CR is matched outside the group, so the captured UID does not carry it; a line ended
        // by LF alone is not found, which holds the export to CR LF.
        static const QRegularExpression uid(QStringLiteral("^UID:(.+)\r$"), QRegularExpression::MultilineOption);
        const auto uids = [](const QByteArray& texto) {
            QStringList l;
            for (auto m = uid.globalMatch(QString::fromUtf8(texto)); m.hasNext();)
                l.append(m.next().captured(1));
            return l;
        };
        const QStringList antes = uids(lertudo(primeiro));
        const QStringList depois = uids(lertudo(segundo));
        QCOMPARE(antes.size(), 2);
        QCOMPARE(depois.size(), 3);
        // The two older reminders have the same UIDs in both files, so a UID is not made anew for
        // each export.
        QCOMPARE(depois.mid(0, 2), antes);
        QVERIFY(!antes.contains(depois[2]));
        QCOMPARE(uids(padrao.saida), depois);
        const QString texto = QString::fromUtf8(lertudo(segundo));
        QVERIFY(texto.startsWith(QLatin1String("BEGIN:VCALENDAR\r\n")));
        QVERIFY(texto.contains(QLatin1String("DTSTART;VALUE=DATE:20260320\r\n")));
        // iCalendar puts a backslash before commas and semicolons in text; each pair of
        // backslashes here is one in the file.
        QVERIFY(texto.contains(QStringLiteral("SUMMARY:Conta de luz\\, água\\; gás\r\n")));
        // The line break inside the description is written as a backslash and an "n", so the
        // property stays on one line.
        QVERIFY(texto.contains(QStringLiteral("DESCRIPTION:R$ 35\\,90\\nvence às 10h\r\n")));
        QVERIFY(texto.contains(QLatin1String("DTSTAMP:")));

        // The same reminders, and one of them retitled in the file: all already present.
        QByteArray alterado = lertudo(segundo);
        // Only the heading changes and the UID stays, so the import can recognise this one by its
        // UID alone. The stored heading must then remain "Depois".
        alterado.replace("SUMMARY:Depois", "SUMMARY:Depois (mudado)");
        QVERIFY(gravar(segundo, alterado));
        const QByteArray banco = lertudo(c.banco());
        const resultado r = c.rodar({QStringLiteral("import"), segundo});
        QVERIFY2(r.codigo == 0 && r.saida == "0 added, 3 already present, 0 skipped\n", qPrintable(mostrar(r)));
        QCOMPARE(lertudo(c.banco()), banco);

        // A removed reminder's key taken again by a new one does not inherit its UID.
        const QJsonArray linhas =
            QJsonDocument::fromJson(c.rodar({QStringLiteral("list"), QStringLiteral("--json")}).saida).array();
        // This is key 3. With keys 1 and 2 left, the next add gets 3 again, which the check after
        // the removal makes sure of before the UIDs are compared.
        const QString ultima = QString::number(linhas.last().toObject().value(QStringLiteral("key")).toInteger());
        QCOMPARE(c.rodar({QStringLiteral("remove"), ultima}).codigo, 0);
        QCOMPARE(QString::number(c.adicionar(QDate(2026, 6, 2), QStringLiteral("Outro"))), ultima);
        const QStringList terceiro = uids(c.rodar({QStringLiteral("export"), QStringLiteral("-")}).saida);
        QCOMPARE(terceiro.size(), 3);
        QCOMPARE(terceiro.mid(0, 2), antes);
        // So a UID cannot be derived from the key alone, or a calendar holding the old reminder
        // would take the new one for it.
        QVERIFY(terceiro[2] != depois[2]);
    }

    // Into a real calendar program and back: calcurse imports the exported file and lists the same days with
    // the same headings; what calcurse then exports (no UIDs) imported into a new store gives back the same
    // reminders, and into the old one adds nothing.
    void idaevoltacalcurse()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("calcurse")).isEmpty())
            QSKIP("calcurse is not installed (scripts/instalar-dependencias installs it)");
        casa c(m_programa);
        const QList<std::tuple<QDate, QString, QString>> lembretes = {
            {QDate(2026, 3, 20), QStringLiteral("Conta de luz, água; gás"), QStringLiteral("R$ 35,90\nvence às 10h")},
            {QDate(2026, 3, 20), QStringLiteral("Dentista"), QString()},
            {QDate(2026, 4, 1), QStringLiteral("Aniversário da avó — bolo 🎂"), QStringLiteral("Levar o presente")},
            {QDate(2027, 1, 1), QStringLiteral("Ano novo: \"feriado\" \\ fim"), QString()},
            {QDate(2026, 12, 31),
             QStringLiteral("Um título bem comprido que passa de setenta e cinco bytes para que o iCalendar "
                            "precise dobrar a linha em duas ou mais"),
             QStringLiteral("Uma descrição também comprida, com vírgulas, ponto e vírgula; e acentos: é, ç, ã, õ, "
                            "ü, para ser dobrada")},
        };
        for (const auto& [dia, titulo, descricao] : lembretes)
            QVERIFY(c.adicionar(dia, titulo, descricao) > 0);
        const QStringList originais = apoioteste::lembretesdoarquivo(c.banco());

        QString motivo;
        const QString agenda = nocalcurse(c, motivo);
        QVERIFY2(!agenda.isEmpty(), qPrintable(motivo));
        QCOMPARE(ordenada(listacalcurse(c, agenda, QDate(2026, 1, 1), QDate(2027, 12, 31))),
                 ordenada(semdescricao(originais)));

        const resultado exportacao =
            c.executar(QStringLiteral("calcurse"), {QStringLiteral("-D"), agenda, QStringLiteral("-x")});
        QVERIFY2(exportacao.codigo == 0, qPrintable(mostrar(exportacao)));
        QVERIFY(!exportacao.saida.contains("UID:"));
        const QString devolta = c.pasta() + QStringLiteral("/calcurse.ics");
        QVERIFY(gravar(devolta, exportacao.saida));

        casa nova(m_programa);
        const resultado r = nova.rodar({QStringLiteral("import"), devolta});
        QVERIFY2(r.codigo == 0 && r.saida == "5 added, 0 already present, 0 skipped\n", qPrintable(mostrar(r)));
        QCOMPARE(ordenada(apoioteste::lembretesdoarquivo(nova.banco())), ordenada(originais));

        const QByteArray banco = lertudo(c.banco());
        const resultado mesmo = c.rodar({QStringLiteral("import"), devolta});
        QVERIFY2(mesmo.codigo == 0 && mesmo.saida == "0 added, 5 already present, 0 skipped\n",
                 qPrintable(mostrar(mesmo)));
        QCOMPARE(lertudo(c.banco()), banco);
    }

    // Recurring events of a desktop calendar, dated around today, come in on their current occurrence: weekly
    // with today excluded, monthly on its last day, yearly, ended, and a rule only libical reads, which the
    // daily move also works out through the calendar module.
    void importarepeticoes()
    {
        casa c(m_programa);
        const QDate h = hojenazona();
        const auto dia = [](const QDate& d) { return d.toString(u"yyyyMMdd"); };
        const QDate fimdemes(h.addMonths(-3).year(), h.addMonths(-3).month(), h.addMonths(-3).daysInMonth());
        const QDate anual(h.year() - 10, 1, 1);
        QDate proximoanual = anual;
        while (proximoanual < h)
            proximoanual = proximoanual.addYears(1);
        const QList<std::pair<QString, QString>> eventos = {
            {QStringLiteral("DTSTART;VALUE=DATE:") + dia(h.addDays(-14)) +
                 QStringLiteral("\r\nRRULE:FREQ=WEEKLY\r\nEXDATE;VALUE=DATE:") + dia(h),
             QStringLiteral("weekly")},
            {QStringLiteral("DTSTART;VALUE=DATE:") + dia(fimdemes) +
                 QStringLiteral("\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-1"),
             QStringLiteral("monthly")},
            {QStringLiteral("DTSTART;VALUE=DATE:") + dia(anual) + QStringLiteral("\r\nRRULE:FREQ=YEARLY"),
             QStringLiteral("yearly")},
            {QStringLiteral("DTSTART;VALUE=DATE:") + dia(h.addDays(-30)) +
                 QStringLiteral("\r\nRRULE:FREQ=DAILY;UNTIL=") + dia(h.addDays(-5)),
             QStringLiteral("ended")},
            {QStringLiteral("DTSTART;VALUE=DATE:") + dia(anual) + QStringLiteral("\r\nRRULE:FREQ=YEARLY;BYYEARDAY=1"),
             QStringLiteral("day of the year")},
        };
        QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n";
        int n = 0;
        for (const auto& [linhas, titulo] : eventos)
            ics += "BEGIN:VEVENT\r\nUID:r" + QByteArray::number(++n) + "@t\r\nDTSTAMP:20260101T000000Z\r\n" +
                   linhas.toUtf8() + "\r\nSUMMARY:" + titulo.toUtf8() + "\r\nEND:VEVENT\r\n";
        ics += "END:VCALENDAR\r\n";
        const resultado r = c.rodar({QStringLiteral("import"), QStringLiteral("-")}, ics);
        QVERIFY2(r.codigo == 0, qPrintable(mostrar(r)));
        const auto lista = [&] {
            QStringList l;
            for (const QJsonValue& v :
                 QJsonDocument::fromJson(c.rodar({QStringLiteral("list"), QStringLiteral("--json")}).saida).array())
                l.append(v.toObject().value(QStringLiteral("date")).toString() + QLatin1Char('|') +
                         v.toObject().value(QStringLiteral("heading")).toString());
            return l;
        };
        const QStringList esperada{
            h.addDays(7).toString(Qt::ISODate) + QStringLiteral("|weekly"),
            QDate(h.year(), h.month(), h.daysInMonth()).toString(Qt::ISODate) + QStringLiteral("|monthly"),
            proximoanual.toString(Qt::ISODate) + QStringLiteral("|yearly"),
            h.addDays(-5).toString(Qt::ISODate) + QStringLiteral("|ended"),
            proximoanual.toString(Qt::ISODate) + QStringLiteral("|day of the year"),
        };
        QCOMPARE(lista(), esperada);

        // Put back on their anchors, as if the file had not been opened for years: the next command moves them
        // all to the same days again, the ended one staying where its rule ended.
        QVERIFY(apoioteste::executarsql(
            c.banco(),
            {QStringLiteral(
                 "UPDATE lembrete SET data = (SELECT ancora FROM repeticao WHERE repeticao.id = lembrete.rowid)"),
             QStringLiteral("UPDATE repeticaodia SET dia = '2020/01/01'")}));
        QStringList movida = esperada;
        // The excluded day counts only at the import; the stored rule has no exclusions.
        movida[0] = h.toString(Qt::ISODate) + QStringLiteral("|weekly");
        QCOMPARE(lista(), movida);
    }

    // A repeating reminder goes out as one event with its rule: calcurse lists its later occurrences, and its
    // own export of it comes back as a yearly reminder, once however often it is imported.
    void repeticaocalcurse()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("calcurse")).isEmpty())
            QSKIP("calcurse is not installed (scripts/instalar-dependencias installs it)");
        casa c(m_programa);
        const QDate hoje = hojenazona();
        const QDate ancora(hoje.year() - 3, hoje.month(), 1);
        QDate atual = ancora;
        while (atual < hoje)
            atual = atual.addYears(1);
        const resultado adicao =
            c.rodar({QStringLiteral("add"), ancora.toString(Qt::ISODate), QStringLiteral("Aniversário"),
                     QStringLiteral("--repeat"), QStringLiteral("year")});
        QVERIFY2(adicao.codigo == 0, qPrintable(mostrar(adicao)));
        const auto lista = [](const casa& casa) {
            QStringList r;
            for (const QJsonValue& v :
                 QJsonDocument::fromJson(casa.rodar({QStringLiteral("list"), QStringLiteral("--json")}).saida).array())
                r.append(v.toObject().value(QStringLiteral("date")).toString() + QLatin1Char('|') +
                         v.toObject().value(QStringLiteral("repeat")).toString());
            return r;
        };
        const QStringList esperada{atual.toString(Qt::ISODate) + QStringLiteral("|FREQ=YEARLY")};
        QCOMPARE(lista(c), esperada);

        QString motivo;
        const QString agenda = nocalcurse(c, motivo);
        QVERIFY2(!agenda.isEmpty(), qPrintable(motivo));
        // Every year from the anchor on, the current occurrence and the next one included.
        QStringList anos;
        for (QDate d = ancora; d <= atual.addYears(1); d = d.addYears(1))
            anos.append(d.toString(u"yyyy/MM/dd") + QStringLiteral("|Aniversário"));
        QCOMPARE(listacalcurse(c, agenda, ancora, atual.addYears(1)), anos);

        const resultado exportacao =
            c.executar(QStringLiteral("calcurse"), {QStringLiteral("-D"), agenda, QStringLiteral("-x")});
        QVERIFY2(exportacao.codigo == 0, qPrintable(mostrar(exportacao)));
        const QString devolta = c.pasta() + QStringLiteral("/calcurse.ics");
        QVERIFY(gravar(devolta, exportacao.saida));
        casa nova(m_programa);
        for (const char* saida :
             {"1 added, 0 already present, 0 skipped\n  1 recurring: added as repeating reminders\n",
              "0 added, 1 already present, 0 skipped\n"}) {
            const resultado r = nova.rodar({QStringLiteral("import"), devolta});
            QVERIFY2(r.codigo == 0 && r.saida == saida, qPrintable(mostrar(r)));
        }
        QCOMPARE(lista(nova).size(), 1);
        QVERIFY2(lista(nova)[0].startsWith(atual.toString(Qt::ISODate) + QStringLiteral("|FREQ=YEARLY")),
                 qPrintable(lista(nova)[0]));
    }

    // Every date the program accepts survives its own export: written as a plain date, read back by the program,
    // by Python's icalendar and by calcurse, and from calcurse's own export back again.
    void datasextremas_data()
    {
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<bool>("calcursedevolve");
        // calcurse reads year 1 and lists it, but writes it back as DTSTART;VALUE=DATE:10101, which no calendar
        // reads as a date.
        QTest::newRow("0001-01-01") << QDate(1, 1, 1) << false;
        QTest::newRow("2038-01-19") << QDate(2038, 1, 19) << true;
        QTest::newRow("3001-01-01") << QDate(3001, 1, 1) << true;
        QTest::newRow("9999-12-31") << QDate(9999, 12, 31) << true;
    }

    void datasextremas()
    {
        QFETCH(QDate, dia);
        QFETCH(bool, calcursedevolve);
        casa c(m_programa);
        const QString titulo = QStringLiteral("Lembrete de ") + dia.toString(Qt::ISODate);
        QVERIFY(c.adicionar(QDate(2026, 3, 20), QStringLiteral("Dentista")) > 0);
        QVERIFY(c.adicionar(dia, titulo, QStringLiteral("um\ndois")) > 0);
        const QStringList originais = apoioteste::lembretesdoarquivo(c.banco());
        QCOMPARE(originais.size(), 2);

        const QString ics = c.pasta() + QStringLiteral("/quopla.ics");
        QCOMPARE(c.rodar({QStringLiteral("export"), ics}).codigo, 0);
        QVERIFY(lertudo(ics).contains("\r\nDTSTART;VALUE=DATE:" + dia.toString(u"yyyyMMdd").toLatin1() + "\r\n"));

        casa nova(m_programa);
        const resultado r = nova.rodar({QStringLiteral("import"), ics});
        QVERIFY2(r.codigo == 0 && r.saida == "2 added, 0 already present, 0 skipped\n", qPrintable(mostrar(r)));
        QCOMPARE(apoioteste::lembretesdoarquivo(nova.banco()), originais);

        const QString python = pythoncomicalendar(c);
        if (python.isEmpty())
            QWARN("Python's icalendar module is missing (scripts/instalar-dependencias --testes installs it)");
        else
            QCOMPARE(eventosnopython(c, python, ics), originais);

        if (QStandardPaths::findExecutable(QStringLiteral("calcurse")).isEmpty())
            QSKIP("calcurse is not installed (scripts/instalar-dependencias installs it)");
        const QString agenda = c.pasta() + QStringLiteral("/calcurse");
        QVERIFY(QDir().mkpath(agenda));
        const resultado importacao =
            c.executar(QStringLiteral("calcurse"),
                       {QStringLiteral("-D"), agenda, QStringLiteral("-q"), QStringLiteral("-i"), ics});
        QVERIFY2(importacao.codigo == 0, qPrintable(mostrar(importacao)));
        QCOMPARE(titulosnocalcurse(c, agenda, dia), QStringList{titulo});
        QCOMPARE(titulosnocalcurse(c, agenda, QDate(2026, 3, 20)), QStringList{QStringLiteral("Dentista")});

        const resultado exportacao =
            c.executar(QStringLiteral("calcurse"), {QStringLiteral("-D"), agenda, QStringLiteral("-x")});
        QVERIFY2(exportacao.codigo == 0, qPrintable(mostrar(exportacao)));
        const QString devolta = c.pasta() + QStringLiteral("/calcurse.ics");
        QVERIFY(gravar(devolta, exportacao.saida));
        casa outra(m_programa);
        const resultado volta = outra.rodar({QStringLiteral("import"), devolta});
        QVERIFY2(volta.codigo == 0, qPrintable(mostrar(volta)));
        if (calcursedevolve)
            QCOMPARE(ordenada(apoioteste::lembretesdoarquivo(outra.banco())), ordenada(originais));
        else
            QCOMPARE(apoioteste::lembretesdoarquivo(outra.banco()),
                     QStringList{QStringLiteral("2026/03/20|Dentista|")});
    }

    // A heading goes out on one line and no text carries control characters: a terminal would act on them and
    // other calendars refuse them. calcurse skipped a heading of two lines.
    void exportasemcontroles()
    {
        casa c(m_programa);
        // add refuses a heading of two lines: such a heading comes from another program writing the file.
        QVERIFY(c.adicionar(QDate(2026, 3, 20), QStringLiteral("Conta"),
                            QStringLiteral("um\x0b dois\nlinha\x0c três\x1b")) > 0);
        QVERIFY(c.adicionar(QDate(2026, 3, 21), QStringLiteral("Outro"), QStringLiteral("\x01\x02")) > 0);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("controles"));
            db.setDatabaseName(c.banco());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.prepare(QStringLiteral("UPDATE lembrete SET titulo = ? WHERE titulo = 'Conta'")));
            q.addBindValue(QStringLiteral("Conta\x01 de\x1b[31m luz\x07\x7f\tR$\u009b\nsegunda linha\r\u2028fim"));
            QVERIFY(q.exec());
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("controles"));
        const QString ics = c.pasta() + QStringLiteral("/quopla.ics");
        QCOMPARE(c.rodar({QStringLiteral("export"), ics}).codigo, 0);
        const QByteArray texto = lertudo(ics);
        QString controles;
        for (const QChar ch : QString::fromUtf8(texto))
            if (ch.category() == QChar::Other_Control && ch != QLatin1Char('\t') && ch != QLatin1Char('\r') &&
                ch != QLatin1Char('\n'))
                controles += QStringLiteral("U+%1 ").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
        QVERIFY2(controles.isEmpty(), qPrintable(controles));
        QCOMPARE(texto.count("\n"), texto.count("\r\n"));
        // A description of nothing but control characters is none.
        QVERIFY(!texto.contains("DESCRIPTION:\r\n"));

        const QStringList esperado{
            QStringLiteral("2026/03/20|Conta de[31m luz\tR$ segunda linha  fim|um dois\r\nlinha três"),
            QStringLiteral("2026/03/21|Outro|")};
        casa nova(m_programa);
        const resultado r = nova.rodar({QStringLiteral("import"), ics});
        QVERIFY2(r.codigo == 0 && r.saida == "2 added, 0 already present, 0 skipped\n", qPrintable(mostrar(r)));
        QCOMPARE(apoioteste::lembretesdoarquivo(nova.banco()), esperado);
        const QString python = pythoncomicalendar(c);
        if (python.isEmpty())
            QWARN("Python's icalendar module is missing (scripts/instalar-dependencias --testes installs it)");
        else
            QCOMPARE(eventosnopython(c, python, ics), esperado);

        if (QStandardPaths::findExecutable(QStringLiteral("calcurse")).isEmpty())
            QSKIP("calcurse is not installed (scripts/instalar-dependencias installs it)");
        const QString agenda = c.pasta() + QStringLiteral("/calcurse");
        QVERIFY(QDir().mkpath(agenda));
        const resultado importacao =
            c.executar(QStringLiteral("calcurse"),
                       {QStringLiteral("-D"), agenda, QStringLiteral("-q"), QStringLiteral("-i"), ics});
        QVERIFY2(importacao.codigo == 0, qPrintable(mostrar(importacao)));
        QCOMPARE(titulosnocalcurse(c, agenda, QDate(2026, 3, 20)).size(), 1);
        QVERIFY(titulosnocalcurse(c, agenda, QDate(2026, 3, 20))[0].endsWith(QLatin1String("segunda linha  fim")));
    }

    // A big calendar is read one component at a time: its import fits in an address space only a little larger
    // than a one-event import takes, far smaller than the file parsed whole. All or nothing still holds.
    void importagrandememorialimitada()
    {
        if (qEnvironmentVariableIsSet("QUOPLA_SANITIZADO"))
            QSKIP("AddressSanitizer's shadow memory takes more address space than any limit this test sets");
        if (QStandardPaths::findExecutable(QStringLiteral("prlimit")).isEmpty())
            QSKIP("prlimit (util-linux) is missing");
        const QByteArray cabeca = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n";
        const auto evento = [](int i) {
            return QStringLiteral("BEGIN:VEVENT\r\nUID:%1@t\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:%2\r\n"
                                  "SUMMARY:Lembrete %3 do calendário grande\r\nDESCRIPTION:Descrição do lembrete %3\\, "
                                  "com duas linhas\\ne acentos: é ç ã\r\nEND:VEVENT\r\n")
                .arg(QUuid::fromRfc4122(QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Md5))
                         .toString(QUuid::WithoutBraces),
                     QDate(2024, 1, 1).addDays(i % 1500).toString(u"yyyyMMdd"))
                .arg(i)
                .toUtf8();
        };
        const auto importarcom = [&](qint64 limite, const QString& arquivo, resultado* r = nullptr) {
            casa c(m_programa);
            const resultado feito =
                c.executar(QStringLiteral("prlimit"), {QStringLiteral("--as=%1").arg(limite), QStringLiteral("--"),
                                                       m_programa, QStringLiteral("import"), arquivo});
            if (r)
                *r = feito;
            return feito.codigo == 0;
        };
        QTemporaryDir pasta;
        const QString pequeno = pasta.filePath(QStringLiteral("pequeno.ics"));
        QVERIFY(gravar(pequeno, cabeca + evento(0) + "END:VCALENDAR\r\n"));
        // The least address space, to 4 MiB, in which the program starts, opens a new store and imports one event.
        constexpr qint64 mib = 1 << 20;
        qint64 falha = 16 * mib;
        qint64 basta = 4096 * mib;
        QVERIFY(!importarcom(falha, pequeno));
        QVERIFY(importarcom(basta, pequeno));
        while (basta - falha > 4 * mib) {
            const qint64 meio = (falha + basta) / 2;
            (importarcom(meio, pequeno) ? basta : falha) = meio;
        }

        // About 9 MB; parsed whole it took some 13 times its size.
        constexpr int eventos = 40000;
        const QString grande = pasta.filePath(QStringLiteral("grande.ics"));
        {
            QFile f(grande);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray texto = cabeca;
            for (int i = 0; i < eventos; ++i)
                texto += evento(i);
            texto += "END:VCALENDAR\r\n";
            QVERIFY(texto.size() > 8 * mib);
            QCOMPARE(f.write(texto), texto.size());
        }
        resultado r;
        const qint64 limite = basta + 48 * mib;
        QVERIFY2(importarcom(limite, grande, &r) && r.saida.startsWith("40000 added, 0 already present, 0 skipped\n"),
                 qPrintable(QStringLiteral("under %1 MiB (one event: %2 MiB): ").arg(limite / mib).arg(basta / mib) +
                            mostrar(r)));
    }

    // Standard input as the calendar, and a failure mid-way through an import leaves nothing behind.
    void importatudoounada()
    {
        casa c(m_programa);
        QVERIFY(c.adicionar(QDate(2026, 3, 20), QStringLiteral("existente")) == 1);
        QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n";
        // Day i % 28 + 1, padded to two digits, always exists in April: event 27 falls on
        // 20260428, event 28 on 20260401 and event 29 on 20260402.
        for (int i = 0; i < 50; ++i)
            ics += QStringLiteral("BEGIN:VEVENT\r\nUID:%1@t\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:"
                                  "202604%2\r\nSUMMARY:evento %1\r\nEND:VEVENT\r\n")
                       .arg(i)
                       .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                       .toUtf8();
        ics += "END:VCALENDAR\r\n";

        // The engine refuses the 30th row: the 29 before it go too.
        {
            // A named connection, in a block of its own: the database and query objects must be
            // gone before removeDatabase(), or Qt warns that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gatilho"));
            db.setDatabaseName(c.banco());
            QVERIFY(db.open());
            QSqlQuery q(db);
            // The trigger is stored in the file, so it also acts in the program's process.
            // Counting starts at 0, so "evento 29" is the 30th. ABORT undoes only the failing
            // insert; the 29 before it disappear only if the program rolls back its whole
            // transaction.
            QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER recusar BEFORE INSERT ON lembrete WHEN "
                                          "new.titulo = 'evento 29' BEGIN SELECT RAISE(ABORT, 'recusado'); END")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("gatilho"));
        // Read after the trigger was created, as that changes the file too.
        const QByteArray antes = lertudo(c.banco());
        const resultado falha = c.rodar({QStringLiteral("import"), QStringLiteral("-")}, ics);
        // Exit code 1, since the calendar was good and the store failed; the engine's own reason
        // must be passed on along with the outcome.
        QVERIFY2(falha.codigo == 1 && falha.erro.contains("recusado") && falha.erro.contains("nothing was imported"),
                 qPrintable(mostrar(falha)));
        QCOMPARE(lertudo(c.banco()), antes);
        QCOMPARE(apoioteste::lembretesdoarquivo(c.banco()), QStringList{QStringLiteral("2026/03/20|existente|")});
    }

    // An export goes into what it is given. A file is replaced whole (through a link, the link stays and its target
    // is replaced); a device, a named pipe, standard output or a descriptor handed over is written as it is and
    // stays what it was; a full device fails with the system's reason; a folder is refused.
    void exportanolugar_data()
    {
        QTest::addColumn<QString>("destino");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("erro");
        QTest::newRow("a regular file") << "arquivo" << 0 << "";
        QTest::newRow("a link to a regular file") << "ligacao" << 0 << "";
        QTest::newRow("a character device that takes everything") << "nulo" << 0 << "";
        QTest::newRow("a full character device") << "cheio" << 1 << QString::fromLocal8Bit(std::strerror(ENOSPC));
        QTest::newRow("a named pipe") << "fifo" << 0 << "";
        QTest::newRow("/dev/stdout") << "saidapadrao" << 0 << "";
        QTest::newRow("a pipe handed over as /dev/fd/N") << "descritor" << 0 << "";
        QTest::newRow("a folder") << "pasta" << 1 << QString::fromLocal8Bit(std::strerror(EISDIR));
    }

    void exportanolugar()
    {
        QFETCH(QString, destino);
        QFETCH(int, codigo);
        QFETCH(QString, erro);
        casa c(m_programa);
        QVERIFY(c.adicionar(QDate(2026, 3, 20), QStringLiteral("dentista")) == 1);
        const QString alvo = c.pasta() + QStringLiteral("/alvo");
        const QByteArray alvolocal = QFile::encodeName(alvo);
        QString nome = alvo;   // what the export is given
        mode_t tipo = S_IFREG; // what alvo is, before and after; 0 when the test makes no alvo
        QByteArray lido;       // what reached the reader of a pipe
        int leitura = -1;      // that reader
        int tubo[2] = {-1, -1};
        if (destino == QLatin1String("arquivo") || destino == QLatin1String("ligacao")) {
            QVERIFY(gravar(alvo, "old contents"));
            if (destino == QLatin1String("ligacao")) {
                nome = c.pasta() + QStringLiteral("/ligacao");
                QVERIFY(QFile::link(alvo, nome));
            }
        } else if (destino == QLatin1String("nulo") || destino == QLatin1String("cheio")) {
            // The machine's /dev/null and /dev/full, as nodes of the test's own.
            const dev_t numero = destino == QLatin1String("nulo") ? makedev(1, 3) : makedev(1, 7);
            if (::mknod(alvolocal.constData(), S_IFCHR | 0600, numero) != 0) {
                if (errno == EPERM)
                    QSKIP("making a device node needs root");
                QFAIL(std::strerror(errno));
            }
            tipo = S_IFCHR;
        } else if (destino == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(alvolocal.constData(), 0600) == 0);
            tipo = S_IFIFO;
            // The reader is there first, so the program's open does not wait, and what it writes (a few hundred
            // bytes) waits in the pipe until it is read back.
            leitura = ::open(alvolocal.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            QVERIFY(leitura >= 0);
        } else if (destino == QLatin1String("saidapadrao")) {
            nome = QStringLiteral("/dev/stdout");
            tipo = 0;
        } else if (destino == QLatin1String("descritor")) {
            QVERIFY(::pipe2(tubo, O_CLOEXEC) == 0);
            const int escrita = tubo[1];
            // dup2 onto itself would keep the close-on-exec flag: a pipe that happens to get 9 is cleared instead.
            c.nofilho = [escrita] {
                if (escrita == 9)
                    ::fcntl(9, F_SETFD, 0);
                else
                    ::dup2(escrita, 9);
            };
            nome = QStringLiteral("/dev/fd/9");
            tipo = 0;
        } else if (destino == QLatin1String("pasta")) {
            QVERIFY(QDir().mkdir(alvo));
            tipo = S_IFDIR;
        }
        struct stat antes {};
        if (tipo != 0)
            QVERIFY(::lstat(alvolocal.constData(), &antes) == 0);

        const resultado r = c.rodar({QStringLiteral("export"), nome});

        if (tubo[0] >= 0) {
            ::close(tubo[1]);
            leitura = tubo[0];
        }
        if (leitura >= 0) {
            char bloco[4096];
            ssize_t n = 0;
            while ((n = ::read(leitura, bloco, sizeof bloco)) > 0)
                lido.append(bloco, n);
            ::close(leitura);
        }

        QVERIFY2(r.codigo == codigo, qPrintable(mostrar(r)));
        if (erro.isEmpty())
            QVERIFY2(r.erro.isEmpty(), qPrintable(mostrar(r)));
        else
            QVERIFY2(QString::fromUtf8(r.erro) == QStringLiteral("quopla: cannot write %1: %2\n").arg(nome, erro),
                     qPrintable(mostrar(r)));
        if (tipo != 0) {
            struct stat depois {};
            QVERIFY(::lstat(alvolocal.constData(), &depois) == 0);
            QCOMPARE(depois.st_mode & S_IFMT, tipo);
            if (tipo == S_IFCHR)
                QCOMPARE(depois.st_rdev, antes.st_rdev);
            if (tipo == S_IFREG)
                QVERIFY2(depois.st_ino != antes.st_ino, "the file was written over instead of replaced");
            if (tipo == S_IFDIR)
                QVERIFY(QDir(alvo).isEmpty());
        }
        if (destino == QLatin1String("ligacao"))
            QCOMPARE(QFileInfo(nome).symLinkTarget(), alvo);

        QByteArray calendario;
        if (destino == QLatin1String("saidapadrao"))
            calendario = r.saida;
        else if (destino == QLatin1String("fifo") || destino == QLatin1String("descritor"))
            calendario = lido;
        else if (tipo == S_IFREG)
            calendario = lertudo(alvo);
        else
            return; // a device keeps nothing to read back
        QVERIFY2(calendario.startsWith("BEGIN:VCALENDAR\r\n") && calendario.contains("SUMMARY:dentista\r\n") &&
                     calendario.endsWith("END:VCALENDAR\r\n"),
                 calendario.constData());
    }

    // A command that finds another program saving waits for it, says so once a second has passed, and saves; a
    // lock held past the bound (shortened here) fails the command, with nothing written.
    void esperaoutroprograma_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("segurar"); // how long the other program holds the lock, in ms
        QTest::addColumn<int>("limite");  // the bound the command is given, in ms; 0: its own
        QTest::addColumn<bool>("salva");
        for (const QStringList& comando : {QStringList{"add", "21/03/2026", "novo"}, QStringList{"remove", "1"},
                                           QStringList{"import", "calendario.ics"}}) {
            QTest::newRow(qPrintable(comando[0] + QStringLiteral(": released after 2 s")))
                << comando << 2000 << 0 << true;
            QTest::newRow(qPrintable(comando[0] + QStringLiteral(": held past the bound")))
                << comando << 4000 << 1500 << false;
        }
    }

    void esperaoutroprograma()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, segurar);
        QFETCH(int, limite);
        QFETCH(bool, salva);
        casa c(m_programa);
        QVERIFY(c.adicionar(QDate(2026, 3, 20), QStringLiteral("primeiro")) == 1);
        QVERIFY(gravar(c.pasta() + QStringLiteral("/calendario.ics"), calendariocom(3, QStringLiteral("cal"))));
        if (limite > 0)
            c.ambiente().insert(QStringLiteral("QUOPLA_ESPERA_BLOQUEIO_MS"), QString::number(limite));
        const QStringList antes = apoioteste::lembretesdoarquivo(c.banco());

        resultado r;
        {
            apoioteste::outroescritor outro(c.banco(), segurar);
            QVERIFY(outro.obtido());
            r = c.rodar(argumentos);
        }

        const QString aguardo = QStringLiteral("quopla: another program is saving the reminders; waiting for it to "
                                               "finish (at most %1 s)\n")
                                    .arg(limite > 0 ? (limite + 999) / 1000 : 30);
        const QString erro = QString::fromUtf8(r.erro);
        if (salva) {
            QVERIFY2(r.codigo == 0 && erro == aguardo, qPrintable(mostrar(r)));
            QVERIFY(apoioteste::lembretesdoarquivo(c.banco()) != antes);
        } else {
            QVERIFY2(r.codigo == 1 && erro.startsWith(aguardo) && erro.contains(QStringLiteral("database is locked")),
                     qPrintable(mostrar(r)));
            QCOMPARE(apoioteste::lembretesdoarquivo(c.banco()), antes);
        }
    }

    // A long import while loops of adds run beside it, as from a script: every command succeeds, and every reminder
    // is kept. The import reads what the store holds in its days before it adds anything, so many reminders there
    // give an add time to take the write lock in between.
    void importaenquantoadiciona()
    {
        casa c(m_programa);
        QVERIFY(c.adicionar(QDate(2026, 3, 20), QStringLiteral("primeiro")) == 1);
        constexpr int existentes = 30000;
        QVERIFY(encher(c, existentes - 2));
        // An earlier import has left the table of UIDs, so this one need not write before it has read.
        QVERIFY(gravar(c.pasta() + QStringLiteral("/um.ics"), calendariocom(1, QStringLiteral("antes"))));
        QCOMPARE(c.rodar({QStringLiteral("import"), QStringLiteral("um.ics")}).codigo, 0);
        constexpr int eventos = 4000;
        QVERIFY(gravar(c.pasta() + QStringLiteral("/grande.ics"), calendariocom(eventos, QStringLiteral("grande"))));

        QProcess importacao;
        c.iniciar(importacao, {QStringLiteral("import"), QStringLiteral("grande.ics")});
        QVERIFY(importacao.waitForStarted(10000));
        int iniciados = 0;
        int adicionados = 0;
        int durante = 0; // adds that ended while the import still ran
        const auto adicionar = [&](std::unique_ptr<QProcess>& p) {
            p = std::make_unique<QProcess>();
            c.iniciar(
                *p, {QStringLiteral("add"), QStringLiteral("22/03/2026"), QStringLiteral("laco %1").arg(iniciados++)});
        };
        std::unique_ptr<QProcess> lacos[3];
        for (auto& p : lacos)
            adicionar(p);
        for (bool algum = true; algum;) {
            algum = false;
            for (auto& p : lacos) {
                if (!p)
                    continue;
                algum = true;
                if (p->state() != QProcess::NotRunning && !p->waitForFinished(10))
                    continue;
                const QByteArray erro = p->readAllStandardError();
                QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, erro.constData());
                ++adicionados;
                const bool importando = importacao.state() != QProcess::NotRunning;
                if (importando)
                    ++durante;
                if ((importando || adicionados < 5) && iniciados < 1000)
                    adicionar(p);
                else
                    p.reset();
            }
        }
        QVERIFY(importacao.waitForFinished(60000));
        const QByteArray saida = importacao.readAllStandardOutput();
        QVERIFY2(importacao.exitStatus() == QProcess::NormalExit && importacao.exitCode() == 0,
                 importacao.readAllStandardError().constData());
        QVERIFY2(saida.startsWith(QByteArray::number(eventos) + " added"), saida.constData());
        QVERIFY2(durante > 0, "the import ended before the first add");
        QCOMPARE(apoioteste::lembretesdoarquivo(c.banco(), nullptr, QStringLiteral("id")).size(),
                 existentes + eventos + adicionados);
    }

    // Two commands at the day's first start: one makes the day's copy, the other finds it made, and neither has
    // anything to say. A fresh data folder is a fresh day.
    void primeirapartidaajuntas()
    {
        constexpr int muitos = 20000; // a copy that takes a while
        for (int vez = 0; vez < 4; ++vez) {
            casa c(m_programa);
            QVERIFY(c.adicionar(QDate(2026, 3, 20), QStringLiteral("primeiro")) == 1);
            QVERIFY(copiasdiarias(c).isEmpty());
            QVERIFY(encher(c, muitos - 1));

            QProcess um;
            QProcess dois;
            c.iniciar(um, {QStringLiteral("list"), QStringLiteral("hoje")});
            c.iniciar(dois, {QStringLiteral("list"), QStringLiteral("hoje")});
            for (QProcess* p : {&um, &dois}) {
                QVERIFY(p->waitForFinished(60000));
                const QByteArray erro = p->readAllStandardError();
                QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && erro.isEmpty(),
                         erro.constData());
            }
            const QStringList nomes = copiasdiarias(c);
            QCOMPARE(nomes.size(), 1);
            QVERIFY2(
                QRegularExpression(QStringLiteral("^dados-\\d{4}-\\d\\d-\\d\\d\\.mdb$")).match(nomes[0]).hasMatch(),
                qPrintable(nomes[0]));
            bool integro = false;
            QCOMPARE(apoioteste::lembretesdoarquivo(c.pastadados() + QStringLiteral("/backups/") + nomes[0], &integro)
                         .size(),
                     muitos);
            QVERIFY(integro);
        }
    }

    // A day's copy that cannot be made is told once per command, in the store's own words.
    void copianaofeita()
    {
        casa c(m_programa);
        QVERIFY(c.adicionar(QDate(2026, 3, 20), QStringLiteral("primeiro")) == 1);
        const QString pasta = c.pastadados() + QStringLiteral("/backups");
        QVERIFY(gravar(pasta, "not a folder"));
        const resultado r = c.rodar({QStringLiteral("list"), QStringLiteral("hoje")});
        QVERIFY2(r.codigo == 0 && QString::fromUtf8(r.erro) ==
                                      QStringLiteral("quopla: Today's backup of the reminders was not made: cannot "
                                                     "create the folder ") +
                                          pasta + QLatin1Char('\n'),
                 qPrintable(mostrar(r)));
    }

private:
    // Lives as long as the test object, so the installed program is there for every test and is
    // deleted at the end.
    QTemporaryDir m_instalado;
    // Set once in initTestCase() and handed to each casa; it names the installed program, not the
    // one in the build folder.
    QString m_programa;
};

int main(int argc, char* argv[])
{
    // The test's own idea of today, and the windows it opens, in the zone the program runs in.
    qputenv("TZ", zona);
    apoioteste::prepararprocesso();
    QApplication app(argc, argv);
    apoioteste::prepararaplicacao();
    tst_terminal teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return apoioteste::executar(&teste, argc, argv);
}

#include "tst_terminal.moc"
