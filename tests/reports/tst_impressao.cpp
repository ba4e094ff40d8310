#include "apoio/ambienteteste.h"
#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "platform/impressora.h"

#include <QAction>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <pwd.h>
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

} // namespace

class tst_impressao : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void documento_data();
    void documento();
    void tamanhos();
    void variaspaginas();
    void falha_data();
    void falha();
    void impressorareal();

private:
    bool abrir(int lembretes, bool sohoje = false);
    bool imprimir(const char* acao = "mnuimprimir");

    std::unique_ptr<ambienteteste> m_amb;
    frmprincipal* m_principal = nullptr;
    QString m_pdf;
};

void tst_impressao::init()
{
    m_amb.reset();
    m_amb = std::make_unique<ambienteteste>();
    m_pdf = m_amb->pasta() + QStringLiteral("/impresso.pdf");
    impressora::substituir(pdf(m_pdf));
}

void tst_impressao::cleanup()
{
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

    const QList<QStringList> folhas = paginas(m_pdf);
    QCOMPARE(folhas.size(), 1);
    const QStringList& linhas = folhas.first();

    const int mostradas = sohoje ? 1 : lembretes;
    QStringList esperadas{QStringLiteral("System of Quopla"),
                          sohoje ? QStringLiteral("Info: Showing only reminders of today 15/03/2026")
                                 : QStringLiteral("Info: Showing to all the reminders"),
                          QString(87, QLatin1Char('_'))};
    for (int r = 0; r < mostradas; ++r) {
        esperadas << QStringLiteral("Date: ") + QDate(2026, 3, 15).addDays(r).toString(QStringLiteral("dd/MM/yyyy"))
                  << QStringLiteral("Heading: Reminder number %1").arg(r + 1)
                  << QStringLiteral("Remaining days: %1 Days").arg(r) << QString(150, QLatin1Char('-'));
    }
    esperadas << QStringLiteral("Created Sunday, March 15, 2026 às ") + horalonga()
              << QStringLiteral("System of Quopla - quopla.example") << QStringLiteral("All rights reserved (c) Quopla")
              << QStringLiteral("Quopla developers");
    QStringList simplificadas;
    for (const QString& l : linhas)
        simplificadas.append(l.simplified());
    QCOMPARE(simplificadas, esperadas);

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
    const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
    if (lpstat.isEmpty() || cupsd.isEmpty())
        QSKIP("CUPS is not installed");

    QProcess preparo;
    preparo.start(QStringLiteral(QUOPLA_FONTES "/scripts/preparar-impressora"), {});
    QVERIFY(preparo.waitForFinished(60000));
    QVERIFY2(preparo.exitCode() == 0, preparo.readAllStandardError().constData());

    const passwd* conta = getpwuid(getuid());
    QVERIFY(conta);
    const QDir saida(QString::fromLocal8Bit(conta->pw_dir) + QStringLiteral("/PDF"));
    const QStringList antes = saida.entryList({QStringLiteral("*.pdf")}, QDir::Files);

    QVERIFY(abrir(2));
    impressora::substituir(nullptr);
    QVERIFY(imprimir());
    QVERIFY(m_amb->caixas.isEmpty());

    const auto novos = [&] {
        QStringList agora = saida.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        for (const QString& a : antes)
            agora.removeAll(a);
        return agora;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!novos().isEmpty(), 30000);
    const QString job = saida.filePath(novos().first());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(job).size() > 0, 30000);
    QFile f(job);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
    f.close();
    QFile::remove(job);
}

QUOPLA_TEST_MAIN(tst_impressao)
#include "tst_impressao.moc"
