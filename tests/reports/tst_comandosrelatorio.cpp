// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "reports/c_relatorios.h"
#include "reports/comandosrelatorio.h"
#include "reports/tabelamemoria.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTextDocument>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Compared as a whole with the box text, so a change of wording in the program has to be repeated
// here.
const QString perguntavisualizar =
    QStringLiteral("The data had been safe successfully for archive, desire to open the archive now?");
// The filter strings as the dialog receives them; they also show which of the two formats a
// command asked for.
const QString dialogotxt = QStringLiteral("To save report in TXT|Files of text (*.txt)|*.txt|");
const QString dialogohtml = QStringLiteral("To save reports in HTML|Files HTML (*.html)|*.html|");

QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Each line gets CR LF, the last one too, so an empty string in the list becomes a blank line and
// the expected file ends with a line break.
QByteArray juntar(const QStringList& linhas)
{
    QByteArray b;
    for (const QString& l : linhas)
        b += l.toUtf8() + "\r\n";
    return b;
}

// The marker returned when the file cannot be opened keeps a missing file distinct from an empty
// one in a failed comparison.
QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Opening with WriteOnly empties a file that already exists. A short write counts as failure, so a
// test does not go on with a half-made fixture.
bool gravar(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

// The pinned moment (2026-03-15 10:30) in the test locale's long forms.
const QString datalonga = QStringLiteral("Sunday, March 15, 2026");
// A function because the default locale is read at the call; a namespace constant would be
// formatted before main runs.
QString horalonga()
{
    return QLocale().toString(QTime(10, 30), QLocale::LongFormat);
}

// The leading empty string is the blank line that parts the body from the closing text, whether
// the body is a table or ends at the rule.
QStringList fechamentotexto()
{
    return {QString(),          "Date of creation: " + datalonga + " to " + horalonga(),
            QString(),          "System of Quopla - www.quopla.example",
            QString(),          "All rights reserved (c) Quopla",
            "Quopla developers"};
}

// The same lines close the report with and without a table, so both HTML rows of documento_data
// append them.
QStringList fechamentohtml()
{
    return {"<br><center>",
            "Created " + datalonga + " to " + horalonga() + "<br>",
            "<br>",
            "<b>System of Quopla</b> - <a href='https://www.quopla.example/'>www.quopla.example</a>",
            "<br><br>",
            "All rights reserved (c) Quopla<br>Quopla developers",
            "</center></font></p>"};
}

QStringList aberturahtml(const QString& estatus)
{
    return {"<html>", "<head>", "<title>Report of reminders in HTML</title>",
            "<center><b>Report of reminders in HTML</b><br>" + estatus + "</center>", "<br>"};
}

// Leaves a file-size limit in place for its lifetime, so that writes past it fail as on a full disk.
class limitearquivo {
public:
    // The limit holds for the whole process, so an object of this class should live just around
    // the writes that are meant to fail.
    explicit limitearquivo(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_antes);
        // Past the limit the system sends SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write return an error that the program can handle.
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit novo = m_antes;
        // Lowering the soft limit alone leaves the hard one as it was, so the destructor may raise
        // the soft limit again without privileges.
        novo.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &novo) == 0;
    }
    ~limitearquivo()
    {
        // The limit goes back before the signal handler, so there is no moment with the low limit
        // in force and the default, fatal action restored.
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_sinal);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_antes{};
    void (*m_sinal)(int) = nullptr;
    // Stays false unless setrlimit succeeds; a test has to check it, or a save that went through
    // would be blamed on the program.
    bool m_ok = false;
};

} // namespace

class tst_comandosrelatorio : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void barradestruida();

    void cancelar_data();
    void cancelar();
    void documento_data();
    void documento();
    void abrirdepois();
    void barradurante();
    void substituiexistente();
    void falha_data();
    void falha();
    void nolugar_data();
    void nolugar();
    void doissalvamentos();
    void extensao_data();
    void extensao();
    void pastainicial();
    void abrirsemprograma();
    void navegador();

