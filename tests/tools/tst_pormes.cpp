// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "platform/formularios.h"
#include "store/modgeral.h"
#include "tools/comandosferramentas.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QTableView>

namespace {

// Handed to the environment as its date, so that expected counts such as "-3 Days" don't change
// with the day the tests run.
const QDate hoje(2026, 3, 15);

// Clicks a day on a month calendar the way a user does: the month is brought up, then the day's cell is clicked.
bool escolher(QWidget* janela, const QDate& dia)
{
    auto* calendario = janela->findChild<QCalendarWidget*>(QStringLiteral("calendario"));
    if (!calendario)
        return false;
    // Selecting first moves the grid's current index to the day, which gives the cell to click.
    // Setting a day that is already selected emits no signal, so the click is what makes picking
    // the same day again count as a pick.
    calendario->setSelectedDate(dia);
    auto* grade = calendario->findChild<QTableView*>();
    if (!grade || !grade->currentIndex().isValid())
        return false;
    // visualRect gives viewport coordinates, so the click has to go to the viewport and not to the
    // table view itself.
    const QRect celula = grade->visualRect(grade->currentIndex());
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    // Catches a click that landed on another day's cell.
    return calendario->selectedDate() == dia;
}

// Turns each row into "date|title|days" from columns 0 to 2, so that one comparison covers
// content, order and number of rows.
QStringList linhas(QWidget* janela)
{
    QStringList r;
    auto* lista = janela->findChild<listalembretes*>(QStringLiteral("lstlista"));
    // The marker keeps a missing list apart from an empty one, which several tests expect.
    if (!lista)
        return {QStringLiteral("<no list>")};
    const modelolista* m = lista->modelo();
    for (int i = 0; i < m->rowCount(); ++i)
        r.append(m->celula(i, 0) + QLatin1Char('|') + m->celula(i, 1) + QLatin1Char('|') + m->celula(i, 2));
    return r;
}

} // namespace

class tst_pormes : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ambienteteste> amb;

    // Returns null when the window isn't found or never gets exposed. A second call while the
    // window is open yields the same widget, which mostrarDeNovoNaoRecarrega relies on.
    QWidget* abrir()
    {
        comandosferramentas::pordata();
        QWidget* janela = formularios::achar(QStringLiteral("frmpormes"));
        if (!janela || !QTest::qWaitForWindowExposed(janela))
            return nullptr;
        return janela;
    }

