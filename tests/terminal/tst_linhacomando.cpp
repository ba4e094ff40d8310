// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's reading, in process: which runs are the window's, how a command's arguments are read from
// its description, and that every text of a command's usage comes from that one description.
#include "apoio/ambientenucleo.h"
#include "terminal/comandos.h"
#include "terminal/linhacomando.h"
#include "terminal/terminal.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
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

    void legivel_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("quebras");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("plain") << QStringLiteral("Café ☕ \\ 50%") << false << QStringLiteral("Café ☕ \\ 50%");
        QTest::newRow("tab stays") << QStringLiteral("a\tb") << false << QStringLiteral("a\tb");
        QTest::newRow("line breaks") << QStringLiteral("a\r\nb") << false << QStringLiteral("a\\r\\nb");
        QTest::newRow("line breaks kept") << QStringLiteral("a\r\nb") << true << QStringLiteral("a\r\nb");
        QTest::newRow("escape sequence") << QStringLiteral("\x1b[2J\x1b]0;t\x07") << true
                                         << QStringLiteral("\\x1b[2J\\x1b]0;t\\x07");
        QTest::newRow("nul and DEL") << QString(QStringLiteral("a\x7f") + QChar(0)) << false
                                     << QStringLiteral("a\\x7f\\x00");
        QTest::newRow("C1 controls") << QStringLiteral("\u0085\u009b\u00a0") << false
                                     << QStringLiteral("\\u0085\\u009b\u00a0");
    }

    void legivel()
    {
        QFETCH(QString, texto);
        QFETCH(bool, quebras);
        QFETCH(QString, mostrado);
        QCOMPARE(terminal::legivel(texto, quebras), mostrado);
        // The table's fast path decides on the file's bytes what legivel would change.
        const QByteArray utf8 = texto.toUtf8();
        QCOMPARE(terminal::temcontrole(utf8.constData(), utf8.size()), terminal::legivel(texto) != texto);
    }

    // Without a display the window is not tried (the toolkit would abort); an explicit platform or display is
    // trusted.
    void temtela_data()
    {
        QTest::addColumn<QStringList>("variaveis"); // NAME=value
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<bool>("tela");
        QTest::newRow("none") << QStringList() << QStringList() << false;
        QTest::newRow("empty DISPLAY") << QStringList{"DISPLAY="} << QStringList() << false;
        QTest::newRow("X11") << QStringList{"DISPLAY=:0"} << QStringList() << true;
        QTest::newRow("Wayland") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << QStringList() << true;
        QTest::newRow("a platform") << QStringList{"QT_QPA_PLATFORM=offscreen"} << QStringList() << true;
        QTest::newRow("-platform") << QStringList() << QStringList{"-platform", "offscreen"} << true;
        QTest::newRow("--display") << QStringList() << QStringList{"--display", ":1"} << true;
        QTest::newRow("a style only") << QStringList() << QStringList{"-style", "Fusion"} << false;
    }

    void temtela()
    {
        QFETCH(QStringList, variaveis);
        QFETCH(QStringList, argumentos);
        QFETCH(bool, tela);
        const char* nomes[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        QList<QByteArray> antes;
        for (const char* n : nomes) {
            antes.append(qgetenv(n));
            qunsetenv(n);
        }
        for (const QString& v : variaveis)
            qputenv(v.section(QLatin1Char('='), 0, 0).toLatin1().constData(), v.section(QLatin1Char('='), 1).toUtf8());
        const bool visto = terminal::temtela(QStringList{QStringLiteral("quopla")} + argumentos);
        for (int i = 0; i < 3; ++i)
            if (antes[i].isNull())
                qunsetenv(nomes[i]);
            else
                qputenv(nomes[i], antes[i]);
        QCOMPARE(visto, tela);
    }

    // Bash's completion, sourced into a bash and asked as bash asks it: the words on the line and the one under
    // the cursor.
    void completarbash_data()
    {
        QTest::addColumn<QStringList>("palavras"); // the last one is under the cursor
        QTest::addColumn<QStringList>("respostas");
        QTest::newRow("commands") << QStringList{"quopla", ""}
                                  << QStringList{"list",   "search", "add",  "edit",  "remove", "export",
                                                 "import", "notify", "sync", "where", "help"};
        QTest::newRow("sync's actions") << QStringList{"quopla", "sync", ""}
                                        << QStringList{"setup", "status", "forget"};
        QTest::newRow("a command begun") << QStringList{"quopla", "ex"} << QStringList{"export"};
        QTest::newRow("after --file") << QStringList{"quopla", "--file", "x.mdb", "re"} << QStringList{"remove"};
        QTest::newRow("options") << QStringList{"quopla", "-"} << QStringList{"--file", "--help", "--version"};
        QTest::newRow("views") << QStringList{"quopla", "list", "t"} << QStringList{"todos", "today", "tomorrow"};
        QTest::newRow("only one view") << QStringList{"quopla", "list", "hoje", ""} << QStringList();
        QTest::newRow("list's options") << QStringList{"quopla", "list", "--"}
                                        << QStringList{"--json", "--from", "--to", "--days", "--help", "--file"};
        QTest::newRow("edit's options") << QStringList{"quopla", "edit", "3", "--d"}
                                        << QStringList{"--date", "--description"};
        QTest::newRow("a value is not completed") << QStringList{"quopla", "edit", "3", "--date", ""} << QStringList();
        QTest::newRow("on or off") << QStringList{"quopla", "notify", "--autostart", ""} << QStringList{"on", "off"};
        QTest::newRow("files to import") << QStringList{"quopla", "import", "ca"}
                                         << QStringList{"calendario.ics", "casa com espaço.ics"};
        QTest::newRow("files to export, after --file") << QStringList{"quopla", "--file", "outro.mdb", "export", "ca"}
                                                       << QStringList{"calendario.ics", "casa com espaço.ics"};
        QTest::newRow("the file of --file")
            << QStringList{"quopla", "list", "--file", "out"} << QStringList{"outro.mdb"};
        QTest::newRow("export takes one file") << QStringList{"quopla", "export", "a.ics", "ca"} << QStringList();
        QTest::newRow("help's commands") << QStringList{"quopla", "help", "w"} << QStringList{"where"};
    }

    void completarbash()
    {
        QFETCH(QStringList, palavras);
        QFETCH(QStringList, respostas);
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        for (const char* nome : {"calendario.ics", "casa com espaço.ics", "outro.mdb"}) {
            QFile f(pasta.path() + QLatin1Char('/') + QString::fromUtf8(nome));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QString linha;
        for (const QString& p : palavras)
            linha += QStringLiteral(" '") + p + QLatin1Char('\'');
        const QString script = QStringLiteral("source \"$1\"; COMP_WORDS=(%1); COMP_CWORD=%2; _quopla; "
                                              "printf '%s\\n' \"${COMPREPLY[@]}\"")
                                   .arg(linha)
                                   .arg(palavras.size() - 1);
        QProcess bash;
        bash.setWorkingDirectory(pasta.path());
        bash.start(QStringLiteral("bash"),
                   {QStringLiteral("--noprofile"), QStringLiteral("--norc"), QStringLiteral("-c"), script,
                    QStringLiteral("bash"), apoioteste::caminho("QUOPLA_COMPLETAR_BASH")});
        QVERIFY(bash.waitForFinished(30000));
        QVERIFY2(bash.exitCode() == 0, bash.readAllStandardError().constData());
        QStringList dadas = QString::fromUtf8(bash.readAllStandardOutput()).split(QLatin1Char('\n'));
        dadas.removeAll(QString());
        // Files come in the folder's order; bash sorts what it shows.
        if (palavras.contains(QStringLiteral("--file")) || palavras.contains(QStringLiteral("import"))) {
            dadas.sort();
            respostas.sort();
        }
        QCOMPARE(dadas, respostas);
    }

    // The other shells' completion at least reads as their shell's code.
    void completaroutras_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("zsh") << "zsh" << QStringList{"-n"} << apoioteste::caminho("QUOPLA_COMPLETAR_ZSH");
        QTest::newRow("fish") << "fish" << QStringList{"--no-execute"} << apoioteste::caminho("QUOPLA_COMPLETAR_FISH");
    }

    void completaroutras()
    {
        QFETCH(QString, shell);
        QFETCH(QStringList, argumentos);
        QFETCH(QString, arquivo);
        if (QStandardPaths::findExecutable(shell).isEmpty())
            QSKIP("the shell is not installed (scripts/instalar-dependencias --testes installs it)");
        QProcess p;
        p.start(shell, argumentos << arquivo);
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
        if (shell != QLatin1String("fish"))
            return;
        // fish also answers as it would on a line being typed.
        QTemporaryDir casa;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("HOME"), casa.path());
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.path());
        ambiente.insert(QStringLiteral("XDG_DATA_HOME"), casa.path());
        p.setProcessEnvironment(ambiente);
        p.start(shell, {QStringLiteral("--no-config"), QStringLiteral("-c"),
                        QStringLiteral("source $argv[1]; complete -C 'quopla notify --autostart '"), arquivo});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2);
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