private:
    bool acionar(const char* acao);
    bool abrir(const QList<QPair<QString, QString>>& lembretes);

    std::unique_ptr<ambienteteste> m_amb;
    // Not deleted here: the pointer comes from m_amb->abrirprincipal() and is cleared before m_amb
    // is destroyed.
    frmprincipal* m_principal = nullptr;
};

void tst_comandosrelatorio::init()
{
    m_amb.reset();
    m_amb = std::make_unique<ambienteteste>();
}

void tst_comandosrelatorio::cleanup()
{
    const int semresposta = m_amb->semresposta;
    const bool fechadas = m_amb->fecharjanelas();
    m_principal = nullptr;
    m_amb.reset();
    QCOMPARE(semresposta, 0);
    QVERIFY(fechadas);
}

// Returns false when no window is open or no action has that object name, so a renamed action
// fails the test instead of passing unnoticed.
bool tst_comandosrelatorio::acionar(const char* acao)
{
    auto* a = m_principal ? m_principal->findChild<QAction*>(QLatin1String(acao)) : nullptr;
    if (!a)
        return false;
    // The signal is emitted inside this call, so directly connected slots have finished when it
    // returns and the caller can check the outcome straight away.
    a->trigger();
    return true;
}

bool tst_comandosrelatorio::abrir(const QList<QPair<QString, QString>>& lembretes)
{
    // The reminders go in before the window is opened. An empty list adds nothing and just opens
    // the window; a failed insertion stops before any window is made.
    for (const auto& [data, titulo] : lembretes)
        if (!m_amb->inserir(data, titulo))
            return false;
    m_principal = m_amb->abrirprincipal();
    return m_principal != nullptr;
}

void tst_comandosrelatorio::cancelar_data()
{
    QTest::addColumn<QByteArray>("acao");
    QTest::addColumn<QString>("dialogo");
    QTest::newRow("txt") << QByteArray("mnusalvatxt") << dialogotxt;
    QTest::newRow("html") << QByteArray("pophtml") << dialogohtml;
}

void tst_comandosrelatorio::cancelar()
{
    QFETCH(QByteArray, acao);
    QFETCH(QString, dialogo);
    QVERIFY(abrir({{"2026/03/20", "Dentist"}}));
    const QStringList antes = QDir(m_amb->pasta()).entryList(QDir::Files);
    // The bar as the list's load left it: no export starts, so nothing sets it.
    const QProgressBar* barra = m_principal->barraprogresso();
    const QList<int> estadobarra{barra->minimum(), barra->maximum(), barra->value()};

    QVERIFY(acionar(acao.constData()));

    QCOMPARE(m_amb->dialogos, QStringList{dialogo});
    QCOMPARE((QList<int>{barra->minimum(), barra->maximum(), barra->value()}), estadobarra);
    QCOMPARE(QDir(m_amb->pasta()).entryList(QDir::Files), antes);
    QVERIFY(m_amb->caixas.isEmpty());
    QVERIFY(!m_principal->barraprogresso()->isVisible());
}

