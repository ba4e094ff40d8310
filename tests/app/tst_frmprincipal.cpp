// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "app/barrastatus.h"
#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "platform/configuracoes.h"
#include "platform/formularios.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QToolBar>

namespace {

// The list's rows as "date|heading|remaining days".
QStringList linhas(frmprincipal* p)
{
    // Rows keep the model's order, so comparing the result with a list checks the order as well as
    // the content. A date without a day count leaves the text ending in a bar, as in
    // "someday|words|".
    QStringList r;
    const modelolista* m = p->lstlista()->modelo();
    for (int i = 0; i < m->rowCount(); ++i)
        r.append(m->celula(i, 0) + QLatin1Char('|') + m->celula(i, 1) + QLatin1Char('|') + m->celula(i, 2));
    return r;
}

QString visao()
{
    // The third argument comes back while no view is stored, which lets primeiraexecucao tell a
    // missing setting from a stored one.
    return configuracoes::ler(QStringLiteral("Preferencias"), QStringLiteral("Exibir"), QStringLiteral("(absent)"));
}

QStringList marcados(frmprincipal* p)
{
    // Gathers all marked view items instead of stopping at the first, so comparing with a one-item
    // list also proves that no other view is marked. The five actions must exist, since the
    // pointers are used unchecked.
    QStringList r;
    for (const char* n : {"mnutodos", "mnuhoje", "mnuamanha", "mnu7dias", "mnu15dias"})
        if (p->findChild<QAction*>(QLatin1String(n))->isChecked())
            r.append(QLatin1String(n));
    return r;
}

// Draws as Fusion, which puts an empty box beside a checkable item that is not checked, and keeps every menu item's
// drawing options.
class estilogravador : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the Fusion style created here, so nothing else has to delete
    // it.
    estilogravador() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* p, const QWidget* w) const override
    {
        // The cast gives null for options of another kind, and the separator test keeps lines out
        // of the count. The option is copied because the caller's object need not outlive the draw
        // call.
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opcao);
            item && elemento == CE_MenuItem && item->menuItemType != QStyleOptionMenuItem::Separator)
            itens.append(*item);
        QProxyStyle::drawControl(elemento, opcao, p, w);
    }

    // Mutable because drawControl is const in QStyle and still has to add to the list. It grows
    // with each paint, so a second paint of the same menu would add its items again.
    mutable QList<QStyleOptionMenuItem> itens;
};

} // namespace

class tst_frmprincipal : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void janela();
    void menus_data();
    void menus();
    void primeiraexecucao();
    void visoes_data();
    void visoes();
    void visaogravadaemmaiusculas();
    void marcasdoexibir_data();
    void marcasdoexibir();
    void visaodesconhecidamostratodos();
    void virada_data();
    void virada();
    void datainvalidanalista();
    void barradeprogressoescondida();
    void botaodireitoabrepopup();
    void bancoinvalidonaoencerra();
    void fecharfechaasoutrasjanelas();

private:
    std::unique_ptr<ambienteteste> amb;
    void inserirsemana(const QDate& hoje);
};

void tst_frmprincipal::init()
{
    // Qt Test calls this before each data row too, so no reminder, stored view or open window
    // passes from one row to the next.
    amb = std::make_unique<ambienteteste>();
}

void tst_frmprincipal::cleanup()
{
    // The count is compared before the windows are closed, and the environment is released last
    // because both checks go through it.
    QCOMPARE(amb->semresposta, 0);
    QVERIFY(amb->fecharjanelas());
    amb.reset();
}

// The offsets sit on both sides of each view's limits: -1 and 0, 0 and 1, 7 and 8, 15 and 16. Each
// title carries its offset, so a row that is wrongly listed or left out can be named from the
// failure text.
void tst_frmprincipal::inserirsemana(const QDate& hoje)
{
    // Out of date order, so that a list in date order shows.
    for (int d : {8, -1, 15, 0, 16, 7, 1})
        amb->inserir(hoje.addDays(d), QStringLiteral("d%1").arg(d));
}

