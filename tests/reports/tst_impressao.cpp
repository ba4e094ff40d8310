// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "platform/impressora.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif
#include <unistd.h>

namespace {

const QString textoerro = QStringLiteral(
    "An error when trying occurred to print, it verifies if the printer on and is connected to the computer!");

// A printer writing a PDF file; a wide page, so the long rules fit on it and can be read back whole.
std::function<std::unique_ptr<QPrinter>()> pdf(const QString& caminho)
{
    return [caminho] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(caminho);
        p->setPageSize(QPageSize(QPageSize::A3));
        p->setPageOrientation(QPageLayout::Landscape);
        return p;
    };
}

QString pdftotext(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), argumentos);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The printed pages as pdftotext lays them out, one list of lines per page.
QList<QStringList> paginas(const QString& caminho)
{
    QList<QStringList> resultado;
    const QStringList folhas = pdftotext({QStringLiteral("-layout"), caminho, QStringLiteral("-")})
                                   .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (const QString& f : folhas) {
        QStringList linhas;
        for (const QString& l : f.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                linhas.append(l);
        if (!linhas.isEmpty())
            resultado.append(linhas);
    }
    return resultado;
}

struct palavra {
    QString texto;
    double xmin, xmax, altura;
};

// The printed words in reading order, with their boxes in points.
QList<palavra> palavras(const QString& caminho)
{
    const QString caixas = pdftotext({QStringLiteral("-bbox"), caminho, QStringLiteral("-")});
    static const QRegularExpression padrao(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<palavra> resultado;
    for (const QRegularExpressionMatch& m : padrao.globalMatch(caixas))
        resultado.append({m.captured(5), m.captured(1).toDouble(), m.captured(3).toDouble(),
                          m.captured(4).toDouble() - m.captured(2).toDouble()});
    return resultado;
}

QString horalonga()
{
    return QLocale().toString(QTime(10, 30), QLocale::LongFormat);
}

// A print scheduler of the test's own: configuration, spool, state, logs and socket in a temporary folder, and one
// queue, its default, whose backend copies each job into a file there. The machine's own print service is never
// asked anything, whether it runs or not.
class escalonadorprivado {
public:
    escalonadorprivado()
    {
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_LINUX
        // Should the test die on the way, its scheduler goes with it instead of outliving it.
        m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    }
    ~escalonadorprivado()
    {
        parar();
    }

    QString pasta() const
    {
        return m_pasta.path();
    }
    // Where the scheduler listens; nothing listens there until iniciar succeeds or after parar.
    QString soquete() const
    {
        return pasta() + QStringLiteral("/cups.sock");
    }
    // The file the queue's backend writes each job to.
    QString trabalho() const
    {
        return pasta() + QStringLiteral("/trabalho.pdf");
    }
    bool rodando() const
    {
        return m_cupsd.state() == QProcess::Running;
    }

    // False with the reason when the scheduler does not run; ausente tells that CUPS is not installed at all.
    bool iniciar(QString& motivo, bool& ausente);
    void parar();

private:
    bool executar(const QString& programa, const QStringList& argumentos, QString& saida) const;
    bool escrever(const QString& caminho, const QByteArray& texto) const;

    QTemporaryDir m_pasta;
    QProcess m_cupsd;
    QString m_lpstat;
};

bool escalonadorprivado::executar(const QString& programa, const QStringList& argumentos, QString& saida) const
{
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CUPS_SERVER"), soquete());
    ambiente.insert(QStringLiteral("CUPS_SERVERROOT"), pasta() + QStringLiteral("/etc"));
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    saida = QString::fromLocal8Bit(p.readAll()).trimmed();
    return ok;
}

bool escalonadorprivado::escrever(const QString& caminho, const QByteArray& texto) const
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(texto) == texto.size();
}

bool escalonadorprivado::iniciar(QString& motivo, bool& ausente)
{
    const QStringList sbin{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")};
    const auto achar = [&](const QString& nome) {
        const QString nopath = QStandardPaths::findExecutable(nome);
        return nopath.isEmpty() ? QStandardPaths::findExecutable(nome, sbin) : nopath;
    };
    const QString cupsd = achar(QStringLiteral("cupsd"));
    const QString lpadmin = achar(QStringLiteral("lpadmin"));
    m_lpstat = achar(QStringLiteral("lpstat"));
    const QDir servidor(QStringLiteral("/usr/lib/cups"));
    ausente = cupsd.isEmpty() || lpadmin.isEmpty() || m_lpstat.isEmpty() || !servidor.exists();
    if (ausente) {
        motivo = QStringLiteral("CUPS is not installed (cupsd, lpadmin, lpstat and /usr/lib/cups are needed)");
        return false;
    }
    if (!m_pasta.isValid()) {
        motivo = QStringLiteral("no temporary folder");
        return false;
    }

    const QString t = pasta();
    for (const char* sub : {"etc", "spool", "cache", "state", "tmp", "log", "bin/backend"})
        QDir().mkpath(t + QLatin1Char('/') + QLatin1String(sub));
    ::chmod(QFile::encodeName(t + QStringLiteral("/tmp")).constData(), 01777);

    // The scheduler's own programs, except the backends: the only backend it may run is the test's.
    for (const QFileInfo& e : servidor.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (e.fileName() != QLatin1String("backend"))
            QFile::link(e.absoluteFilePath(), t + QStringLiteral("/bin/") + e.fileName());
    const QString backend = t + QStringLiteral("/bin/backend/captura");
    // Called with no argument it lists its device; otherwise it copies the job ($6, or standard input) to the path
    // after "captura:" in the queue's device address.
    const bool escrito =
        escrever(backend, "#!/bin/sh\n"
                          "if [ $# -eq 0 ]; then echo 'direct captura \"Unknown\" \"Job capture\"'; exit 0; fi\n"
                          "destino=${DEVICE_URI#captura:}\n"
                          "if [ -n \"$6\" ]; then cp \"$6\" \"$destino\"; else cat > \"$destino\"; fi\n");
    QFile::setPermissions(backend, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QByteArray raiz = QFile::encodeName(t);
    QByteArray arquivos = "ServerRoot " + raiz + "/etc\nRequestRoot " + raiz + "/spool\nCacheDir " + raiz +
                          "/cache\nStateDir " + raiz + "/state\nTempDir " + raiz + "/tmp\nAccessLog " + raiz +
                          "/log/access_log\nErrorLog " + raiz + "/log/error_log\nPageLog " + raiz +
                          "/log/page_log\nServerBin " + raiz + "/bin\nFileDevice Yes\n";
    if (getuid() != 0) {
        // Run by an ordinary account, the scheduler keeps that account for its jobs and its administration.
        const passwd* conta = getpwuid(getuid());
        const group* grupo = getgrgid(getgid());
        if (!conta || !grupo) {
            motivo = QStringLiteral("this account has no name or group name");
            return false;
        }
        arquivos += QByteArray("User ") + conta->pw_name + "\nGroup " + grupo->gr_name + "\nSystemGroup " +
                    grupo->gr_name + "\n";
    }
    const QByteArray configuracao = "Listen " + raiz +
                                    "/cups.sock\nBrowsing No\nWebInterface No\nLogLevel warn\n"
                                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                    "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                                    "  </Limit>\n</Policy>\n";
    if (!escrito || !escrever(t + QStringLiteral("/etc/cups-files.conf"), arquivos) ||
        !escrever(t + QStringLiteral("/etc/cupsd.conf"), configuracao)) {
        motivo = QStringLiteral("cannot write the scheduler's files in ") + t;
        return false;
    }

    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), t + QStringLiteral("/etc/cupsd.conf"),
                          QStringLiteral("-s"), t + QStringLiteral("/etc/cups-files.conf")});
    QString saida;
    bool pronto = false;
    const QDeadlineTimer prazo(20000);
    m_cupsd.waitForStarted(10000);
    while (rodando() && !prazo.hasExpired()) {
        pronto =
            executar(m_lpstat, {QStringLiteral("-r")}, saida) && saida.contains(QLatin1String("scheduler is running"));
        if (pronto)
            break;
        QThread::msleep(50);
    }
    const auto registro = [&] {
        QFile f(t + QStringLiteral("/log/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(2000)) : QString();
    };
    if (!pronto) {
        motivo = QStringLiteral("the private scheduler did not start: ") + QString::fromLocal8Bit(m_cupsd.readAll()) +
                 registro();
        parar();
        return false;
    }
    if (!executar(lpadmin,
                  {QStringLiteral("-p"), QStringLiteral("Q"), QStringLiteral("-E"), QStringLiteral("-v"),
                   QStringLiteral("captura:") + trabalho(), QStringLiteral("-m"), QStringLiteral("raw")},
                  saida) ||
        !executar(lpadmin, {QStringLiteral("-d"), QStringLiteral("Q")}, saida)) {
        motivo = QStringLiteral("lpadmin failed on the private scheduler: ") + saida + registro();
        parar();
        return false;
    }
    return true;
}

void escalonadorprivado::parar()
{
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(10000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(10000);
    }
}

// The listing the print command must hand to the printer for a list showing these rows under this status text.
QList<impressora::linha> listagem(const QString& estatus, const QList<QStringList>& linhas)
{
    QList<impressora::linha> l{{13, {}, {}},
                               {13, QStringLiteral("System of Quopla"), {}},
                               {13, estatus, {}},
                               {13, QString(87, QLatin1Char('_')), {}},
                               {13, {}, {}}};
    for (const QStringList& r : linhas)
        l << impressora::linha{12, QStringLiteral("Date: "), r.value(0)}
          << impressora::linha{12, QStringLiteral("Heading: "), r.value(1)}
          << impressora::linha{12, QStringLiteral("Remaining days: "), r.value(2)}
          << impressora::linha{12, QString(150, QLatin1Char('-')), {}};
    l << impressora::linha{13, QStringLiteral("Created Sunday, March 15, 2026 às ") + horalonga(), {}}
      << impressora::linha{13, {}, {}}
      << impressora::linha{13, QStringLiteral("System of Quopla  -  quopla.example"), {}}
      << impressora::linha{13, {}, {}} << impressora::linha{13, QStringLiteral("All rights reserved (c) Quopla"), {}}
      << impressora::linha{13, QStringLiteral("Quopla developers"), {}};
    return l;
}

// Lines as compared: brackets keep every space in sight when a comparison fails.
QStringList legiveis(const QList<impressora::linha>& linhas)
{
    QStringList r;
    for (const impressora::linha& l : linhas)
        r << QStringLiteral("%1pt [%2] [%3]").arg(l.pontos).arg(l.margem, l.coluna);
    return r;
}

// What of those lines a read-back of the paper can show: the lines with text, spaces run together.
QStringList nopapel(const QList<impressora::linha>& linhas)
{
    QStringList r;
    for (const impressora::linha& l : linhas)
        if (!(l.margem + l.coluna).trimmed().isEmpty())
            r << (l.margem + QLatin1Char(' ') + l.coluna).simplified();
    return r;
}

QStringList simplificadas(const QList<QStringList>& folhas)
{
    QStringList r;
    for (const QStringList& f : folhas)
        for (const QString& l : f)
            r << l.simplified();
    return r;
}

} // namespace

class tst_impressao : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void documento_data();
    void documento();
    void tamanhos();
    void variaspaginas();
    void falha_data();
    void falha();
    void impressorareal();
    void semescalonador();

private:
    bool abrir(int lembretes, bool sohoje = false);
    bool imprimir(const char* acao = "mnuimprimir");

    escalonadorprivado m_escalonador;
    QString m_semescalonador; // why the real-printer test cannot run, when it cannot
    std::unique_ptr<ambienteteste> m_amb;
    frmprincipal* m_principal = nullptr;
    QString m_pdf;
    QList<impressora::linha> m_linhas; // as handed to the printer
};

void tst_impressao::initTestCase()
{
    // The print system's client takes its server from CUPS_SERVER at its first call, and the default printer from
    // LPDEST, PRINTER, its settings folder and ~/.cups: all of them point into the private scheduler's folder
    // before any printer is made, so nothing here reaches the machine's print service or the account's files.
    // With no scheduler running there, the socket is one where nothing listens: no printer at all.
    const QString t = m_escalonador.pasta();
    QVERIFY(QDir().mkpath(t + QStringLiteral("/casa")) && QDir().mkpath(t + QStringLiteral("/temporarios")));
    qputenv("CUPS_SERVER", QFile::encodeName(m_escalonador.soquete()));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(t + QStringLiteral("/etc")));
    qputenv("HOME", QFile::encodeName(t + QStringLiteral("/casa")));
    qputenv("TMPDIR", QFile::encodeName(t + QStringLiteral("/temporarios")));
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");

    bool ausente = false;
    if (!m_escalonador.iniciar(m_semescalonador, ausente) && !ausente)
        QFAIL(qPrintable(m_semescalonador));
}

