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
#include <unistd.h>
#include <utility>

namespace {

// The zone the program runs in: date-times of calendar files become dates there.
constexpr auto zona = "America/Sao_Paulo";

QDate hojenazona()
{
    return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(zona)).date();
}

QByteArray lertudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool gravar(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

struct resultado {
    int codigo = -1;
    QByteArray saida;
    QByteArray erro;
};

// One user's world for the program: a private home whose data folder holds the reminder file.
class casa {
public:
    explicit casa(const QString& programa) : m_programa(programa)
    {
        QDir().mkpath(pasta() + QStringLiteral("/run"));
        QFile::setPermissions(pasta() + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir().mkpath(pasta() + QStringLiteral("/tmp"));
        m_ambiente = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            m_ambiente.remove(QLatin1String(v));
        m_ambiente.insert(QStringLiteral("HOME"), pasta());
        m_ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta() + QStringLiteral("/config"));
        m_ambiente.insert(QStringLiteral("XDG_DATA_HOME"), pasta() + QStringLiteral("/dados"));
        m_ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta() + QStringLiteral("/run"));
        m_ambiente.insert(QStringLiteral("TMPDIR"), pasta() + QStringLiteral("/tmp"));
        m_ambiente.insert(QStringLiteral("TZ"), QLatin1String(zona));
        m_ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    }

    QString pasta() const { return m_pasta.path(); }
    // Where an installed program keeps its reminders: the per-user data folder.
    QString pastadados() const { return pasta() + QStringLiteral("/dados/Quopla/Quopla"); }
    QString banco() const { return pastadados() + QStringLiteral("/dados.mdb"); }
    QProcessEnvironment& ambiente() { return m_ambiente; }

    resultado rodar(const QStringList& argumentos, const QByteArray& entrada = QByteArray()) const
    {
        return executar(m_programa, argumentos, entrada);
    }

    resultado executar(const QString& programa, const QStringList& argumentos,
                       const QByteArray& entrada = QByteArray()) const
    {
        QProcess p;
        p.setProcessEnvironment(m_ambiente);
        p.setWorkingDirectory(pasta());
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
        QStringList a{QStringLiteral("add"), dia.toString(u"dd/MM/yyyy"), titulo};
        if (!descricao.isNull())
            a.append(descricao);
        const resultado r = rodar(a);
        return r.codigo == 0 ? r.saida.trimmed().toLongLong() : 0;
    }

private:
    QTemporaryDir m_pasta;
    QString m_programa;
    QProcessEnvironment m_ambiente;
};

QString mostrar(const resultado& r)
{
    return QStringLiteral("exit %1\nstdout: %2\nstderr: %3")
        .arg(r.codigo)
        .arg(QString::fromUtf8(r.saida), QString::fromUtf8(r.erro));
}

