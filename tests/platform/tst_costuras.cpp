// SPDX-License-Identifier: GPL-3.0-or-later
// The platform seams themselves, with the real message box, shell and file-name rules behind them.
#include "apoio/ambienteteste.h"
#include "platform/dialogoarquivo.h"
#include "platform/mensagem.h"
#include "platform/shell.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

class tst_costuras : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and data row, also when a check failed and
    // returned early. Without it a substitute whose lambda refers to locals of a finished test
    // could stay installed.
    void cleanup()
    {
        mensagem::substituir(nullptr);
        shell::substituir(nullptr);
    }

    void textoliteral_data();
    void textoliteral();
    void shellrespondeseabriu();
    void extensao_data();
    void extensao();
};

void tst_costuras::textoliteral_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("pergunta");

    QTest::newRow("script numa pergunta")
        << "Are you sure you want to remove the reminder Past <script>x</script>?" << true;
    QTest::newRow("negrito num aviso") << "The reminder <b>x</b> was saved." << false;
    QTest::newRow("entidade") << "Tom &amp; Jerry" << false;
    QTest::newRow("comentario") << "a <!-- b --> c" << true;
}

// The real box shows its text as it was given: markup in a title the user typed is never interpreted.
void tst_costuras::textoliteral()
{
    QFETCH(QString, texto);
    QFETCH(bool, pergunta);

    mensagem::substituir(nullptr);
    QString titulo;
    QString mostrado;
    // Starts as something other than PlainText, so a label that is not found fails the check
    // below.
    Qt::TextFormat formato = Qt::AutoText;
    int vistas = 0;
    QTimer vigia;
    vigia.setInterval(10);
    // The call that shows the box does not return until it is answered, so the answer has to come
    // from a timer running in the box's own event loop.
    connect(&vigia, &QTimer::timeout, this, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The click is queued, so a later tick may find the same box still open; the mark keeps it
        // from being counted and answered twice.
        if (!caixa || caixa->property("respondida").toBool())
            return;
        caixa->setProperty("respondida", true);
        ++vistas;
        titulo = caixa->windowTitle();
        // The name Qt gives the label that holds the box's text.
        auto* rotulo = caixa->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (rotulo) {
            mostrado = rotulo->text();
            formato = rotulo->textFormat();
        }
        // Answering No lets the test check that perguntar hands back Nao; a notice has only its Ok
        // to press.
        QAbstractButton* botao = caixa->button(pergunta ? QMessageBox::No : QMessageBox::Ok);
        QMetaObject::invokeMethod(botao, &QAbstractButton::click, Qt::QueuedConnection);
    });
    vigia.start();

    if (pergunta)
        QCOMPARE(mensagem::perguntar(nullptr, QStringLiteral("Remover <i>"), texto), mensagem::Resposta::Nao);
    else
        mensagem::mostrar(nullptr, mensagem::Icone::Aviso, QStringLiteral("Aviso <i>"), texto);
    vigia.stop();

    QCOMPARE(vistas, 1);
    QCOMPARE(mostrado, texto);
    // Comparing the text is not enough: a QLabel returns its source string even when it draws
    // <b>x</b> as bold. The format is what proves the markup is shown as typed.
    QCOMPARE(formato, Qt::PlainText);
    QCOMPARE(titulo, pergunta ? QStringLiteral("Remover <i>") : QStringLiteral("Aviso <i>"));
}

// The shell open tells whether the desktop took the request, from a test's answer or from the desktop itself
// (which, offscreen, opens nothing).
void tst_costuras::shellrespondeseabriu()
{
    QTemporaryDir pasta;
    // Only a path: the file is never created, as the substitute just records the request.
    const QString arquivo = pasta.filePath(QStringLiteral("r.txt"));
    QList<QUrl> pedidos;
    for (bool resposta : {true, false}) {
        shell::substituir([&](const QUrl& u) {
            pedidos.append(u);
            return resposta;
        });
        QCOMPARE(abrirarquivo(arquivo, nullptr), resposta);
        QCOMPARE(shell::abrir(QUrl(QStringLiteral("https://example.org/"))), resposta);
    }
    // Two answers times two calls. The first request must be the path turned into a file URL.
    QCOMPARE(pedidos.size(), 4);
    QCOMPARE(pedidos.first(), QUrl::fromLocalFile(arquivo));

    shell::substituir(nullptr);
    // The checks with a substitute have already run by here; only the real desktop's answer is
    // skipped.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("a real desktop might open the file");
    QVERIFY(!abrirarquivo(arquivo, nullptr));
}

void tst_costuras::extensao_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("esperado");

    const QString txt = QStringLiteral("Files of text (*.txt)|*.txt");
    const QString html = QStringLiteral("Files HTML (*.html)|*.html");
    QTest::newRow("sem extensao") << "/t/report" << txt << "/t/report.txt";
    QTest::newRow("html") << "/t/report" << html << "/t/report.html";
    // The dot already typed is used, not doubled.
    QTest::newRow("ponto no fim") << "/t/report." << txt << "/t/report.txt";
    QTest::newRow("a mesma") << "/t/report.txt" << txt << "/t/report.txt";
    // An extension the user typed wins over the one in the filter.
    QTest::newRow("outra") << "/t/report.csv" << txt << "/t/report.csv";
    // The dot in the folder name must not pass for an extension of the file.
    QTest::newRow("pasta com ponto") << "/t/v1.2/report" << txt << "/t/v1.2/report.txt";
    // An empty name means no file was chosen and must stay empty, not become ".txt".
    QTest::newRow("cancelado") << "" << txt << "";
    // "*.*" names no single extension to add, so the name is left alone, as with the filter
    // without a pattern below.
    QTest::newRow("filtro sem extensao unica") << "/t/report"
                                               << "All (*.*)|*.*"
                                               << "/t/report";
    QTest::newRow("filtro sem padrao") << "/t/report"
                                       << "Everything"
                                       << "/t/report";
}

void tst_costuras::extensao()
{
    QFETCH(QString, nome);
    QFETCH(QString, filtro);
    QFETCH(QString, esperado);
    QCOMPARE(dialogoarquivo::comextensao(nome, filtro), esperado);
}

QUOPLA_TEST_MAIN(tst_costuras)
#include "tst_costuras.moc"
