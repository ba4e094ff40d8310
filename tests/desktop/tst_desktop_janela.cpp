// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a desktop program: its pictures, menu font, placement, accessible names, tab order and
// keyboard access to every menu item.
#include "apoio/ambienteteste.h"

#include "app/frmprincipal.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// Separators are left out because the arrow keys step over them, so the size of this list also
// serves as the limit for the number of key presses.
QStringList nomesdoteclado(const QMenu* menu)
{
    QStringList nomes;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            nomes.append(a->objectName());
    return nomes;
}

// Where a key goes: the open menu if there is one, otherwise the widget with the focus.
QWidget* alvoteclado(QWidget* janela)
{
    // The popup comes first because an open menu takes the keyboard while the focus widget stays
    // in the window behind it. The last fallback gives keyClick() a widget even when nothing has
    // the focus.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::focusWidget() ? QApplication::focusWidget() : janela;
}

} // namespace

// Each test gets a new fixture with a single reminder. The tests of resource pictures only read
// files built into the program; the others open the main window through the fixture and leave
// closing it to cleanup().
class tst_desktop_janela : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_amb = std::make_unique<ambienteteste>();
        m_amb->inserir(QDate(2026, 3, 15), QStringLiteral("Dentist"), QStringLiteral("At ten"));
    }

    void cleanup()
    {
        QVERIFY(m_amb->fecharjanelas());
        // Read after the windows are closed, so whatever is counted while they close is included.
        QCOMPARE(m_amb->semresposta, 0);
        m_amb.reset();
    }

    void figuras_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("tamanho");
        // These five share their names with the toolbar's actions and measure 16 pixels; the nine
        // below are named after menu-bar items and measure 24.
        for (const char* n : {"novo", "editar", "remover", "preferencias", "sobre"})
            QTest::newRow(n) << QString::fromLatin1(n) << 16;
        for (const char* n : {"mnunovo", "mnueditar", "mnuremover", "mnusair", "mnusoftware", "mnusite", "mnusalvahtml",
                              "mnusalvatxt", "mnuimprimir"})
            QTest::newRow(n) << QString::fromLatin1(n) << 24;
    }

    // Each picture is in the program at its size and at double size, and is not an empty square.
    void figuras()
    {
        QFETCH(QString, nome);
        QFETCH(int, tamanho);
        // A picture that is missing from the resources loads as a null image of size 0 by 0, so
        // the size checks catch that too.
        const QImage simples(QStringLiteral(":/icones/%1.png").arg(nome));
        const QImage dupla(QStringLiteral(":/icones/%1@2x.png").arg(nome));
        QCOMPARE(simples.size(), QSize(tamanho, tamanho));
        QCOMPARE(dupla.size(), QSize(2 * tamanho, 2 * tamanho));
        int opacos = 0;
        for (int y = 0; y < tamanho; ++y)
            for (int x = 0; x < tamanho; ++x)
                opacos += qAlpha(simples.pixel(x, y)) == 255;
        // More than an eighth of the pixels must be fully opaque: at 16 pixels 256 / 8 = 32, so at
        // least 33; at 24 pixels 576 / 8 = 72, so at least 73. Only the single-size picture is
        // counted.
        QVERIFY2(opacos > tamanho * tamanho / 8, qPrintable(QString::number(opacos)));
    }

    void icone_do_programa_data()
    {
        QTest::addColumn<int>("tamanho");
        // Each size is a file of its own: row 48 loads quopla-48.png, which must measure 48 by 48.
        for (int t : {16, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(t))) << t;
    }

    void icone_do_programa()
    {
        QFETCH(int, tamanho);
        QCOMPARE(QImage(QStringLiteral(":/icones/quopla-%1.png").arg(tamanho)).size(), QSize(tamanho, tamanho));
    }

    // Every button shows its picture with its caption, whole, inside the toolbar's 42 pixels.
    void barra_de_ferramentas_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("legenda");
        QTest::newRow("novo") << "novo"
                              << "New reminder";
        QTest::newRow("editar") << "editar"
                                << "Edit reminder";
        QTest::newRow("remover") << "remover"
                                 << "Remove reminder";
        QTest::newRow("preferencias") << "preferencias"
                                      << "Preferences";
        QTest::newRow("sobre") << "sobre"
                               << "About";
    }

    void barra_de_ferramentas()
    {
        QFETCH(QString, chave);
        QFETCH(QString, legenda);
        frmprincipal* p = m_amb->abrirprincipal();
        QVERIFY(p);
        auto* barra = p->findChild<QToolBar*>(QStringLiteral("Toolbar"));
        QVERIFY(barra);
        // Searched among the toolbar's descendants, so the action has to be parented to the
        // toolbar and carry the key as its object name. widgetForAction() then leads from the
        // action to its button.
        auto* a = barra->findChild<QAction*>(chave);
        QVERIFY(a);
        auto* botao = qobject_cast<QToolButton*>(barra->widgetForAction(a));
        QVERIFY(botao);
        QVERIFY(botao->isVisible());
        QCOMPARE(botao->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(botao->text(), legenda);
        QVERIFY(!botao->icon().isNull());
        // A child's geometry is in its parent's coordinates, so it can be held directly against
        // the toolbar's rect().
        QVERIFY(barra->rect().contains(botao->geometry()));
        // A button lower than its size hint would cut its picture or caption.
        QVERIFY2(botao->height() >= botao->sizeHint().height(),
                 qPrintable(QStringLiteral("%1 < %2").arg(botao->height()).arg(botao->sizeHint().height())));
    }

    // The nine menu-bar items carry their pictures, shown 24 pixels square; no popup item carries one.
    void figuras_dos_menus()
    {
        frmprincipal* p = m_amb->abrirprincipal();
        QVERIFY(p);
        const QStringList comfigura = {"mnunovo", "mnueditar",    "mnuremover",  "mnusair",    "mnusoftware",
                                       "mnusite", "mnusalvahtml", "mnusalvatxt", "mnuimprimir"};
        for (QAction* titulo : p->menuBar()->actions()) {
            QMenu* m = titulo->menu();
            QVERIFY(m);
            // The menu is passed along so that the style answers for this widget, not with a
            // general default.
            QCOMPARE(m->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m), 24);
            for (QAction* a : m->actions()) {
                if (a->isSeparator() || a->menu())
                    continue;
                // Comparing the two booleans with != demands a picture exactly on the listed
                // items. Listed without one gives true != true and fails; unlisted without one
                // gives true != false and passes.
                QVERIFY2(a->icon().isNull() != comfigura.contains(a->objectName()), qPrintable(a->objectName()));
                QVERIFY2(m->actionGeometry(a).height() >= 26, qPrintable(a->objectName()));
            }
        }
        // The search for child menus is recursive, so nested submenus are covered as well.
        QList<QMenu*> popups = {p->mnupoupup()};
        popups += p->mnupoupup()->findChildren<QMenu*>();
        for (QMenu* m : popups)
            for (QAction* a : m->actions())
                QVERIFY2(a->icon().isNull(), qPrintable(a->objectName()));
    }

    void fonte_dos_menus()
    {
        frmprincipal* p = m_amb->abrirprincipal();
        QVERIFY(p);
        // The family is required only on machines that have it; elsewhere the checks just demand
        // an installed family.
        const bool tahoma = QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
        QList<QWidget*> menus = {p->menuBar(), p->mnupoupup()};
        for (QAction* titulo : p->menuBar()->actions())
            menus.append(titulo->menu());
        for (QMenu* m : p->mnupoupup()->findChildren<QMenu*>())
            menus.append(m);
        for (QWidget* m : menus) {
            // 9.75 points are 13 pixels at 96 dots per inch.
            QCOMPARE(m->font().pointSizeF(), 9.75);
            // The family asked for is one the machine has, so no silent substitution happens.
            QVERIFY2(QFontDatabase::families().contains(m->font().family()), qPrintable(m->font().family()));
            // font() holds the family that was asked for, QFontInfo the one really used for
            // drawing.
            QCOMPARE(QFontInfo(m->font()).family(), m->font().family());
            if (tahoma)
                QCOMPARE(m->font().family(), QStringLiteral("Tahoma"));
        }
    }

    void centrada_na_tela()
    {
        frmprincipal* p = m_amb->abrirprincipal();
        QVERIFY(p);
        const QRect tela = p->screen()->availableGeometry();
        // geometry() leaves out the title bar and frame, so it is the window's contents that must
        // be centred. The one pixel of slack absorbs the whole-number rounding in QRect::center().
        const QPoint desvio = p->geometry().center() - tela.center();
        QVERIFY2(qAbs(desvio.x()) <= 1 && qAbs(desvio.y()) <= 1,
                 qPrintable(QStringLiteral("off by %1,%2").arg(desvio.x()).arg(desvio.y())));
    }

    // Everything a screen reader can land on in the window says what it is.
    void nomes_acessiveis()
    {
        frmprincipal* p = m_amb->abrirprincipal();
        QVERIFY(p);
        // Roles that merely group or space out other controls; widgets with these roles may go
        // without a name.
        const QList<QAccessible::Role> recipientes = {QAccessible::Client, QAccessible::Pane, QAccessible::Grouping,
                                                      QAccessible::Separator, QAccessible::Whitespace};
        QStringList semnome;
        for (QWidget* w : p->findChildren<QWidget*>()) {
            // Hidden widgets are passed over, and so are children that are windows themselves,
            // such as menus.
            if (!w->isVisible() || w->isWindow())
                continue;
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
            QVERIFY(i);
            if (recipientes.contains(i->role()))
                continue;
            // Nameless widgets are gathered instead of failing at once, so a single run reports
            // them all.
            if (i->text(QAccessible::Name).trimmed().isEmpty())
                semnome.append(QStringLiteral("%1 (%2, role %3)")
                                   .arg(w->objectName(), QLatin1String(w->metaObject()->className()))
                                   .arg(int(i->role())));
        }
        QVERIFY2(semnome.isEmpty(), qPrintable(semnome.join(QStringLiteral("; "))));
    }

    void nomes_dos_controles_data()
    {
        // The object names of the buttons, which differ from their actions' names: "botaonovo"
        // here, "novo" in the toolbar test.
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QString>("nome");
        QTest::newRow("novo") << "botaonovo"
                              << "New reminder";
        QTest::newRow("editar") << "botaoeditar"
                                << "Edit reminder";
        QTest::newRow("remover") << "botaoremover"
                                 << "Remove reminder";
        QTest::newRow("preferencias") << "botaopreferencias"
                                      << "Preferences";
        QTest::newRow("sobre") << "botaosobre"
                               << "About";
        QTest::newRow("lblestatus") << "lblestatus"
                                    << "Info: Showing to all the reminders";
        QTest::newRow("lstlista") << "lstlista"
                                  << "Reminders";
        QTest::newRow("barraprogresso") << "barraprogresso"
                                        << "Loading reminders";
    }

    void nomes_dos_controles()
    {
        QFETCH(QString, controle);
        QFETCH(QString, nome);
        frmprincipal* p = m_amb->abrirprincipal();
        QVERIFY(p);
        // Visibility is not asked for, so a control that is hidden at this moment is checked too,
        // unlike in nomes_acessiveis().
        auto* w = p->findChild<QWidget*>(controle);
        QVERIFY(w);
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        QVERIFY(i);
        QCOMPARE(i->text(QAccessible::Name), nome);
    }

    // Tab walks the toolbar's buttons left to right, then the list, then wraps round.
    void ordem_de_tab()
    {
        frmprincipal* p = m_amb->abrirprincipal();
        QVERIFY(p);
        p->activateWindow();
        // QApplication::focusWidget() reports nothing until the window is active, so the wait has
        // to come before the focus checks.
        QTRY_VERIFY(p->isActiveWindow());
        auto* primeiro = p->findChild<QWidget*>(QStringLiteral("botaonovo"));
        QVERIFY(primeiro);
        primeiro->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), primeiro);
        // The list begins with the second stop, because the first already has the focus, and ends
        // with the first again: six presses show five moves forward and the wrap.
        const QStringList esperada = {"botaoeditar", "botaoremover", "botaopreferencias",
                                      "botaosobre",  "lstlista",     "botaonovo"};
        QStringList vista;
        for (qsizetype k = 0; k < esperada.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            vista.append(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        QCOMPARE(vista, esperada);
    }

    void teclado_alcanca_os_menus_data()
    {
        QTest::addColumn<bool>("poralt");
        QTest::addColumn<int>("menu");
        QTest::addColumn<QString>("item");
        // Menus stand in menu-bar order, because the index of each list is the number of times
        // Right is pressed to get there. The 18 items, tried with both keys, make 36 rows.
        const QList<QStringList> menus = {
            {"mnunovo", "mnueditar", "mnuremover", "mnusair"},
            {"mnutodos", "mnuhoje", "mnuamanha", "mnu7dias", "mnu15dias", "mnupreferencias"},
            {"mnusalvatxt", "mnusalvahtml", "mnuimprimir"},
            {"mnucalendario", "mnudias", "mnulembretesdata"},
            {"mnusoftware", "mnusite"},
        };
        for (bool alt : {false, true})
            for (int m = 0; m < menus.size(); ++m)
                for (const QString& item : menus[m])
                    QTest::newRow(qPrintable((alt ? QStringLiteral("Alt ") : QStringLiteral("F10 ")) + item))
                        << alt << m << item;
    }

    // From the keyboard alone (Alt or F10, the arrows) each item of the menu bar can be reached.
    void teclado_alcanca_os_menus()
    {
        QFETCH(bool, poralt);
        QFETCH(int, menu);
        QFETCH(QString, item);
        frmprincipal* p = m_amb->abrirprincipal();
        QVERIFY(p);
        p->activateWindow();
        QTRY_VERIFY(p->isActiveWindow());
        QMenuBar* barra = p->menuBar();

        // Alt alone highlights the first title without opening its menu: for menu 2, Right is
        // pressed twice and then Down opens it. F10 opens the first menu at once, so there Right
        // moves from one open menu to the next and no Down is needed.
        if (poralt) {
            QTest::keyClick(alvoteclado(p), Qt::Key_Alt);
            QTRY_COMPARE(barra->activeAction(), barra->actions().value(0));
            for (int i = 0; i < menu; ++i)
                QTest::keyClick(alvoteclado(p), Qt::Key_Right);
            QCOMPARE(barra->activeAction(), barra->actions().value(menu));
            QTest::keyClick(alvoteclado(p), Qt::Key_Down);
        } else {
            QTest::keyClick(alvoteclado(p), Qt::Key_F10);
            QTRY_VERIFY(QApplication::activePopupWidget());
            for (int i = 0; i < menu; ++i)
                QTest::keyClick(alvoteclado(p), Qt::Key_Right);
        }
        QMenu* aberto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(aberto);
        QCOMPARE(aberto, barra->actions().value(menu)->menu());

        // The names tell whether the item exists at all, which separates a missing item from one
        // the arrows cannot reach.
        const QStringList itens = nomesdoteclado(aberto);
        QVERIFY(itens.contains(item));
        // The current item is tested before each press, since opening the menu may already have
        // highlighted one. The limit is one press more than there are items, so an unreachable
        // item ends in the failing checks below instead of an endless loop.
        for (qsizetype passos = 0; passos <= itens.size(); ++passos) {
            if (aberto->activeAction() && aberto->activeAction()->objectName() == item)
                break;
            QTest::keyClick(aberto, Qt::Key_Down);
        }
        QVERIFY(aberto->activeAction());
        QCOMPARE(aberto->activeAction()->objectName(), item);
        QTest::keyClick(aberto, Qt::Key_Escape);
        // The target is looked up again because the first Escape may have closed the menu; this
        // one then makes the menu bar let go of the keyboard.
        QTest::keyClick(alvoteclado(p), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    // Return on a reached item runs it: here the "today" view, which checks its item.
    void enter_executa_o_item()
    {
        frmprincipal* p = m_amb->abrirprincipal();
        QVERIFY(p);
        p->activateWindow();
        QTRY_VERIFY(p->isActiveWindow());
        auto* hoje = p->findChild<QAction*>(QStringLiteral("mnuhoje"));
        QVERIFY(hoje);
        // Without this the final check would prove nothing, as the item could have been checked
        // from the start.
        QVERIFY(!hoje->isChecked());
        QTest::keyClick(alvoteclado(p), Qt::Key_F10);
        QTRY_VERIFY(QApplication::activePopupWidget());
        // One step to the right leads from the first menu to the second, which holds mnuhoje.
        QTest::keyClick(alvoteclado(p), Qt::Key_Right);
        auto* aberto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(aberto);
        // With no active item indexOf() gives -1, so the loop starts pressing; it ends on hoje or
        // on reaching index 2, where the comparison below fails.
        while (aberto->activeAction() != hoje && aberto->actions().indexOf(aberto->activeAction()) < 2)
            QTest::keyClick(aberto, Qt::Key_Down);
        QCOMPARE(aberto->activeAction(), hoje);
        QTest::keyClick(aberto, Qt::Key_Return);
        // Both waits keep the event loop running, so a command or a closing menu that finishes a
        // little later still counts.
        QTRY_VERIFY(hoje->isChecked());
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

private:
    // Set by init() and emptied by cleanup(), so each test works on reminders no other test has
    // touched.
    std::unique_ptr<ambienteteste> m_amb;
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp;
// without it the class's meta-object would be missing at link time.
QUOPLA_TEST_MAIN(tst_desktop_janela)
#include "tst_desktop_janela.moc"