void tst_impressao::cleanupTestCase()
{
    m_escalonador.parar();
}

void tst_impressao::init()
{
    m_amb.reset();
    m_amb = std::make_unique<ambienteteste>();
    m_pdf = m_amb->pasta() + QStringLiteral("/impresso.pdf");
    impressora::substituir(pdf(m_pdf));
    m_linhas.clear();
    impressora::observar([this](const impressora::linha& l) { m_linhas.append(l); });
}

void tst_impressao::cleanup()
{
    impressora::observar(nullptr);
    impressora::substituir(nullptr);
    const bool fechadas = m_amb->fecharjanelas();
    m_principal = nullptr;
    m_amb.reset();
    QVERIFY(fechadas);
}

bool tst_impressao::abrir(int lembretes, bool sohoje)
{
    for (int i = 0; i < lembretes; ++i)
        if (!m_amb->inserir(QDate(2026, 3, 15).addDays(i), QStringLiteral("Reminder number %1").arg(i + 1)))
            return false;
    m_principal = m_amb->abrirprincipal();
    if (!m_principal)
        return false;
    if (sohoje)
        m_principal->findChild<QAction*>(QStringLiteral("mnuhoje"))->trigger();
    return true;
}

bool tst_impressao::imprimir(const char* acao)
{
    auto* a = m_principal->findChild<QAction*>(QLatin1String(acao));
    if (!a)
        return false;
    a->trigger();
    return true;
}