void tst_comandosrelatorio::documento_data()
{
    QTest::addColumn<QByteArray>("acao");
    QTest::addColumn<bool>("sohoje");
    QTest::addColumn<QByteArray>("esperado");

    // Reminders are inserted as year/month/day, but reports show day/month/year: 2026/03/20
    // becomes 20/03/2026.
    const QString hoje = QStringLiteral("Info: Showing only reminders of today 15/03/2026");
    const QString todos = QStringLiteral("Info: Showing to all the reminders");
    const QString traco(114, QLatin1Char('_'));

    // With nothing to show there are no column headings either: the rule is followed directly by
    // the closing lines.
    QTest::newRow("txt, vista vazia") << QByteArray("mnusalvatxt") << true
                                      << juntar(QStringList{"System of Quopla", hoje, traco} + fechamentotexto());

    // Columns are as wide as their longest text, 10, 23 and 14 characters, each followed by two
    // spaces. "Dentist" has 7 characters and gets 16 spaces, "Buy <milk> & bread" has 18 and gets
    // 5. The days count from the pinned 15 March, so the 20th gives 5.
    QTest::newRow("txt, dois lembretes")
        << QByteArray("poptxt") << false
        << juntar(QStringList{"System of Quopla", todos, traco,
                              "Date" + sp(6) + sp(2) + "Heading of the reminder" + sp(2) + "Remaining days" + sp(2),
                              QString(10, '*') + sp(2) + QString(23, '*') + sp(2) + QString(14, '*') + sp(2),
                              "20/03/2026" + sp(2) + "Dentist" + sp(16) + sp(2) + "5 Days" + sp(8) + sp(2),
                              "15/03/2026" + sp(2) + "Buy <milk> & bread" + sp(5) + sp(2) + "0 Days" + sp(8) + sp(2)} +
                  fechamentotexto());

    // The HTML report starts with the UTF-8 byte order mark, which the text report does not have.
    QTest::newRow("html, vista vazia") << QByteArray("mnusalvahtml") << true
                                       << "\xEF\xBB\xBF" + juntar(aberturahtml(hoje) + fechamentohtml());

    const QString th = QStringLiteral("<TH nowrap bgcolor='#FFFFCC'>");
    // Markup characters in a title must come out as entities, so <milk> is expected as
    // &lt;milk&gt;. The empty string after the table tag is a blank line that belongs to the
    // expected bytes.
    QTest::newRow("html, dois lembretes")
        << QByteArray("pophtml") << false
        << "\xEF\xBB\xBF" +
               juntar(aberturahtml(todos) +
                      QStringList{"<table border='2' align='center'>", "", "<tr>", th + "Date</th>",
                                  th + "Heading of the reminder</th>", th + "Remaining days</th>", "</tr>", "<tr>",
                                  "<td nowrap>20/03/2026&nbsp;</td>", "<td nowrap>Dentist&nbsp;</td>",
                                  "<td nowrap>5 Days&nbsp;</td>", "</tr>", "<tr>", "<td nowrap>15/03/2026&nbsp;</td>",
                                  "<td nowrap>Buy &lt;milk&gt; &amp; bread&nbsp;</td>", "<td nowrap>0 Days&nbsp;</td>",
                                  "</tr>", "</table>"} +
                      fechamentohtml());
}

void tst_comandosrelatorio::documento()
{
    QFETCH(QByteArray, acao);
    QFETCH(bool, sohoje);
    QFETCH(QByteArray, esperado);

    // The today view of a day with nothing due shows an empty list.
    QVERIFY(abrir(
        sohoje ? QList<QPair<QString, QString>>{{"2026/03/16", "Tomorrow"}}
               : QList<QPair<QString, QString>>{{"2026/03/20", "Dentist"}, {"2026/03/15", "Buy <milk> & bread"}}));
    if (sohoje)
        QVERIFY(acionar("mnuhoje"));
    const QString caminho = m_amb->pasta() + QStringLiteral("/relatorio.out");
    m_amb->arquivos << caminho;
    m_amb->respostas << mensagem::Resposta::Nao;

    QVERIFY(acionar(acao.constData()));

    QCOMPARE(ler(caminho), esperado);
    QCOMPARE(m_amb->caixas.size(), 1);
    const mensagem::Caixa& c = m_amb->caixas.first();
    QCOMPARE(c.icone, mensagem::Icone::Pergunta);
    QCOMPARE(c.titulo, QStringLiteral("Visualizar"));
    QCOMPARE(c.texto, perguntavisualizar);
    QVERIFY(c.simnao);
    QVERIFY(m_amb->abertos.isEmpty());
    // The export drove the main window's bar over its rows: to the end, or not at all for an empty view.
    QCOMPARE(m_principal->barraprogresso()->value(), sohoje ? 0 : 100);
    QVERIFY(!m_principal->barraprogresso()->isVisible());
}