void tst_frmprincipal::janela()
{
    frmprincipal* p = amb->abrirprincipal();
    QVERIFY(p);
    QCOMPARE(p->windowTitle(), QStringLiteral("System of Quopla  -  quopla.example"));
    QCOMPARE(p->centralWidget()->size(), QSize(545, 416));
    QCOMPARE(p->lblestatus()->geometry(), QRect(0, 42, 545, 20));
    QCOMPARE(p->lstlista()->geometry(), QRect(0, 61, 545, 329));
    QCOMPARE(p->StatusBar()->texto(), QStringLiteral(">  Hello, welcome to the software Quopla"));

    const QHeaderView* h = p->lstlista()->header();
    const QStringList cabecalhos{"Date", "Heading of the reminder", "Remaining days"};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(p->lstlista()->model()->headerData(i, Qt::Horizontal).toString(), cabecalhos[i]);
    // The designed widths, 79, 339 and 121: the date and the day count get what their texts need in the font
    // actually installed, at the heading's expense.
    QVERIFY(h->sectionSize(0) >= 79);
    QVERIFY(h->sectionSize(2) >= 121);
    // The three widths always add up to 539. If the date column needed 90 and the day count stayed
    // at 121, the heading would have 328 left.
    QCOMPARE(h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2), 79 + 339 + 121);

    QStringList botoes;
    // Name and text are joined in toolbar order, so a moved button fails like a renamed one, and a
    // separator would appear as an extra entry.
    for (QAction* a : p->findChild<QToolBar*>(QStringLiteral("Toolbar"))->actions())
        botoes.append(a->objectName() + QLatin1Char('=') + a->text());
    QCOMPARE(botoes, (QStringList{"novo=New reminder", "editar=Edit reminder", "remover=Remove reminder",
                                  "preferencias=Preferences", "sobre=About"}));
}

void tst_frmprincipal::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("itens");
    QTest::newRow("main") << ":: Main menu"
                          << QStringList{"mnunovo=&New reminder",
                                         "mnueditar=&Edit reminder",
                                         "mnuremover=&Remove reminder",
                                         "mnusincronizar=Synchronize",
                                         "sp2=-",
                                         "mnusair=&Exit"};
    QTest::newRow("view") << "View"
                          << QStringList{"mnutodos=All the reminders",
                                         "mnuhoje=But reminders of today",
                                         "mnuamanha=But reminders of tomorrow",
                                         "mnu7dias=But reminders of up to 7 days",
                                         "mnu15dias=But reminders of up to 15 days",
                                         "mnubusca=&Find...\tCtrl+F",
                                         "gdsf4=-",
                                         "mnupreferencias=Preferences"};
    QTest::newRow("reports") << "Reports"
                             << QStringList{"mnusalvatxt=To save in TXT", "mnusalvahtml=To save in HTML",
                                            "mnuimprimir=To Print"};
    QTest::newRow("tools") << "Resources you add"
                           << QStringList{"mnucalendario=Calendar", "mnudias=Calculator of days",
                                          "mnulembretesdata=To visualize reminder for date",
                                          "mnusincronia=Synchronization account"};
    QTest::newRow("about") << "About" << QStringList{"mnusoftware=The software", "sp1=-", "mnusite=It visits our site"};
    QTest::newRow("popup") << "POP"
                           << QStringList{"popnovo=&New reminder",
                                          "popeditar=&Edit reminder",
                                          "popremover=&Remove reminder",
                                          "popbusca=&Find...\tCtrl+F",
                                          "popsp1=-",
                                          "popret=Reports",
                                          "popsp3=-",
                                          "popsair=&Exit"};
    QTest::newRow("popup reports") << "popret"
                                   << QStringList{"poptxt=To save in TXT", "pophtml=To save in HTML",
                                                  "popimprimir=Print"};
}

void tst_frmprincipal::menus()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, itens);
    frmprincipal* p = amb->abrirprincipal();
    QVERIFY(p);

    // Stays null when no title in the menu bar matches, which the check after the search reports
    // with the name that was looked for.
    QMenu* m = nullptr;
    if (menu == QLatin1String("POP"))
        m = p->mnupoupup();
    else if (menu == QLatin1String("popret"))
        m = p->mnupoupup()->findChild<QMenu*>(QStringLiteral("popret"));
    else
        for (QAction* a : p->menuBar()->actions())
            if (a->text() == menu)
                m = a->menu();
    QVERIFY2(m, qPrintable(menu));

    QStringList obtidos;
    for (QAction* a : m->actions()) {
        // A separator is written as "-" whatever text it has, but its object name is still
        // compared.
        obtidos.append(a->objectName() + QLatin1Char('=') + (a->isSeparator() ? QStringLiteral("-") : a->text()));
        // The letters marked with & in the texts are mnemonics, not shortcuts, so "&New reminder"
        // passes here while a key sequence set on the action would fail.
        QVERIFY(a->shortcut().isEmpty());
    }
    QCOMPARE(obtidos, itens);
    // The popup never shows in the menu bar.
    for (QAction* a : p->menuBar()->actions())
        QVERIFY(a->menu() != p->mnupoupup());
}

