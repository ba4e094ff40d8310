// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's reading, in process: which runs are the window's, how a command's arguments are read from
// its description, and that every text of a command's usage comes from that one description.
#include "terminal/comandos.h"
#include "terminal/linhacomando.h"
#include "terminal/terminal.h"

#include <QTest>

namespace {

// A command with every kind of argument and option.
const linhacomando::comando& exemplo()
{
    static const linhacomando::comando c{
        QStringLiteral("exemplo"),
        {{QStringLiteral("KEY")}, {QStringLiteral("FILE|-"), true}},
        {{QStringLiteral("json"), QString(), QStringLiteral("JSON.")},
         {QStringLiteral("date"), QStringLiteral("DATE"), QStringLiteral("A date.")}},
        QStringLiteral("An example."),
        QStringLiteral("An example command."),
    };
    return c;
}

} // namespace

class tst_linhacomando : public QObject {
    Q_OBJECT

private slots:
    // Only the toolkit's own options, each with its value, open the window; anything else is the command line's.
    void paraajanela_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<bool>("janela");
        QTest::newRow("session restored at login") << QStringList{"-session", "10a1b2c3d4_1700000000"} << true;
        QTest::newRow("style") << QStringList{"-style", "Fusion"} << true;
        QTest::newRow("style=") << QStringList{"-style=Fusion"} << true;
        QTest::newRow("two dashes, as the toolkit reads them too") << QStringList{"--style", "Fusion"} << true;
        QTest::newRow("several") << QStringList{"-platform",   "offscreen",   "-reverse", "-qwindowgeometry",
                                                "640x480+0+0", "-stylesheet", "a.qss",    "-widgetcount"}
                                 << true;
        QTest::newRow("X11's own") << QStringList{"-display", ":1", "-name", "q", "-title", "t", "-sync", "-nograb"}
                                   << true;
        QTest::newRow("debugger") << QStringList{"-qmljsdebugger=port:1234,block"} << true;
        QTest::newRow("value that looks like an option") << QStringList{"-qwindowtitle", "-x"} << true;
        QTest::newRow("a value missing") << QStringList{"-session"} << false;
        QTest::newRow("a value missing after others") << QStringList{"-reverse", "-style"} << false;
        QTest::newRow("a command") << QStringList{"list"} << false;
        QTest::newRow("a window option and a command") << QStringList{"-style", "Fusion", "list"} << false;
        QTest::newRow("a command and a window option") << QStringList{"list", "-style", "Fusion"} << false;
        QTest::newRow("help") << QStringList{"--help"} << false;
        QTest::newRow("version") << QStringList{"-v"} << false;
        QTest::newRow("a prefix of an option") << QStringList{"-sty", "Fusion"} << false;
        QTest::newRow("style= without a name") << QStringList{"-style="} << false;
        QTest::newRow("standard input") << QStringList{"-"} << false;
    }

    void paraajanela()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(bool, janela);
        QCOMPARE(terminal::paraajanela(QStringList{QStringLiteral("quopla")} + argumentos), janela);
    }

    void ler_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("codigo"); // -1: read, go on
        QTest::addColumn<QStringList>("posicionais");
        QTest::addColumn<QString>("data"); // the value of --date; null when not given
        QTest::addColumn<bool>("json");
        QTest::newRow("the least") << QStringList{"1"} << -1 << QStringList{"1"} << QString() << false;
        QTest::newRow("options after") << QStringList{"1", "f", "--json", "--date", "2026-01-01"} << -1
                                       << QStringList{"1", "f"} << "2026-01-01" << true;
        QTest::newRow("options before and between") << QStringList{"--date=2026-01-01", "1", "--json", "f"} << -1
                                                    << QStringList{"1", "f"} << "2026-01-01" << true;
        QTest::newRow("an empty value") << QStringList{"1", "--date="} << -1 << QStringList{"1"} << "" << false;
        QTest::newRow("a value that starts with a dash")
            << QStringList{"1", "--date", "-3"} << -1 << QStringList{"1"} << "-3" << false;
        QTest::newRow("lone dash") << QStringList{"1", "-"} << -1 << QStringList{"1", "-"} << QString() << false;
        QTest::newRow("after --, options are arguments")
            << QStringList{"--", "--json", "-x"} << -1 << QStringList{"--json", "-x"} << QString() << false;
        QTest::newRow("help") << QStringList{"--help"} << 0 << QStringList() << QString() << false;
        QTest::newRow("help wins over a mistake")
            << QStringList{"--csv", "-h"} << 0 << QStringList() << QString() << false;
        QTest::newRow("help after -- is an argument")
            << QStringList{"--", "--help"} << -1 << QStringList{"--help"} << QString() << false;
        QTest::newRow("missing argument") << QStringList{"--json"} << 2 << QStringList() << QString() << true;
        QTest::newRow("unexpected argument") << QStringList{"1", "f", "g"} << 2 << QStringList() << QString() << false;
        QTest::newRow("unknown option") << QStringList{"1", "--csv"} << 2 << QStringList() << QString() << false;
        QTest::newRow("letter case counts") << QStringList{"1", "--JSON"} << 2 << QStringList() << QString() << false;
        QTest::newRow("single-dash long option")
            << QStringList{"1", "-json"} << 2 << QStringList() << QString() << false;
        QTest::newRow("missing value") << QStringList{"1", "--date"} << 2 << QStringList() << QString() << false;
        QTest::newRow("value for a flag") << QStringList{"1", "--json=yes"} << 2 << QStringList() << QString() << false;
        QTest::newRow("repeated option") << QStringList{"1", "--json", "--json"} << 2 << QStringList() << QString()
                                         << false;
    }

    void ler()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, codigo);
        QFETCH(QStringList, posicionais);
        QFETCH(QString, data);
        QFETCH(bool, json);
        linhacomando::leitura l;
        QCOMPARE(l.ler(exemplo(), QStringList{QStringLiteral("quopla"), QStringLiteral("exemplo")} + argumentos),
                 codigo);
        if (codigo >= 0)
            return;
        QCOMPARE(l.posicionais(), posicionais);
        QCOMPARE(l.tem(QStringLiteral("date")), !data.isNull());
        QCOMPARE(l.valor(QStringLiteral("date")), data.isNull() ? QString() : data);
        QCOMPARE(l.tem(QStringLiteral("json")), json);
    }

    // The general help shows each command by the usage line of its own help.
    void usoigual()
    {
        const QString geral = comandos::ajudageral();
        QVERIFY(!comandos::todos().isEmpty());
        for (const linhacomando::comando& c : comandos::todos()) {
            QVERIFY2(c.ajuda().startsWith(QStringLiteral("Usage: ") + c.uso() + QLatin1Char('\n')),
                     qPrintable(c.ajuda()));
            QVERIFY2(geral.contains(QStringLiteral("\n  ") + c.uso().mid(int(qstrlen("quopla "))) + QLatin1Char('\n')),
                     qPrintable(c.nome));
            QCOMPARE(comandos::de(c.nome), &c);
        }
    }

    void exemplouso()
    {
        QCOMPARE(exemplo().uso(), QStringLiteral("quopla exemplo KEY [FILE|-] [--json] [--date DATE]"));
    }
};

QTEST_GUILESS_MAIN(tst_linhacomando)
#include "tst_linhacomando.moc"