void tst_comandosrelatorio::abrirdepois()
{
    QVERIFY(abrir({{"2026/03/20", "Dentist"}}));
    const QString caminho = m_amb->pasta() + QStringLiteral("/lista.html");
    m_amb->arquivos << caminho;
    m_amb->respostas << mensagem::Resposta::Sim;

    QVERIFY(acionar("mnusalvahtml"));

    QCOMPARE(m_amb->abertos, QList<QUrl>{QUrl::fromLocalFile(caminho)});
    QVERIFY(!m_principal->barraprogresso()->isVisible());
}

// The question appears while the save command is still running, so its handler is the place to
// look at the bar before it is hidden again.
void tst_comandosrelatorio::barradurante()
{
    QVERIFY(abrir({{"2026/03/20", "Dentist"}, {"2026/03/21", "Car"}}));
    QProgressBar* barra = m_principal->barraprogresso();
    QList<int> valores;
    // The signal comes when the value changes, not when the same value is set again, so the list
    // holds the steps and no repeats.
    connect(barra, &QProgressBar::valueChanged, this, [&](int v) { valores.append(v); });
    // These starting values would fail the checks below if the handler were never called.
    bool visivel = false;
    int maximo = -1;
    // This handler takes the place of the usual one, so it has to record the box itself and return
    // the answer directly instead of through respostas.
    mensagem::substituir([&](const mensagem::Caixa& c) {
        m_amb->caixas.append(c);
        visivel = barra->isVisible();
        maximo = barra->maximum();
        return mensagem::Resposta::Nao;
    });
    m_amb->arquivos << m_amb->pasta() + QStringLiteral("/r.txt");

    QVERIFY(acionar("mnusalvatxt"));

    QCOMPARE(m_amb->caixas.size(), 1);
    QVERIFY(visivel);
    QCOMPARE(maximo, 100);
    QVERIFY(valores.size() >= 2);
    // Two reminders on a scale of 100 give 50 after the first and 100 after the second. Looking at
    // the last two values allows for changes before the rows begin.
    QCOMPARE(valores.mid(valores.size() - 2), (QList<int>{50, 100}));
    QVERIFY(!barra->isVisible());
}

void tst_comandosrelatorio::substituiexistente()
{
    QVERIFY(abrir({{"2026/03/20", "Dentist"}}));
    const QString caminho = m_amb->pasta() + QStringLiteral("/velho.txt");
    // Longer than the new report, so any part of the old content left after the new end would show
    // up as '#', a character the report does not contain.
    QVERIFY(gravar(caminho, QByteArray(5000, '#')));
    m_amb->arquivos << caminho;
    m_amb->respostas << mensagem::Resposta::Nao;

    QVERIFY(acionar("mnusalvatxt"));

    const QByteArray novo = ler(caminho);
    QVERIFY(novo.startsWith("System of Quopla\r\n"));
    QVERIFY(!novo.contains('#'));
    QCOMPARE(m_amb->caixas.size(), 1);
    QCOMPARE(m_amb->caixas.first().titulo, QStringLiteral("Visualizar"));
}

void tst_comandosrelatorio::falha_data()
{
    // Three causes of failure: a folder that does not exist, a name that belongs to a folder, and
    // a write that breaks off midway. The last starts with an existing file, to show that a failed
    // save leaves it alone.
    QTest::addColumn<QByteArray>("acao");
    QTest::addColumn<QString>("nome"); // under the test folder
    QTest::addColumn<bool>("cheio");

    QTest::newRow("pasta inexistente, txt") << QByteArray("mnusalvatxt") << "nao/existe/r.txt" << false;
    QTest::newRow("pasta inexistente, html") << QByteArray("mnusalvahtml") << "nao/existe/r.html" << false;
    // The expected message names umapasta itself, so the name of an existing folder is not to be
    // extended with .txt.
    QTest::newRow("pasta como nome") << QByteArray("mnusalvatxt") << "umapasta" << false;
    QTest::newRow("disco cheio, txt") << QByteArray("mnusalvatxt") << "existente.txt" << true;
    QTest::newRow("disco cheio, html") << QByteArray("mnusalvahtml") << "existente.html" << true;
}

