// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's picture, with a few reminders on a pinned day, against a checked-in reference.
// QUOPLA_ATUALIZAR_REFERENCIAS=1 rewrites the reference (and the README's screenshot) from this run.
#include "apoio/ambienteteste.h"
#include "comparacaoimagem.h"

#include "app/frmprincipal.h"

class tst_desktop_captura : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before comparacao(), which then runs once for each row.
    void comparacao_data()
    {
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<bool>("parecida");
        QTest::newRow("identica") << "" << true;
        QTest::newRow("poucos pontos") << "pontos" << true;
        QTest::newRow("tom levemente outro") << "tom" << true;
        QTest::newRow("faixa trocada") << "faixa" << false;
        QTest::newRow("tamanho") << "tamanho" << false;
    }

    // The comparison itself: noise passes, a changed strip or size does not.
    void comparacao()
    {
        QFETCH(QString, mudanca);
        QFETCH(bool, parecida);
        // 200 by 100 is 20000 pixels, so the 99% limit leaves room for 200 that differ.
        QImage base(200, 100, QImage::Format_RGB32);
        base.fill(QColor(200, 220, 240));
        QImage outra = base;
        if (mudanca == QLatin1String("pontos"))
            for (int i = 0; i < 100; ++i)
                outra.setPixel(i * 2, i, qRgb(0, 0, 0));
        else if (mudanca == QLatin1String("tom"))
            outra.fill(QColor(230, 200, 250));
        else if (mudanca == QLatin1String("faixa"))
            for (int y = 40; y < 45; ++y)
                for (int x = 0; x < 200; ++x)
                    outra.setPixel(x, y, qRgb(0, 0, 0));
        else if (mudanca == QLatin1String("tamanho"))
            outra = base.copy(0, 0, 200, 99);
        QCOMPARE(comparacaoimagem::parecida(base, outra), parecida);
    }

    void janela_principal()
    {
        ambienteteste amb(QDate(2026, 3, 15));
        amb.inserir(QDate(2026, 3, 10), QStringLiteral("Car service"));
        amb.inserir(QDate(2026, 3, 15), QStringLiteral("Dentist at 4 pm"), QStringLiteral("Bring the X-rays"));
        amb.inserir(QDate(2026, 3, 18), QStringLiteral("Pay the electricity bill"));
        amb.inserir(QDate(2026, 4, 2), QStringLiteral("Mum's birthday"), QStringLiteral("Order flowers"));
        amb.inserir(QDate(2026, 6, 30), QStringLiteral("Renew the passport"));

        frmprincipal* p = amb.abrirprincipal();
        QVERIFY(p);
        const QImage vista = p->grab().toImage();
        QVERIFY(amb.fecharjanelas());

        QString motivo;
        QVERIFY2(comparacaoimagem::conferir(vista, QStringLiteral("principal"), motivo), qPrintable(motivo));
        if (comparacaoimagem::atualizando()) {
            QVERIFY(vista.save(apoioteste::caminho("QUOPLA_CAPTURA")));
            QSKIP("references rewritten");
        }
    }
};

QUOPLA_TEST_MAIN(tst_desktop_captura)
#include "tst_desktop_captura.moc"
