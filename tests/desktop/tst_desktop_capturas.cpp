// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of every window besides the main one, each in a state that shows its contents, against checked-in
// references. QUOPLA_ATUALIZAR_REFERENCIAS=1 rewrites the references from this run.
#include "apoio/ambienteteste.h"
#include "comparacaoimagem.h"
#include "janelasamostra.h"

class tst_desktop_capturas : public QObject {
    Q_OBJECT

private slots:
    void janelas_data()
    {
        QTest::addColumn<QString>("caso");
        for (const QString& c : janelasamostra::casos())
            QTest::newRow(qPrintable(c)) << c;
    }

    void janelas()
    {
        QFETCH(QString, caso);
        ambienteteste amb(QDate(2026, 3, 15));
        janelasamostra::preencher(amb);
        QString motivo;
        QWidget* janela = janelasamostra::abrir(caso, motivo);
        QVERIFY2(janela, qPrintable(motivo));
        const QImage vista = janela->grab().toImage();
        QVERIFY(amb.fecharjanelas());
        QCOMPARE(amb.semresposta, 0);
        QVERIFY(amb.caixas.isEmpty());

        QVERIFY2(comparacaoimagem::conferir(vista, caso, motivo), qPrintable(motivo));
        if (comparacaoimagem::atualizando())
            QSKIP("reference rewritten");
    }
};

QUOPLA_TEST_MAIN(tst_desktop_capturas)
#include "tst_desktop_capturas.moc"