void tst_comandosrelatorio::falha()
{
    QFETCH(QByteArray, acao);
    QFETCH(QString, nome);
    QFETCH(bool, cheio);

    QVERIFY(abrir({{"2026/03/20", "Dentist"}, {"2026/03/21", "Car"}}));
    const QString pastasaida = m_amb->pasta() + QStringLiteral("/saida");
    // mkpath creates saida as well. The subfolder is made for all rows, so it belongs to the
    // listing taken before the save.
    QVERIFY(QDir().mkpath(pastasaida + QStringLiteral("/umapasta")));
    const QString caminho = pastasaida + QLatin1Char('/') + nome;
    const QByteArray antigo("an older file that must survive\n");
    if (cheio)
        QVERIFY(gravar(caminho, antigo));
    // Taken after the fixtures are in place, so a partial or temporary file left by the failed
    // save would appear as a difference.
    const QStringList antes = QDir(pastasaida).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    m_amb->arquivos << caminho;

    {
        // The inner block lifts the limit before the results are checked, and the destructor also
        // runs when a QVERIFY inside it returns early.
        std::unique_ptr<limitearquivo> limite;
        // In the text report the first three lines take 18 + 36 + 116 = 170 bytes with their line
        // breaks; the 55-byte heading line then crosses 200.
        if (cheio) {
            // Room for the opening lines only: the table and the closing lines cannot be written.
            limite = std::make_unique<limitearquivo>(200);
            QVERIFY(limite->ok());
        }
        QVERIFY(acionar(acao.constData()));
    }

    QCOMPARE(m_amb->caixas.size(), 1);
    const mensagem::Caixa& c = m_amb->caixas.first();
    QCOMPARE(c.icone, mensagem::Icone::Critico);
    QCOMPARE(c.titulo, QStringLiteral("Erro"));
    QVERIFY(!c.simnao);
    const QString inicio =
        QStringLiteral("The report could not be saved in the file ") + caminho + QStringLiteral(": ");
    // The reason after the colon depends on the cause and the system, so it is enough that some
    // text follows.
    QVERIFY2(c.texto.startsWith(inicio) && c.texto.size() > inicio.size(), qPrintable(c.texto));
    QVERIFY(m_amb->abertos.isEmpty());
    QVERIFY(!m_principal->barraprogresso()->isVisible());

    // Nothing is left behind, and what was there is untouched.
    QCOMPARE(QDir(pastasaida).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
    // The listing compares names alone and would not notice a folder replaced by a file of the
    // same name.
    QVERIFY(QFileInfo(pastasaida + QStringLiteral("/umapasta")).isDir());
    if (cheio)
        QCOMPARE(ler(caminho), antigo);
    else
        QVERIFY(!QFileInfo(caminho).isFile());
}

void tst_comandosrelatorio::nolugar_data()
{
    QTest::addColumn<bool>("fifo"); // a named pipe; otherwise a device node made like /dev/full
    QTest::newRow("a named pipe") << true;
    QTest::newRow("a full character device") << false;
}

// A named pipe or a device chosen as the report's file is written as it is and stays what it was; a full device
// gives the system's reason.
void tst_comandosrelatorio::nolugar()
{
    QFETCH(bool, fifo);
    QVERIFY(abrir({{"2026/03/20", "Dentist"}}));
    const QString caminho = m_amb->pasta() + QStringLiteral("/saida.txt");
    const QByteArray local = QFile::encodeName(caminho);
    int leitura = -1;
    if (fifo) {
        QVERIFY(::mkfifo(local.constData(), 0600) == 0);
        // Opened first, so the save does not wait for a reader; the short report waits in the pipe.
        leitura = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(leitura >= 0);
        m_amb->respostas << mensagem::Resposta::Nao;
    } else if (::mknod(local.constData(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
        if (errno == EPERM)
            QSKIP("making a device node needs root");
        QFAIL(std::strerror(errno));
    }
    m_amb->arquivos << caminho;

    QVERIFY(acionar("mnusalvatxt"));

    QByteArray lido;
    if (leitura >= 0) {
        char bloco[4096];
        for (ssize_t n = 0; (n = ::read(leitura, bloco, sizeof bloco)) > 0;)
            lido.append(bloco, n);
        ::close(leitura);
    }
    struct stat depois {};
    QVERIFY(::lstat(local.constData(), &depois) == 0);
    QCOMPARE(depois.st_mode & S_IFMT, fifo ? S_IFIFO : S_IFCHR);
    QCOMPARE(m_amb->caixas.size(), 1);
    if (fifo) {
        QCOMPARE(m_amb->caixas.first().titulo, QStringLiteral("Visualizar"));
        QVERIFY2(lido.startsWith("System of Quopla\r\n") && lido.contains("Dentist"), lido.constData());
    } else {
        QCOMPARE(m_amb->caixas.first().texto, QStringLiteral("The report could not be saved in the file ") + caminho +
                                                  QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ENOSPC)));
    }
}

void tst_comandosrelatorio::doissalvamentos()
{
    QVERIFY(abrir({{"2026/03/20", "Dentist"}}));
    m_amb->arquivos << m_amb->pasta() + QStringLiteral("/a.txt") << m_amb->pasta() + QStringLiteral("/b.html");
    m_amb->respostas << mensagem::Resposta::Nao << mensagem::Resposta::Nao;

    QVERIFY(acionar("mnusalvatxt"));
    QVERIFY(acionar("mnusalvahtml"));

    QCOMPARE(m_amb->dialogos, (QStringList{dialogotxt, dialogohtml}));
    QVERIFY(QFileInfo(m_amb->pasta() + QStringLiteral("/a.txt")).isFile());
    QVERIFY(QFileInfo(m_amb->pasta() + QStringLiteral("/b.html")).isFile());
    QCOMPARE(m_amb->caixas.size(), 2);
}

// Each row pairs the name typed in the dialog with the name expected on disk.
void tst_comandosrelatorio::extensao_data()
{
    QTest::addColumn<QByteArray>("acao");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("gravado");

    QTest::newRow("txt sem extensao") << QByteArray("mnusalvatxt") << "report"
                                      << "report.txt";
    QTest::newRow("html sem extensao") << QByteArray("pophtml") << "report"
                                       << "report.html";
    // The final dot is not doubled: "report." becomes "report.txt", not "report..txt".
    QTest::newRow("ponto final") << QByteArray("mnusalvatxt") << "report."
                                 << "report.txt";
    QTest::newRow("com a extensao") << QByteArray("mnusalvatxt") << "report.txt"
                                    << "report.txt";
    // An extension that is already there stays, even though it is not the filter's own.
    QTest::newRow("com outra extensao") << QByteArray("mnusalvahtml") << "report.htm"
                                        << "report.htm";
    // The dot in the folder name must not be taken for an extension, so the search has to be
    // confined to the last part of the path.
    QTest::newRow("pasta com ponto") << QByteArray("mnusalvatxt") << "v1.2/report"
                                     << "v1.2/report.txt";
}

// A name typed without an extension takes the chosen filter's; the question and the shell get that name.
void tst_comandosrelatorio::extensao()
{
    QFETCH(QByteArray, acao);
    QFETCH(QString, digitado);
    QFETCH(QString, gravado);

    QVERIFY(abrir({{"2026/03/20", "Dentist"}}));
    // The folder has to exist beforehand, as a save into a missing folder is expected to fail.
    QVERIFY(QDir(m_amb->pasta()).mkpath(QStringLiteral("v1.2")));
    m_amb->arquivos << m_amb->pasta() + QLatin1Char('/') + digitado;
    m_amb->respostas << mensagem::Resposta::Sim;

    QVERIFY(acionar(acao.constData()));

    const QString caminho = m_amb->pasta() + QLatin1Char('/') + gravado;
    // If the file is absent, ler returns its marker, which lacks the title, so this also proves
    // that the file was written under the expected name.
    QVERIFY2(ler(caminho).contains("Dentist"), qPrintable(caminho));
    // No file may be left under the name as typed; a folder of that name would be no fault.
    if (digitado != gravado)
        QVERIFY(!QFileInfo::exists(m_amb->pasta() + QLatin1Char('/') + digitado) ||
                QFileInfo(m_amb->pasta() + QLatin1Char('/') + digitado).isDir());
    QCOMPARE(m_amb->abertos, QList<QUrl>{QUrl::fromLocalFile(caminho)});
    QCOMPARE(m_amb->caixas.size(), 1);
}

// The dialog starts in the user's documents folder, then in the folder of the last report saved, also in a
// later run; a cancelled or failed save moves nothing, and a folder since removed is not offered.
void tst_comandosrelatorio::pastainicial()
{
    // The desktop's documents folder, as its user-dirs file names it, inside this test's own folder.
    const QString documentos = m_amb->pasta() + QStringLiteral("/Documentos");
    QVERIFY(QDir().mkpath(documentos));
    const QString configuracao = qEnvironmentVariable("XDG_CONFIG_HOME");
    // With an empty value the path built below would point to the root folder.
    QVERIFY(!configuracao.isEmpty());
    QVERIFY(QDir().mkpath(configuracao));
    QVERIFY(gravar(configuracao + QStringLiteral("/user-dirs.dirs"),
                   "XDG_DOCUMENTS_DIR=\"" + documentos.toUtf8() + "\"\n"));
    // Runs on every way out, failed checks included, so later tests do not read a documents folder
    // that has been deleted with this environment.
    const auto limpar = qScopeGuard([&] { QFile::remove(configuracao + QStringLiteral("/user-dirs.dirs")); });
    // A precondition: if Qt did not pick up the file just written, the folder checks below would
    // prove nothing.
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documentos);

    // The program runs from a folder of its own, which the dialog must not start in.
    const QString antes = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_amb->pasta()));
    // Restores the working directory before cleanup destroys the environment whose folder is
    // current here.
    const auto voltar = qScopeGuard([&] { QDir::setCurrent(antes); });

    QVERIFY(abrir({{"2026/03/20", "Dentist"}}));
    const QString relatorios = m_amb->pasta() + QStringLiteral("/relatorios");
    QVERIFY(QDir().mkpath(relatorios));
    // Three names serve four commands: the empty one is a cancelled dialog, and the fourth command
    // finds the queue used up. One answer suffices because a single save succeeds.
    m_amb->arquivos << QString() << relatorios + QStringLiteral("/a.txt")
                    << m_amb->pasta() + QStringLiteral("/nao/existe/b.txt");
    m_amb->respostas << mensagem::Resposta::Nao;
    QVERIFY(acionar("mnusalvatxt"));  // cancelled
    QVERIFY(acionar("mnusalvatxt"));  // saved in relatorios
    QVERIFY(acionar("mnusalvahtml")); // failed
    QVERIFY(acionar("mnusalvahtml"));
    // Each entry is the folder offered when that dialog opened, so an outcome shows in the next
    // entry: the cancel leaves documentos, the save moves to relatorios, and the failure leaves it
    // there.
    QCOMPARE(m_amb->pastasdialogos, (QStringList{documentos, documentos, relatorios, relatorios}));

    // A later run remembers it; once the folder is gone, the documents folder again.
    QVERIFY(m_amb->fecharjanelas());
    // The window is new but m_amb is the same, which stands for a second run by the same user. No
    // names are queued, so both commands below end as cancelled.
    QVERIFY(abrir({}));
    m_amb->pastasdialogos.clear();
    QVERIFY(acionar("mnusalvatxt"));
    QVERIFY(QDir(relatorios).removeRecursively());
    QVERIFY(acionar("mnusalvatxt"));
    QCOMPARE(m_amb->pastasdialogos, (QStringList{relatorios, documentos}));
    m_amb->caixas.clear();
}