void tst_impressao::documento_data()
{
    QTest::addColumn<int>("lembretes");
    QTest::addColumn<bool>("sohoje");
    QTest::addColumn<QByteArray>("acao");

    QTest::newRow("lista vazia") << 0 << false << QByteArray("mnuimprimir");
    QTest::newRow("uma linha") << 1 << false << QByteArray("popimprimir");
    QTest::newRow("tres linhas") << 3 << false << QByteArray("mnuimprimir");
    QTest::newRow("vista de hoje") << 3 << true << QByteArray("mnuimprimir");
}

void tst_impressao::documento()
{
    QFETCH(int, lembretes);
    QFETCH(bool, sohoje);
    QFETCH(QByteArray, acao);
    QVERIFY(abrir(lembretes, sohoje));

    QVERIFY(imprimir(acao.constData()));
    QVERIFY(m_amb->caixas.isEmpty());

    const int mostradas = sohoje ? 1 : lembretes;
    QList<QStringList> linhas;
    for (int r = 0; r < mostradas; ++r)
        linhas << QStringList{QDate(2026, 3, 15).addDays(r).toString(QStringLiteral("dd/MM/yyyy")),
                              QStringLiteral("Reminder number %1").arg(r + 1), QStringLiteral("%1 Days").arg(r)};
    const QList<impressora::linha> esperadas =
        listagem(sohoje ? QStringLiteral("Info: Showing only reminders of today 15/03/2026")
                        : QStringLiteral("Info: Showing to all the reminders"),
                 linhas);

    // Every line exactly, blank lines and spaces included, as handed to the printer; and the same lines on paper.
    QCOMPARE(legiveis(m_linhas), legiveis(esperadas));
    const QList<QStringList> folhas = paginas(m_pdf);
    QCOMPARE(folhas.size(), 1);
    QCOMPARE(simplificadas(folhas), nopapel(esperadas));

    // Every value starts at the same place, to the right of the longest label.
    const QList<palavra> lidas = palavras(m_pdf);
    QSet<int> inicios;
    for (qsizetype i = 0; i + 1 < lidas.size(); ++i) {
        const QString& t = lidas[i].texto;
        if (t == QLatin1String("Date:") || t == QLatin1String("Heading:") || t == QLatin1String("days:")) {
            inicios.insert(qRound(lidas[i + 1].xmin * 10));
            if (t == QLatin1String("days:"))
                QVERIFY(lidas[i].xmax < lidas[i + 1].xmin);
        }
    }
    QCOMPARE(inicios.size(), mostradas > 0 ? 1 : 0);

    QCOMPARE(m_principal->lstlista()->linhaselecionada(), mostradas - 1);
}