// The calendar program's own listing of its all-day items from one day to another, as "yyyy/mm/dd|heading".
QStringList listacalcurse(const casa& c, const QString& pasta, const QDate& de, const QDate& ate)
{
    const resultado r = c.executar(QStringLiteral("calcurse"),
                                   {QStringLiteral("-D"), pasta, QStringLiteral("--read-only"), QStringLiteral("-Q"),
                                    QStringLiteral("--filter-type"), QStringLiteral("cal"),
                                    QStringLiteral("--input-datefmt"), QStringLiteral("4"), QStringLiteral("--from"),
                                    de.toString(Qt::ISODate), QStringLiteral("--to"), ate.toString(Qt::ISODate)});
    QStringList itens;
    static const QRegularExpression cabecalho(QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d\\d):$"));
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

QStringList semdescricao(const QStringList& lembretes)
{
    QStringList r;
    for (const QString& l : lembretes)
        r.append(l.section(QLatin1Char('|'), 0, 1));
    return r;
}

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
        // The program and its calendar module, carried together.
        const QString modulo = bin + QLatin1Char('/') + QFileInfo(QStringLiteral(QUOPLA_MODULO_CALENDARIO)).fileName();
        for (const auto& [origem, destino] : {std::pair{QStringLiteral(QUOPLA_PROGRAMA), m_programa},
                                              std::pair{QStringLiteral(QUOPLA_MODULO_CALENDARIO), modulo}})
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
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "list [todos|hoje|amanha|7dias|15dias]"
                            << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "quopla 1.0"
                                   << "";
        QTest::newRow("list --help") << QStringList{"list", "--help"} << 0 << "--json"
                                     << "";
        QTest::newRow("add --help") << QStringList{"add", "--help"} << 0 << "dd/mm/yyyy"
                                    << "";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << ""
                                         << "unknown command 'frobnicate'";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << ""
                                        << "unknown option";
        QTest::newRow("unknown option of a command") << QStringList{"list", "--csv"} << 2 << ""
                                                     << "Unknown option 'csv'";
        QTest::newRow("add without a heading") << QStringList{"add", "20/03/2026"} << 2 << ""
                                               << "missing arguments";
        QTest::newRow("remove with two keys") << QStringList{"remove", "1", "2"} << 2 << ""
                                              << "too many arguments";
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
        QVERIFY2(QString::fromUtf8(r.erro).contains(erro), qPrintable(mostrar(r)));
        // Asking for help or the version, or a usage error, never creates a reminder file.
        QVERIFY(!QFileInfo::exists(c.banco()));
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
                QVERIFY(relatorio.Exportar_listaparaTXT(QString(), modelo, true));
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
        const resultado r = c.rodar({QStringLiteral("list"), QStringLiteral("hoje")});
        QVERIFY2(r.codigo == 0, qPrintable(mostrar(r)));
        QVERIFY(r.saida.isEmpty());
        const resultado j = c.rodar({QStringLiteral("list"), QStringLiteral("--json")});
        QVERIFY2(j.codigo == 0, qPrintable(mostrar(j)));
        QCOMPARE(QJsonDocument::fromJson(j.saida).array().size(), 0);
    }

    void adicionar_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("armazenado"); // "data|titulo|descricao", empty when refused
        QTest::addColumn<QString>("erro");
        QTest::newRow("dd/mm/yyyy") << QStringList{"20/03/2026", "Dentista"} << "2026/03/20|Dentista|"
                                    << "";
        QTest::newRow("yyyy-mm-dd") << QStringList{"2026-03-20", "Dentista", "às 10h"} << "2026/03/20|Dentista|às 10h"
                                    << "";
        QTest::newRow("one-digit day and month") << QStringList{"5/3/2026", "x"} << "2026/03/05|x|"
                                                 << "";
        QTest::newRow("heading kept as typed")
            << QStringList{"29/02/2028", "  O'Brien [50%] *?#  "} << "2028/02/29|  O'Brien [50%] *?#  |"
            << "";
        QTest::newRow("line breaks as the editor keeps them")
            << QStringList{"20/03/2026", "x", "um\ndois"} << "2026/03/20|x|um\r\ndois"
            << "";
        QTest::newRow("empty date") << QStringList{"", "x"} << ""
                                    << "The field date cannot be empty!";
        QTest::newRow("blank date and heading") << QStringList{"  ", " "} << ""
                                                << "The field date cannot be empty!";
        QTest::newRow("blank heading") << QStringList{"20/03/2026", "   "} << ""
                                       << "The field heading cannot be empty!";
        QTest::newRow("no such day") << QStringList{"31/02/2026", "x"} << ""
                                     << "The typed date is invalid!";
        QTest::newRow("no such month") << QStringList{"2026-13-01", "x"} << ""
                                       << "The typed date is invalid!";
        QTest::newRow("not a date") << QStringList{"amanhã", "x"} << ""
                                    << "The typed date is invalid!";
        QTest::newRow("month first") << QStringList{"03/20/2026", "x"} << ""
                                     << "The typed date is invalid!";
    }

    void adicionar()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, armazenado);
        QFETCH(QString, erro);
        casa c(m_programa);
        QVERIFY(c.adicionar(QDate(2026, 1, 1), QStringLiteral("antes")) == 1);
        const QByteArray antes = lertudo(c.banco());

        const resultado r = c.rodar(QStringList{QStringLiteral("add")} + argumentos);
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
        casa c(m_programa);
        QVERIFY(c.adicionar(QDate(2026, 3, 20), QStringLiteral("mesmo")) > 0);
        QVERIFY(c.adicionar(QDate(2026, 3, 21), QStringLiteral("mesmo")) > 0);
        QVERIFY(c.adicionar(QDate(2026, 3, 22), QStringLiteral("outro")) > 0);
        const QJsonArray linhas =
            QJsonDocument::fromJson(c.rodar({QStringLiteral("list"), QStringLiteral("--json")}).saida).array();
        QCOMPARE(linhas.size(), 3);
        const QString chave = QString::number(linhas[1].toObject().value(QStringLiteral("key")).toInteger());

        const resultado r = c.rodar({QStringLiteral("remove"), chave});
        QVERIFY2(r.codigo == 0 && r.saida.isEmpty() && r.erro.isEmpty(), qPrintable(mostrar(r)));
        QCOMPARE(apoioteste::lembretesdoarquivo(c.banco()),
                 (QStringList{QStringLiteral("2026/03/20|mesmo|"), QStringLiteral("2026/03/22|outro|")}));
        // The same key again is now unknown.
        const QByteArray antes = lertudo(c.banco());
        const resultado outra = c.rodar({QStringLiteral("remove"), chave});
        QVERIFY2(outra.codigo == 2, qPrintable(mostrar(outra)));
        QCOMPARE(lertudo(c.banco()), antes);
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
        QTest::newRow("unknown view") << QStringList{"list", "semana"} << "" << 2 << "unknown view 'semana'";
        QTest::newRow("two views") << QStringList{"list", "hoje", "amanha"} << "" << 2 << "too many arguments";
        QTest::newRow("bad date") << QStringList{"add", "32/01/2026", "x"} << "" << 2 << "The typed date is invalid!";
        QTest::newRow("blank heading") << QStringList{"add", "20/03/2026", "\t "} << "" << 2
                                       << "The field heading cannot be empty!";
        QTest::newRow("unknown key") << QStringList{"remove", "999"} << "" << 2 << "no reminder has the key 999";
        QTest::newRow("key not a number") << QStringList{"remove", "um"} << "" << 2 << "'um' is not a reminder's key";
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
                    << comando << QString::fromLatin1(estado) << 1 << "banco de dados";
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
        QVERIFY2(QString::fromUtf8(r.erro).contains(erro), qPrintable(mostrar(r)));
        QVERIFY2(r.erro.startsWith("quopla: "), qPrintable(mostrar(r)));
        QCOMPARE(lertudo(c.banco()), antes);
        QVERIFY(!QFileInfo::exists(c.pasta() + QStringLiteral("/saida.ics")));
        QVERIFY(!QFileInfo::exists(c.pasta() + QStringLiteral("/nao")));
    }

    // A calendar in the style desktop programs write: time zones, date-times, a rule, folded lines, other
    // scripts, to-dos. Importing it again adds nothing.
    void importacalendariodesktop()
    {
        casa c(m_programa);
        const QString arquivo = QFINDTESTDATA("dados/area-de-trabalho.ics");
        QVERIFY(!arquivo.isEmpty());
        const resultado r = c.rodar({QStringLiteral("import"), arquivo});
        QVERIFY2(r.codigo == 0, qPrintable(mostrar(r)));
        QCOMPARE(QString::fromUtf8(r.saida), QStringLiteral("6 added, 0 already present, 2 skipped\n"
                                                            "  2 recurring: only the first occurrence was added\n"
                                                            "  1 skipped: a change to one occurrence of a recurring "
                                                            "item\n"
                                                            "  1 skipped: a to-do without a due date\n"));
        const QStringList esperado{
            // 02:30 in Berlin is 21:30 of the day before here.
            QStringLiteral("2026/04/09|Reunião com a equipe de Málaga — café ☕|Pauta:\r\n1. orçamento, prazos; "
                           "riscos\r\n2. próximos passos da mudança para o escritório novo"),
            // 01:30 UTC is 22:30 of the day before here.
            QStringLiteral("2026/05/01|Voo para Lisboa|"),
            // Weekly from 5 January, which is excluded.
            QStringLiteral("2026/01/12|Aula de piano|"),
            QStringLiteral("2026/08/15|Aniversário da Zoë|"),
            // A floating time keeps its own date.
            QStringLiteral("2026/06/20|Festa junina|"),
            QStringLiteral("2026/03/30|Declarar imposto de renda|Juntar recibos médicos"),
        };
        QCOMPARE(apoioteste::lembretesdoarquivo(c.banco()), esperado);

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
        QVERIFY(c.adicionar(QDate(2026, 6, 1), QStringLiteral("Depois")) > 0);
        QCOMPARE(c.rodar({QStringLiteral("export"), segundo}).codigo, 0);
        const resultado padrao = c.rodar({QStringLiteral("export")});
        QCOMPARE(padrao.codigo, 0);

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
        QCOMPARE(depois.mid(0, 2), antes);
        QVERIFY(!antes.contains(depois[2]));
        QCOMPARE(uids(padrao.saida), depois);
        const QString texto = QString::fromUtf8(lertudo(segundo));
        QVERIFY(texto.startsWith(QLatin1String("BEGIN:VCALENDAR\r\n")));
        QVERIFY(texto.contains(QLatin1String("DTSTART;VALUE=DATE:20260320\r\n")));
        QVERIFY(texto.contains(QStringLiteral("SUMMARY:Conta de luz\\, água\\; gás\r\n")));
        QVERIFY(texto.contains(QStringLiteral("DESCRIPTION:R$ 35\\,90\\nvence às 10h\r\n")));
        QVERIFY(texto.contains(QLatin1String("DTSTAMP:")));

        // The same reminders, and one of them retitled in the file: all already present.
        QByteArray alterado = lertudo(segundo);
        alterado.replace("SUMMARY:Depois", "SUMMARY:Depois (mudado)");
        QVERIFY(gravar(segundo, alterado));
        const QByteArray banco = lertudo(c.banco());
        const resultado r = c.rodar({QStringLiteral("import"), segundo});
        QVERIFY2(r.codigo == 0 && r.saida == "0 added, 3 already present, 0 skipped\n", qPrintable(mostrar(r)));
        QCOMPARE(lertudo(c.banco()), banco);

        // A removed reminder's key taken again by a new one does not inherit its UID.
        const QJsonArray linhas =
            QJsonDocument::fromJson(c.rodar({QStringLiteral("list"), QStringLiteral("--json")}).saida).array();
        const QString ultima = QString::number(linhas.last().toObject().value(QStringLiteral("key")).toInteger());
        QCOMPARE(c.rodar({QStringLiteral("remove"), ultima}).codigo, 0);
        QCOMPARE(QString::number(c.adicionar(QDate(2026, 6, 2), QStringLiteral("Outro"))), ultima);
        const QStringList terceiro = uids(c.rodar({QStringLiteral("export"), QStringLiteral("-")}).saida);
        QCOMPARE(terceiro.size(), 3);
        QCOMPARE(terceiro.mid(0, 2), antes);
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

        const QString ics = c.pasta() + QStringLiteral("/quopla.ics");
        QCOMPARE(c.rodar({QStringLiteral("export"), ics}).codigo, 0);
        const QString agenda = c.pasta() + QStringLiteral("/calcurse");
        QVERIFY(QDir().mkpath(agenda));
        const resultado importacao =
            c.executar(QStringLiteral("calcurse"),
                       {QStringLiteral("-D"), agenda, QStringLiteral("-q"), QStringLiteral("-i"), ics});
        QVERIFY2(importacao.codigo == 0, qPrintable(mostrar(importacao)));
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
        QVERIFY(c.adicionar(QDate(2026, 3, 20),
                            QStringLiteral("Conta\x01 de\x1b[31m luz\x07\x7f\tR$\u009b\nsegunda linha\r\u2028fim"),
                            QStringLiteral("um\x0b dois\nlinha\x0c três\x1b")) > 0);
        QVERIFY(c.adicionar(QDate(2026, 3, 21), QStringLiteral("Outro"), QStringLiteral("\x01\x02")) > 0);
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
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer's shadow memory takes more address space than any limit this test sets");
#endif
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
        for (int i = 0; i < 50; ++i)
            ics += QStringLiteral("BEGIN:VEVENT\r\nUID:%1@t\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:"
                                  "202604%2\r\nSUMMARY:evento %1\r\nEND:VEVENT\r\n")
                       .arg(i)
                       .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                       .toUtf8();
        ics += "END:VCALENDAR\r\n";

        // The engine refuses the 30th row: the 29 before it go too.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gatilho"));
            db.setDatabaseName(c.banco());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER recusar BEFORE INSERT ON lembrete WHEN "
                                          "new.titulo = 'evento 29' BEGIN SELECT RAISE(ABORT, 'recusado'); END")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("gatilho"));
        const QByteArray antes = lertudo(c.banco());
        const resultado falha = c.rodar({QStringLiteral("import"), QStringLiteral("-")}, ics);
        QVERIFY2(falha.codigo == 1 && falha.erro.contains("recusado") && falha.erro.contains("nothing was imported"),
                 qPrintable(mostrar(falha)));
        QCOMPARE(lertudo(c.banco()), antes);
        QCOMPARE(apoioteste::lembretesdoarquivo(c.banco()), QStringList{QStringLiteral("2026/03/20|existente|")});
    }

private:
    QTemporaryDir m_instalado;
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
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_terminal.moc"