// Yes to the question with nothing on the desktop able to open the report: an error that names the file.
void tst_comandosrelatorio::abrirsemprograma()
{
    QVERIFY(abrir({{"2026/03/20", "Dentist"}}));
    const QString caminho = m_amb->pasta() + QStringLiteral("/lista.txt");
    m_amb->arquivos << caminho;
    m_amb->respostas << mensagem::Resposta::Sim;
    // Makes opening fail; the attempt is still recorded in abertos.
    m_amb->shellabre = false;

    QVERIFY(acionar("mnusalvatxt"));

    QCOMPARE(m_amb->abertos, QList<QUrl>{QUrl::fromLocalFile(caminho)});
    // First the question, then the error, which is why the last box is examined.
    QCOMPARE(m_amb->caixas.size(), 2);
    const mensagem::Caixa& c = m_amb->caixas.last();
    QCOMPARE(c.icone, mensagem::Icone::Critico);
    QCOMPARE(c.titulo, QStringLiteral("Erro"));
    QVERIFY(!c.simnao);
    QVERIFY2(c.texto.contains(caminho), qPrintable(c.texto));
    // Failing to open the report must not undo the save.
    QVERIFY(ler(caminho).startsWith("System of Quopla"));
    QVERIFY(!m_principal->barraprogresso()->isVisible());
}