void tst_frmprincipal::primeiraexecucao()
{
    QCOMPARE(visao(), QStringLiteral("(absent)"));
    frmprincipal* p = amb->abrirprincipal();
    QVERIFY(p);
    QCOMPARE(visao(), QStringLiteral("Todos"));
    QCOMPARE(marcados(p), QStringList{"mnutodos"});
    QCOMPARE(p->lblestatus()->text(), QStringLiteral("Info: Showing to all the reminders"));
    QVERIFY(amb->caixas.isEmpty());
    // There was no file to open on a first run, so a start without any message box must also have
    // left a database on disk.
    QVERIFY(QFile::exists(amb->banco()));
}

void tst_frmprincipal::visoes_data()
{
    // The menu column is the object name of the view's action, gravado the value expected in the
    // settings, and estatus the full label text, including the dates worked out from today.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("gravado");
    QTest::addColumn<QString>("estatus");
    QTest::addColumn<QStringList>("esperadas");
    // Today is 15/03/2026; each reminder is titled by its distance from today. Every view lists its reminders in
    // the order they were added.
    QTest::newRow("all") << "mnutodos"
                         << "Todos"
                         << "Info: Showing to all the reminders"
                         << QStringList{"23/03/2026|d8|8 Days", "14/03/2026|d-1|-1 Days", "30/03/2026|d15|15 Days",
                                        "15/03/2026|d0|0 Days", "31/03/2026|d16|16 Days", "22/03/2026|d7|7 Days",
                                        "16/03/2026|d1|1 Days"};
    QTest::newRow("today") << "mnuhoje"
                           << "Hoje"
                           << "Info: Showing only reminders of today 15/03/2026" << QStringList{"15/03/2026|d0|0 Days"};
    QTest::newRow("tomorrow") << "mnuamanha"
                              << "Amanha"
                              << "Info: Showing only reminders of tomorrow 16/03/2026"
                              << QStringList{"16/03/2026|d1|1 Days"};
    // Both ends count: 15/03 plus 7 days gives 22/03, so d0 and d7 are listed while d8 and the
    // past d-1 are not.
    QTest::newRow("7 days") << "mnu7dias"
                            << "7dias"
                            << "Info: Showing only reminders of up to 7 days between 15/03/2026 and 22/03/2026"
                            << QStringList{"15/03/2026|d0|0 Days", "22/03/2026|d7|7 Days", "16/03/2026|d1|1 Days"};
    QTest::newRow("15 days") << "mnu15dias"
                             << "15dias"
                             << "Info: Showing only reminders of up to 15 days between 15/03/2026 and 30/03/2026"
                             << QStringList{"23/03/2026|d8|8 Days", "30/03/2026|d15|15 Days", "15/03/2026|d0|0 Days",
                                            "22/03/2026|d7|7 Days", "16/03/2026|d1|1 Days"};
}

void tst_frmprincipal::visoes()
{
    QFETCH(QString, menu);
    QFETCH(QString, gravado);
    QFETCH(QString, estatus);
    QFETCH(QStringList, esperadas);
    // The offsets are counted from the day the environment takes as today, so this date has to
    // agree with it or the day counts in the expected rows shift.
    inserirsemana(QDate(2026, 3, 15));
    frmprincipal* p = amb->abrirprincipal();
    QVERIFY(p);
    // Choose the view twice: choosing the current view again reloads and keeps the mark.
    for (int vez = 0; vez < 2; ++vez) {
        // Triggering a checkable action flips its state, so the second round is where the mark of
        // the current view could get lost.
        p->findChild<QAction*>(menu)->trigger();
        QCOMPARE(marcados(p), QStringList{menu});
        QCOMPARE(visao(), gravado);
        QCOMPARE(p->lblestatus()->text(), estatus);
        QCOMPARE(linhas(p), esperadas);
    }

    // The view is remembered: a new start opens with it.
    amb->fecharjanelas();
    p = amb->abrirprincipal();
    QVERIFY(p);
    QCOMPARE(marcados(p), QStringList{menu});
    QCOMPARE(p->lblestatus()->text(), estatus);
    // The row count is enough here, since the rows of this view were compared one by one before
    // the restart.
    QCOMPARE(p->lstlista()->modelo()->rowCount(), esperadas.size());
}

