// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "platform/formularios.h"
#include "tools/comandosferramentas.h"

#include <QLineEdit>
#include <QPushButton>

class tst_calculardias : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ambienteteste> amb;
    // Not owned here. It is valid from init until cleanup closes the windows, and the helpers
    // dereference it without a check.
    QWidget* janela = nullptr;

    // Null when no line edit has that name. calcular tests for this; resultado does not, so init
    // verifies txtdias beforehand.
    QLineEdit* caixa(const char* nome) const { return janela->findChild<QLineEdit*>(QLatin1String(nome)); }

    // Types both dates as a user would and presses the button.
    bool calcular(const QString& inicio, const QString& fim)
    {
        QLineEdit* a = caixa("txtinicio");
        QLineEdit* b = caixa("txtfim");
        auto* botao = janela->findChild<QPushButton*>(QStringLiteral("cmdcalcular"));
        if (!a || !b || !botao)
            return false;
        // keyClicks adds to the text already there, so a second call in one test would otherwise
        // append to the earlier date.
        a->clear();
        QTest::keyClicks(a, inicio);
        b->clear();
        QTest::keyClicks(b, fim);
        QTest::mouseClick(botao, Qt::LeftButton);
        // False if a field dropped a key or the click rewrote a date, so the invalid rows are
        // known to be in the fields exactly as written.
        return a->text() == inicio && b->text() == fim;
    }

    QString resultado() const { return caixa("txtdias")->text(); }

private slots:
    void init()
    {
        amb = std::make_unique<ambienteteste>();
        comandosferramentas::calculadora();
        janela = formularios::achar(QStringLiteral("frmcalculardias"));
        QVERIFY(janela);
        QVERIFY(QTest::qWaitForWindowExposed(janela));
        QVERIFY(caixa("txtdias"));
    }

    void cleanup()
    {
        QVERIFY(amb->fecharjanelas());
        amb.reset();
        janela = nullptr;
    }

    void calcula_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("esperado");
        // clang-format off
        QTest::newRow("equal dates") << "15/03/2026" << "15/03/2026" << "0 Days";
        // The count is end minus start and keeps its sign: 15 - 20 = -5.
        QTest::newRow("end before start") << "20/03/2026" << "15/03/2026" << "-5 Days";
        // 28 to 29 February is one day and 29 February to 1 March the second.
        QTest::newRow("leap day counted") << "28/02/2024" << "01/03/2024" << "2 Days";
        QTest::newRow("no leap day") << "28/02/2026" << "01/03/2026" << "1 Days";
        QTest::newRow("a year apart") << "15/03/2025" << "15/03/2026" << "365 Days";
        QTest::newRow("across a leap year") << "01/01/2024" << "01/01/2025" << "366 Days";
        QTest::newRow("one-digit day and month") << "5/3/2026" << "15/03/2026" << "10 Days";
        // Read day first, this runs from 1 February back to 2 January, -30 days; read month first
        // it would give 30.
        QTest::newRow("day before month, not month first") << "01/02/2026" << "02/01/2026" << "-30 Days";
        // clang-format on
    }

    void calcula()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, esperado);
        QVERIFY(calcular(inicio, fim));
        QCOMPARE(resultado(), esperado);
        // Pressing again with the same dates gives the same text; nothing accumulates.
        QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdcalcular")), Qt::LeftButton);
        QCOMPARE(resultado(), esperado);
        QVERIFY(amb->caixas.isEmpty());
    }

    void dataInvalidaMantemResultado_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        // clang-format off
        QTest::newRow("empty start") << "" << "15/03/2026";
        QTest::newRow("empty end") << "15/03/2026" << "";
        QTest::newRow("both empty") << "" << "";
        QTest::newRow("words") << "yesterday" << "15/03/2026";
        QTest::newRow("31 April") << "31/04/2026" << "01/05/2026";
        // Here only the end date is wrong, so checking the start alone would not pass.
        QTest::newRow("29 February, not leap") << "01/02/2026" << "29/02/2026";
        QTest::newRow("month 13") << "01/13/2026" << "15/03/2026";
        QTest::newRow("two-digit year") << "15/03/26" << "15/03/2026";
        QTest::newRow("stored order") << "2026/03/15" << "15/03/2026";
        QTest::newRow("other separator") << "15-03-2026" << "15/03/2026";
        // clang-format on
    }

    void dataInvalidaMantemResultado()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        // A valid result comes first, so that finding "10 Days" afterwards proves the refused
        // dates neither cleared nor replaced it.
        QVERIFY(calcular(QStringLiteral("01/01/2026"), QStringLiteral("11/01/2026")));
        QCOMPARE(resultado(), QStringLiteral("10 Days"));

        QVERIFY(calcular(inicio, fim));
        // One box per press, even in the row where both dates are empty.
        QCOMPARE(amb->caixas.size(), 1);
        const mensagem::Caixa c = amb->caixas.first();
        QCOMPARE(c.icone, mensagem::Icone::Aviso);
        QCOMPARE(c.titulo, QStringLiteral("Erro"));
        QCOMPARE(c.texto, QStringLiteral("The typed date is invalid!"));
        QVERIFY(!c.simnao);
        QCOMPARE(resultado(), QStringLiteral("10 Days"));
    }

    void resultadoNaoEditavel()
    {
        QVERIFY(calcular(QStringLiteral("01/01/2026"), QStringLiteral("11/01/2026")));
        QLineEdit* dias = caixa("txtdias");
        dias->setFocus();
        // In an editable field these keys would leave "10 Days9".
        QTest::keyClicks(dias, QStringLiteral("99"));
        QTest::keyClick(dias, Qt::Key_Backspace);
        QCOMPARE(dias->text(), QStringLiteral("10 Days"));
    }

    void mostrarDeNovoMantemConteudo()
    {
        QVERIFY(calcular(QStringLiteral("01/01/2026"), QStringLiteral("11/01/2026")));
        // The command runs while the window is open, so it must find that window again; a new one
        // would have lost the typed date.
        comandosferramentas::calculadora();
        QCOMPARE(formularios::achar(QStringLiteral("frmcalculardias")), janela);
        QCOMPARE(caixa("txtinicio")->text(), QStringLiteral("01/01/2026"));
        QCOMPARE(resultado(), QStringLiteral("10 Days"));
    }
};

QUOPLA_TEST_MAIN(tst_calculardias)
#include "tst_calculardias.moc"