void tst_impressao::tamanhos()
{
    // Header and footer at 13 points, rows at 12: the words' heights keep that ratio.
    QVERIFY(abrir(1));
    QVERIFY(imprimir());
    QHash<QString, double> altura;
    for (const palavra& p : palavras(m_pdf))
        if (!altura.contains(p.texto))
            altura.insert(p.texto, p.altura);
    QVERIFY2(altura.value(QStringLiteral("System")) > 0 && altura.value(QStringLiteral("Heading:")) > 0,
             "words not found");
    QVERIFY(qAbs(altura.value(QStringLiteral("System")) / altura.value(QStringLiteral("Heading:")) - 13.0 / 12.0) <
            0.02);
    QVERIFY(qAbs(altura.value(QStringLiteral("Created")) / altura.value(QStringLiteral("Date:")) - 13.0 / 12.0) < 0.02);

    // The value starts at the twentieth column: 19 average characters of the 12-point font from the margin.
    const QList<palavra> lidas = palavras(m_pdf);
    qsizetype data = -1;
    for (qsizetype i = 0; i + 1 < lidas.size() && data < 0; ++i)
        if (lidas[i].texto == QLatin1String("Date:"))
            data = i;
    QVERIFY(data >= 0);
    const std::unique_ptr<QPrinter> impressora = pdf(m_amb->pasta() + QStringLiteral("/medida.pdf"))();
    QFont fonte;
    fonte.setPointSize(12);
    fonte.setStyleStrategy(QFont::PreferNoShaping);
    const double coluna =
        19 * QFontMetrics(fonte, impressora.get()).averageCharWidth() * 72.0 / impressora->resolution();
    const double medida = lidas[data + 1].xmin - lidas[data].xmin;
    QVERIFY2(qAbs(medida - coluna) < 0.5, qPrintable(QStringLiteral("%1 != %2").arg(medida).arg(coluna)));
}