void tst_frmprincipal::visaogravadaemmaiusculas()
{
    inserirsemana(QDate(2026, 3, 15));
    // Stored before the window opens. The name is matched without regard to case, and the opening
    // then writes it back in its usual spelling, so HOJE becomes Hoje in the settings.
    configuracoes::gravar(QStringLiteral("Preferencias"), QStringLiteral("Exibir"), QStringLiteral("HOJE"));
    frmprincipal* p = amb->abrirprincipal();
    QVERIFY(p);
    QCOMPARE(marcados(p), QStringList{"mnuhoje"});
    QCOMPARE(visao(), QStringLiteral("Hoje"));
    QCOMPARE(linhas(p), QStringList{"15/03/2026|d0|0 Days"});
}

void tst_frmprincipal::marcasdoexibir_data()
{
    QTest::addColumn<QString>("gravado");
    QTest::addColumn<QString>("escolhido"); // a view item chosen after the start, or empty
    QTest::addColumn<QString>("marcado");   // the only item drawn with a mark, or empty

    QTest::newRow("todos") << "todos"
                           << ""
                           << "All the reminders";
    QTest::newRow("hoje") << "Hoje"
                          << ""
                          << "But reminders of today";
    QTest::newRow("15 dias") << "15dias"
                             << ""
                             << "But reminders of up to 15 days";
    QTest::newRow("hoje, depois amanha") << "hoje"
                                         << "mnuamanha"
                                         << "But reminders of tomorrow";
    QTest::newRow("7 dias de novo") << "7dias"
                                    << "mnu7dias"
                                    << "But reminders of up to 7 days";
    QTest::newRow("visao desconhecida") << "semana"
                                        << ""
                                        << "";
}

// The View menu as it is drawn: a mark beside the chosen view only, and beside the other items nothing at all,
// not even an empty box.
void tst_frmprincipal::marcasdoexibir()
{
    QFETCH(QString, gravado);
    QFETCH(QString, escolhido);
    QFETCH(QString, marcado);

    configuracoes::gravar(QStringLiteral("Preferencias"), QStringLiteral("Exibir"), gravado);
    frmprincipal* p = amb->abrirprincipal();
    QVERIFY(p);
    if (!escolhido.isEmpty())
        p->findChild<QAction*>(escolhido)->trigger();
    auto* exibir = p->menuBar()->findChild<QMenu*>(QStringLiteral("mnuexibir"));
    QVERIFY(exibir);

    estilogravador gravador;
    exibir->setStyle(&gravador);
    const auto restaurar = qScopeGuard([exibir] { exibir->setStyle(nullptr); });
    exibir->adjustSize();
    const QImage imagem = exibir->grab().toImage();
    QVERIFY(!imagem.isNull());

    QStringList desenhados;
    QStringList marcados;
    for (const QStyleOptionMenuItem& item : gravador.itens) {
        desenhados.append(item.text);
        // An item the style may draw an indicator for: checkable, or with a check type of its own.
        if (item.checkType != QStyleOptionMenuItem::NotCheckable) {
            QVERIFY2(item.checked, qPrintable(item.text + QStringLiteral(": an empty check box")));
            marcados.append(item.text);
        }
    }
    QCOMPARE(desenhados.size(), 7); // the five views, Find and Preferences
    QCOMPARE(marcados, marcado.isEmpty() ? QStringList() : QStringList{marcado});
}

void tst_frmprincipal::visaodesconhecidamostratodos()
{
    inserirsemana(QDate(2026, 3, 15));
    configuracoes::gravar(QStringLiteral("Preferencias"), QStringLiteral("Exibir"), QStringLiteral("semana"));
    frmprincipal* p = amb->abrirprincipal();
    QVERIFY(p);
    QVERIFY(marcados(p).isEmpty());
    QCOMPARE(p->lblestatus()->text(), QStringLiteral("Estatus: Mostrando todos os lembretes"));
    // An unknown name is left in the settings as it was, unlike HOJE, which is rewritten. All
    // seven reminders are listed, but no view is marked, not even mnutodos.
    QCOMPARE(visao(), QStringLiteral("semana"));
    QCOMPARE(p->lstlista()->modelo()->rowCount(), 7);
    QVERIFY(amb->caixas.isEmpty());
}