private slots:
    void init()
    {
        amb = std::make_unique<ambienteteste>(hoje);
        amb->inserir(hoje, QStringLiteral("Pay the rent"));
        amb->inserir(hoje.addDays(-3), QStringLiteral("Dentist"));
        // Same day and title as the one before, so a list that merged equal rows would show one
        // instead of two.
        amb->inserir(hoje.addDays(-3), QStringLiteral("Dentist"), QStringLiteral("second visit"));
        amb->inserir(hoje.addDays(5), QStringLiteral("Birthday"));
        // Shares day and month with hoje. A lookup that ignored the year would bring it into
        // today's rows.
        amb->inserir(QDate(2027, 3, 15), QStringLiteral("Next year"));
        // Has to come before the window opens: without a connection at that moment the list stays
        // empty and no message appears.
        modgeral::conectarbanco(); // the main window's connection, which the window borrows
    }

    void cleanup()
    {
        QVERIFY(amb->fecharjanelas());
        QCOMPARE(amb->semresposta, 0);
        amb.reset();
    }

    void abreNoDiaDeHoje()
    {
        QWidget* janela = abrir();
        QVERIFY(janela);
        QCOMPARE(linhas(janela), QStringList{QStringLiteral("15/03/2026|Pay the rent|0 Days")});
        QVERIFY(amb->caixas.isEmpty());
    }

    void escolherDia_data()
    {
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("today") << hoje << QStringList{QStringLiteral("15/03/2026|Pay the rent|0 Days")};
        QTest::newRow("three days back, same title twice")
            << hoje.addDays(-3)
            << QStringList{QStringLiteral("12/03/2026|Dentist|-3 Days"), QStringLiteral("12/03/2026|Dentist|-3 Days")};
        QTest::newRow("ahead") << hoje.addDays(5) << QStringList{QStringLiteral("20/03/2026|Birthday|5 Days")};
        // No 29 February falls between the two dates, hence 365.
        QTest::newRow("same day next year")
            << QDate(2027, 3, 15) << QStringList{QStringLiteral("15/03/2027|Next year|365 Days")};
        QTest::newRow("nothing that day") << QDate(2026, 3, 1) << QStringList{};
    }

    void escolherDia()
    {
        QFETCH(QDate, dia);
        QFETCH(QStringList, esperado);
        QWidget* janela = abrir();
        QVERIFY(janela);
        QVERIFY(escolher(janela, dia));
        QCOMPARE(linhas(janela), esperado);
        QVERIFY(amb->caixas.isEmpty());
    }

    // The row count goes from two to one to none, so rows left over from an earlier pick would
    // show.
    void outraEscolhaEsvaziaALista()
    {
        QWidget* janela = abrir();
        QVERIFY(janela);
        QVERIFY(escolher(janela, hoje.addDays(-3)));
        QCOMPARE(linhas(janela).size(), 2);
        QVERIFY(escolher(janela, hoje.addDays(5)));
        QCOMPARE(linhas(janela), QStringList{QStringLiteral("20/03/2026|Birthday|5 Days")});
        QVERIFY(escolher(janela, QDate(2026, 3, 2)));
        QCOMPARE(linhas(janela), QStringList{});
    }

    void lembreteNovoSoAparecenaProximaEscolha()
    {
        QWidget* janela = abrir();
        QVERIFY(janela);
        QVERIFY(amb->inserir(hoje, QStringLiteral("Added elsewhere")) > 0);
        // Lets any queued refresh run first, so the unchanged list below means that none was
        // pending.
        QCoreApplication::processEvents();
        QCOMPARE(linhas(janela), QStringList{QStringLiteral("15/03/2026|Pay the rent|0 Days")});

        QVERIFY(escolher(janela, hoje));
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(linhas(janela), (QStringList{QStringLiteral("15/03/2026|Pay the rent|0 Days"),
                                              QStringLiteral("15/03/2026|Added elsewhere|0 Days")}));
    }

    void mostrarDeNovoNaoRecarrega()
    {
        QWidget* janela = abrir();
        QVERIFY(janela);
        QVERIFY(escolher(janela, hoje.addDays(5)));
        QVERIFY(amb->inserir(hoje.addDays(5), QStringLiteral("Party")) > 0);

        // Opening again returns the same window with its picked day and old rows; Party stays out
        // because no new pick was made.
        QCOMPARE(abrir(), janela);
        QCOMPARE(linhas(janela), QStringList{QStringLiteral("20/03/2026|Birthday|5 Days")});
        QCOMPARE(janela->findChild<QCalendarWidget*>(QStringLiteral("calendario"))->selectedDate(), hoje.addDays(5));
    }

    // The window borrows the shared connection: when there is none, a pick reports the store's complaint instead
    // of quietly opening one, and the window stays usable.
    void falhaNaEscolhaEhMostrada()
    {
        QWidget* janela = abrir();
        QVERIFY(janela);
        // Dropped after opening, so the first load has succeeded and the one box counted below
        // belongs to the pick.
        modgeral::liberar();

        QVERIFY(escolher(janela, hoje.addDays(-3)));
        QCOMPARE(amb->caixas.size(), 1);
        const mensagem::Caixa caixa = amb->caixas.first();
        QCOMPARE(caixa.icone, mensagem::Icone::Critico);
        QCOMPARE(caixa.titulo, QStringLiteral("Erro"));
        QVERIFY2(caixa.texto.startsWith(QStringLiteral("The following error occurred: ")), qPrintable(caixa.texto));
        // The store's own text has to follow the fixed prefix.
        QVERIFY(caixa.texto.size() > QStringLiteral("The following error occurred: ").size());
        // The failed pick also clears the row shown since opening, so no reminder of another day
        // stays under the new date.
        QCOMPARE(linhas(janela), QStringList{});
        QVERIFY(janela->isVisible());

        modgeral::conectarbanco();
        QVERIFY(escolher(janela, hoje.addDays(-3)));
        QCOMPARE(linhas(janela).size(), 2);
        // Still the one box from before: the pick after reconnecting raised no new one.
        QCOMPARE(amb->caixas.size(), 1);
    }

    void falhaAoCarregarEhSilenciosa()
    {
        // Dropped before opening, so it is the first load that fails. Unlike a failed pick, it
        // shows no box.
        modgeral::liberar();
        QWidget* janela = abrir();
        QVERIFY(janela);
        QCOMPARE(linhas(janela), QStringList{});
        QVERIFY(amb->caixas.isEmpty());
    }

    void colunasinteiras_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("familia"); // empty: the window's own font
        QTest::addColumn<int>("pontos");
        // 646 days before 15/03/2026 is 07/06/2024, which gives a count with a sign and three
        // digits; 10000 below gives five digits.
        QTest::newRow("passado distante") << -646 << "" << 0;
        QTest::newRow("hoje") << 0 << "" << 0;
        QTest::newRow("futuro distante") << 10000 << "" << 0;
        // As on a desktop whose fonts are larger than the design's.
        QTest::newRow("passado distante, letra maior") << -646 << "DejaVu Sans" << 14;
        QTest::newRow("futuro distante, letra grande") << 10000 << "Liberation Sans" << 22;
    }

    // The picked day's date and day count, and both their headers, show whole in the list's font, also when that
    // font changes while the window is open.
    void colunasinteiras()
    {
        QFETCH(int, dias);
        QFETCH(QString, familia);
        QFETCH(int, pontos);
        amb->inserir(hoje.addDays(dias), QStringLiteral("Far away"));
        QWidget* janela = abrir();
        QVERIFY(janela);
        QVERIFY(escolher(janela, hoje.addDays(dias)));
        auto* lista = janela->findChild<listalembretes*>(QStringLiteral("lstlista"));
        QVERIFY(lista);
        // Set after the pick, with the rows already in place, so the columns have to adapt to the
        // new font without a reload.
        if (!familia.isEmpty()) {
            QFont fonte(familia);
            fonte.setPointSize(pontos);
            fonte.setBold(true);
            lista->setFont(fonte);
        }
        // With dias 0 the day holds two reminders, Pay the rent and Far away, so the count isn't
        // fixed at one.
        QVERIFY(lista->modelo()->rowCount() >= 1);
        if (qEnvironmentVariableIsSet("QUOPLA_ESCALA_TESTE"))
            QCOMPARE(lista->devicePixelRatioF(), qEnvironmentVariable("QUOPLA_ESCALA_TESTE").toDouble());
        QString motivo;
        // Column 1, the title, is left out: only the date and the day count have to fit whole.
        QVERIFY2(apoioteste::colunasinteiras(lista, {0, 2}, motivo), qPrintable(motivo));
        // Lower bounds for every row: a larger font may widen these columns, but a short text such
        // as "0 Days" must not shrink them below this.
        QVERIFY(lista->header()->sectionSize(0) >= 89);
        QVERIFY(lista->header()->sectionSize(2) >= 123);
    }
};

QUOPLA_TEST_MAIN(tst_pormes)
#include "tst_pormes.moc"
