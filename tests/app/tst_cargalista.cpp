// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"

#include <QProgressBar>
#include <QSignalSpy>

// The progress bar of a list load: range and last value as the load leaves them, and values that only ever
// move forward through the rows' positions.
class tst_cargalista : public QObject {
    Q_OBJECT

private slots:
    void init() { m_ambiente = std::make_unique<ambienteteste>(); }
    void cleanup()
    {
        QVERIFY(m_ambiente->fecharjanelas());
        QCOMPARE(m_ambiente->semresposta, 0);
        m_ambiente.reset();
    }
    void progress_bar_follows_the_rows_data();
    void progress_bar_follows_the_rows();

private:
    std::unique_ptr<ambienteteste> m_ambiente;
};

void tst_cargalista::progress_bar_follows_the_rows_data()
{
    QTest::addColumn<int>("linhas");
    QTest::newRow("empty") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("several hundred") << 300;
}

void tst_cargalista::progress_bar_follows_the_rows()
{
    QFETCH(int, linhas);
    // The dates repeat after 40 rows, from 20 days before 15/03/2026 (i = 0) to 19 days after it
    // (i = 39).
    for (int i = 0; i < linhas; ++i)
        QVERIFY(m_ambiente->inserir(QDate(2026, 3, 15).addDays(i % 40 - 20), QStringLiteral("lembrete %1").arg(i)));
    frmprincipal* janela = m_ambiente->abrirprincipal();
    QVERIFY(janela);
    QProgressBar* barra = janela->findChild<QProgressBar*>(QStringLiteral("barraprogresso"));
    QVERIFY(barra);

    QSignalSpy valores(barra, &QProgressBar::valueChanged);
    janela->carregarlista();
    QVERIFY(!barra->isVisible());
    QCOMPARE(barra->minimum(), 0);
    QCOMPARE(barra->maximum(), linhas + 1);
    QCOMPARE(janela->lstlista()->modelo()->linhas(), linhas);
    if (linhas > 0)
        QCOMPARE(barra->value(), linhas);
    // Starting at 0 with a strict comparison, a signal that carries 0 or repeats a value fails.
    int anterior = 0;
    for (const QList<QVariant>& v : valores) {
        const int valor = v.at(0).toInt();
        QVERIFY2(valor > anterior && valor <= linhas, qPrintable(QString::number(valor)));
        anterior = valor;
    }
}

QUOPLA_TEST_MAIN(tst_cargalista)
#include "tst_cargalista.moc"