void tst_impressao::variaspaginas()
{
    const int total = 60;
    QVERIFY(abrir(total));
    QVERIFY(imprimir());
    QVERIFY(m_amb->caixas.isEmpty());

    const QList<QStringList> folhas = paginas(m_pdf);
    QVERIFY2(folhas.size() >= 3, qPrintable(QString::number(folhas.size())));
    QStringList todas;
    for (const QStringList& f : folhas)
        todas += f;

    // Every row reaches the paper whole, in order, whatever page it falls on.
    int proxima = 1;
    int regras = 0;
    for (const QString& l : std::as_const(todas)) {
        const QString s = l.simplified();
        if (s.startsWith(QStringLiteral("Heading: "))) {
            QCOMPARE(s, QStringLiteral("Heading: Reminder number %1").arg(proxima));
            ++proxima;
        } else if (s.startsWith(QLatin1Char('-'))) {
            QCOMPARE(s, QString(150, QLatin1Char('-')));
            ++regras;
        }
    }
    QCOMPARE(proxima, total + 1);
    QCOMPARE(regras, total);
    QCOMPARE(folhas.first().first().simplified(), QStringLiteral("System of Quopla"));
    QCOMPARE(folhas.last().last().simplified(), QStringLiteral("Quopla developers"));
    // Nothing handed to the printer is lost at a page break.
    QCOMPARE(simplificadas(folhas), nopapel(m_linhas));
    QCOMPARE(m_principal->lstlista()->linhaselecionada(), total - 1);
}