void tst_comandosrelatorio::navegador()
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("chromium is not installed");

    // The titles cover markup, quotes and text outside ASCII. The musical clef lies beyond the
    // 16-bit range, so QString holds it as two units and UTF-8 as four bytes.
    const QString titulos[] = {QStringLiteral("Buy <milk> & bread"), QStringLiteral("Café com pão ☕ 𝄞"),
                               QStringLiteral("\"Quoted\" <b>not bold</b>")};
    QVERIFY(abrir({{"2026/03/20", titulos[0]}, {"2026/03/21", titulos[1]}, {"2026/03/22", titulos[2]}}));
    const QString caminho = m_amb->pasta() + QStringLiteral("/lembretes.html");
    m_amb->arquivos << caminho;
    m_amb->respostas << mensagem::Resposta::Nao;
    QVERIFY(acionar("mnusalvahtml"));

    // A profile of its own keeps the browser away from the user's. Declared before the process, it
    // is destroyed after it, so the folder outlasts the browser using it.
    QTemporaryDir perfil;
    QVERIFY(perfil.isValid());
    QProcess navegador;
    navegador.start(chromium,
                    {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--user-data-dir=" + perfil.path(), "--dump-dom",
                     QUrl::fromLocalFile(caminho).toString()});
    // Returns false after 60 seconds, so a browser that hangs fails the test instead of blocking
    // it.
    QVERIFY(navegador.waitForFinished(60000));
    const QString dom = QString::fromUtf8(navegador.readAllStandardOutput());
    QVERIFY2(dom.contains(QStringLiteral("<table")), qPrintable(dom.left(2000)));

    // Read back what the browser built, as text: each title as typed, in one table of four rows.
    QTextDocument documento;
    documento.setHtml(dom);
    const QString texto = documento.toPlainText();
    for (const QString& t : titulos)
        QVERIFY2(texto.contains(t), qPrintable(t + QStringLiteral(" not in:\n") + texto));
    // One heading row plus three reminders.
    QCOMPARE(dom.count(QStringLiteral("<tr>")), 4);
    // Only the document's own bold texts (the heading and the footer's name), not the typed one.
    QCOMPARE(dom.count(QStringLiteral("<b>")), 2);
}

void tst_comandosrelatorio::barradestruida()
{
    // The bar belongs to its window; an exporter outliving it must not touch it.
    tabelamemoria lista({QStringLiteral("A")});
    lista.acrescentar({QStringLiteral("1")});
    QBuffer saida;
    QVERIFY(saida.open(QIODevice::WriteOnly));
    c_relatorios relatorio(&saida);
    {
        QProgressBar barra;
        relatorio.Progresbar(comandosrelatorio::acompanharbarra(&barra));
    }
    QVERIFY(relatorio.Exportar_listaparaTXT(lista, true));
    QCOMPARE(saida.data(), QByteArray("A  \r\n*  \r\n1  \r\n"));
}

// The moc output is included after this because a class with Q_OBJECT is defined in this source
// and not in a header.
QUOPLA_TEST_MAIN(tst_comandosrelatorio)
#include "tst_comandosrelatorio.moc"