void tst_frmprincipal::virada_data()
{
    // Each case names today, the view to choose and the rows that must remain out of the six that
    // virada() adds for all cases.
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("esperadas");
    QTest::newRow("tomorrow after 28 February")
        << QDate(2006, 2, 28) << "mnuamanha" << QStringList{"01/03/2006|in March|1 Days"};
    // 2008 has a 29 February, so the day after the 28th is still in February, while in 2006 it is
    // 1 March.
    QTest::newRow("tomorrow after 28 February, leap year")
        << QDate(2008, 2, 28) << "mnuamanha" << QStringList{"29/02/2008|leap day|1 Days"};
    // 31/12/2006 plus 7 days is 07/01/2007, which is still listed. The reminder of 08/01/2007 lies
    // one day beyond the limit and must stay out.
    QTest::newRow("7 days across the year end")
        << QDate(2006, 12, 31) << "mnu7dias"
        << QStringList{"31/12/2006|new year's eve|0 Days", "01/01/2007|new year|1 Days", "07/01/2007|a week on|7 Days"};
}

void tst_frmprincipal::virada()
{
    QFETCH(QDate, hoje);
    QFETCH(QString, menu);
    QFETCH(QStringList, esperadas);
    // Today is moved before the window opens, so the first load and the later choice of view work
    // from the same date.
    amb->fixarhoje(hoje);
    for (const auto& [dia, titulo] : {std::pair{"2006/03/01", "in March"},
                                      {"2008/02/29", "leap day"},
                                      {"2006/12/31", "new year's eve"},
                                      {"2007/01/01", "new year"},
                                      {"2007/01/07", "a week on"},
                                      {"2007/01/08", "too far"}})
        amb->inserir(QLatin1String(dia), QString::fromUtf8(titulo));
    frmprincipal* p = amb->abrirprincipal();
    QVERIFY(p);
    p->findChild<QAction*>(menu)->trigger();
    // Both lists are sorted as text, so only the set of rows counts here. The order within a view
    // is checked in visoes().
    QStringList obtidas = linhas(p);
    obtidas.sort();
    QStringList ordenadas = esperadas;
    ordenadas.sort();
    QCOMPARE(obtidas, ordenadas);
}

void tst_frmprincipal::datainvalidanalista()
{
    // Given as text because a QDate cannot hold these values: 30 February does not exist and
    // "someday" is no date at all.
    amb->inserir(QStringLiteral("2026/02/30"), QStringLiteral("impossible"));
    amb->inserir(QStringLiteral("someday"), QStringLiteral("words"));
    amb->inserir(QDate(2026, 3, 18), QStringLiteral("fine"));
    frmprincipal* p = amb->abrirprincipal();
    QVERIFY(p);
    // A date that cannot be read is shown as it was stored, with an empty day count, and does not
    // stop the rows after it. The valid one is turned round to 18/03/2026 and gets 3 days.
    QCOMPARE(linhas(p), (QStringList{"2026/02/30|impossible|", "someday|words|", "18/03/2026|fine|3 Days"}));
    QVERIFY(amb->caixas.isEmpty());
}

void tst_frmprincipal::barradeprogressoescondida()
{
    frmprincipal* p = amb->abrirprincipal();
    QVERIFY(p);
    QVERIFY(!p->barraprogresso()->isVisible());
    QCOMPARE(p->barraprogresso()->maximum(), 1); // an empty result: rows + 1

    // Added after the window has loaded its empty list, so these two rows reach the bar only with
    // the carregarlista call below.
    amb->inserir(QDate(2026, 3, 15), QStringLiteral("one"));
    amb->inserir(QDate(2026, 3, 16), QStringLiteral("two"));
    int mudancas = 0;
    int visivel = 0;
    int maior = 0;
    connect(p->barraprogresso(), &QProgressBar::valueChanged, p, [&](int v) {
        ++mudancas;
        // Adds 1 for each change that happens while the bar is visible and 0 otherwise, so the two
        // counters are equal only if it was never hidden during a change.
        visivel += p->barraprogresso()->isVisible();
        maior = std::max(maior, v);
    });
    p->carregarlista();
    QCOMPARE(p->barraprogresso()->maximum(), 3);
    // With two rows the range ends at 3, but the highest value reported is 2, the number of the
    // last row.
    QCOMPARE(maior, 2);
    QVERIFY(mudancas > 0);
    // Checking first that something changed matters, because 0 equals 0 would pass for a bar that
    // never moved.
    QCOMPARE(visivel, mudancas); // the bar shows while it moves
    QVERIFY(!p->barraprogresso()->isVisible());
}