void tst_impressao::falha_data()
{
    QTest::addColumn<bool>("semimpressora");
    QTest::newRow("sem impressora") << true;
    QTest::newRow("impressora recusa") << false;
}

void tst_impressao::falha()
{
    QFETCH(bool, semimpressora);
    QVERIFY(abrir(2));
    if (semimpressora)
        impressora::substituir([] { return std::unique_ptr<QPrinter>(); });
    else
        impressora::substituir(pdf(m_amb->pasta() + QStringLiteral("/nao/existe/x.pdf")));

    QVERIFY(imprimir("popimprimir"));

    QCOMPARE(m_amb->caixas.size(), 1);
    const mensagem::Caixa& c = m_amb->caixas.first();
    QCOMPARE(c.icone, mensagem::Icone::Critico);
    QCOMPARE(c.titulo, QStringLiteral("Erro"));
    QCOMPARE(c.texto, textoerro);
    QVERIFY(!c.simnao);
    QVERIFY(!QFileInfo::exists(m_pdf));
}

void tst_impressao::impressorareal()
{
    if (!m_escalonador.rodando())
        QSKIP(qPrintable(m_semescalonador));

    QVERIFY(abrir(2));
    impressora::substituir(nullptr);
    QVERIFY(imprimir());
    QVERIFY(m_amb->caixas.isEmpty());

    // The job reaches the scheduler's default queue as a whole document holding the lines handed over.
    const QString trabalho = m_escalonador.trabalho();
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QFile f(trabalho);
            return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-" && f.readAll().trimmed().endsWith("%%EOF");
        }(),
        30000);
    QCOMPARE(m_linhas.size(), 5 + 2 * 4 + 6);
    // The queue's paper is narrower than the rows' rule, whose end falls off its edge.
    const auto aparadas = [](QStringList linhas) {
        for (QString& l : linhas)
            if (l.startsWith(QLatin1String("-----")) && l.count(QLatin1Char('-')) == l.size())
                l = QStringLiteral("(rule)");
        return linhas;
    };
    QCOMPARE(aparadas(simplificadas(paginas(trabalho))), aparadas(nopapel(m_linhas)));
}

void tst_impressao::semescalonador()
{
    // The machine's printing as a user without a running print service sees it: no default printer.
    m_escalonador.parar();
    QVERIFY(abrir(2));
    impressora::substituir(nullptr);
    QVERIFY(imprimir());

    QCOMPARE(m_amb->caixas.size(), 1);
    QCOMPARE(m_amb->caixas.first().texto, textoerro);
    QVERIFY(m_linhas.isEmpty());
}

QUOPLA_TEST_MAIN(tst_impressao)
#include "tst_impressao.moc"