void tst_frmprincipal::botaodireitoabrepopup()
{
    frmprincipal* p = amb->abrirprincipal();
    QVERIFY(p);
    // The clicks go to the viewport, since that is the widget of a scrolling view that receives
    // the mouse. The list is empty here, so the popup has to open without a reminder under the
    // pointer.
    QWidget* area = p->lstlista()->viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(!p->mnupoupup()->isVisible());
    QTest::mouseClick(area, Qt::RightButton, {}, QPoint(50, 50));
    // Keeps the event loop running until the popup appears or the wait times out, so the popup
    // need not be open the moment the click returns.
    QTRY_VERIFY(p->mnupoupup()->isVisible());
    // An open popup holds the mouse and keyboard, so it is put away before cleanup closes the
    // windows.
    p->mnupoupup()->hide();
}

void tst_frmprincipal::bancoinvalidonaoencerra()
{
    QFile f(amb->banco());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Fills the file with one repeated byte, so it has content but no database header. An empty or
    // absent file would not do, as a first run creates a usable database.
    f.write(QByteArray(2048, '\x7f'));
    f.close();

    frmprincipal* p = amb->abrirprincipal();
    QVERIFY(p);
    QVERIFY(!amb->caixas.isEmpty());
    // How many boxes appear is left open, but at least one must, and each has to carry this same
    // title and text.
    for (const auto& c : amb->caixas) {
        QCOMPARE(c.titulo, QStringLiteral("Erro"));
        QCOMPARE(c.texto,
                 QStringLiteral("Ocorreu o seguinte erro ao tentar abrir o banco de dados: file is not a database"));
    }
    QCOMPARE(p->lstlista()->modelo()->rowCount(), 0);
    QVERIFY(!p->barraprogresso()->isVisible());
    QVERIFY(p->isVisible());
    // The failed opening must leave the user's file in place. A start that emptied it or put a new
    // database there would be likely to change the size.
    QCOMPARE(QFileInfo(amb->banco()).size(), 2048);
}

void tst_frmprincipal::fecharfechaasoutrasjanelas()
{
    frmprincipal* p = amb->abrirprincipal();
    QVERIFY(p);
    // Filled by the destroyed signals in the order the windows die, which is what the last
    // comparison reads.
    QStringList fechadas;
    for (const char* nome : {"primeira", "segunda", "terceira"}) {
        QWidget* w = formularios::mostrar(QLatin1String(nome), [nome] {
            auto* j = new QWidget;
            j->setObjectName(QLatin1String(nome));
            return j;
        });
        // With p as the context the connection ends when p is destroyed, so a window that outlived
        // the main one would be missing from the list. The lambda copies nome, which points to a
        // literal and stays valid.
        connect(w, &QObject::destroyed, p, [&fechadas, nome] { fechadas.append(QLatin1String(nome)); });
    }
    // Showing a loaded window again does not load a second one.
    formularios::mostrar(QStringLiteral("segunda"), [] { return static_cast<QWidget*>(nullptr); });
    // Three windows and the main one. A fifth entry would mean that showing "segunda" again had
    // registered another window.
    QCOMPARE(formularios::carregados().size(), 4);

    p->findChild<QAction*>(QStringLiteral("mnusair"))->trigger();
    // Objects released with deleteLater are destroyed only when their deferred delete events are
    // delivered, and no event loop runs here to do it. Without this call the destroyed signals
    // could come after the comparison.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The windows close in the reverse of the order they were opened in, the last one first.
    QCOMPARE(fechadas, (QStringList{"terceira", "segunda", "primeira"}));
    QVERIFY(formularios::carregados().isEmpty());
}

QUOPLA_TEST_MAIN(tst_frmprincipal)
#include "tst_frmprincipal.moc"
