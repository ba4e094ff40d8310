// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "app/frmprincipal.h"
#include "platform/formularios.h"
#include "platform/site.h"
#include "tools/comandosferramentas.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>

namespace {

using comando = void (*)();

// Counts visible top-level windows with this name. Comparing the pointer from achar cannot reveal
// a second window of the same name, so the tests for single windows use this count as well.
int quantas(const QString& nome)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible())
            ++n;
    return n;
}

} // namespace

class tst_ferramentas : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ambienteteste> amb;

    // Runs the command, then waits until the window is on screen. Null means it was not found or
    // was not exposed in time, so callers verify the result before using it.
    QWidget* mostrar(comando c, const QString& nome)
    {
        c();
        QWidget* janela = formularios::achar(nome);
        if (!janela || !QTest::qWaitForWindowExposed(janela))
            return nullptr;
        return janela;
    }

    QLabel* link(QWidget* sobre) const { return sobre->findChild<QLabel*>(QStringLiteral("Label5")); }

private slots:
    // The fixed date lets calendariosComecamHoje compare with constants whatever day the tests
    // run.
    void init() { amb = std::make_unique<ambienteteste>(QDate(2026, 7, 4)); }

    void cleanup()
    {
        QVERIFY(amb->fecharjanelas());
        amb.reset();
    }

    void janelas_data()
    {
        QTest::addColumn<comando>("abrir");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QSize>("tamanho");
        // The cast gives the value the exact type of the column, which Qt Test compares when the
        // row is filled. The size is that of the window without its frame.
        QTest::newRow("for date") << comando(comandosferramentas::pordata) << "frmpormes"
                                  << "To visualize reminders for month" << QSize(736, 386);
        QTest::newRow("calculator") << comando(comandosferramentas::calculadora) << "frmcalculardias"
                                    << "Calculator of days" << QSize(420, 210);
        QTest::newRow("calendar") << comando(comandosferramentas::calendario) << "frmcalendario"
                                  << "Calendar" << QSize(440, 383);
        QTest::newRow("about") << comando(comandosferramentas::sobre) << "frmsobre"
                               << "About of software" << QSize(341, 298);
    }

    // Each command shows its own window once, modeless, with its caption, size and icon; showing it again brings
    // the same window forward, and after a close the next show starts a new one.
    void janelas()
    {
        QFETCH(comando, abrir);
        QFETCH(QString, nome);
        QFETCH(QString, legenda);
        QFETCH(QSize, tamanho);

        QWidget* janela = mostrar(abrir, nome);
        QVERIFY(janela);
        QCOMPARE(janela->windowTitle(), legenda);
        QCOMPARE(janela->size(), tamanho);
        QVERIFY(!janela->isModal());
        QVERIFY(!janela->windowIcon().isNull());
        QVERIFY(!(janela->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        // The second show must return the same pointer, and the count must stay at one.
        QCOMPARE(mostrar(abrir, nome), janela);
        QCOMPARE(quantas(nome), 1);

        QVERIFY(formularios::descarregar(janela));
        // Objects released with deleteLater stay alive until their event is delivered. Delivering
        // it here lets the next line see the window gone without waiting for the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!formularios::achar(nome));
        // The new pointer is not compared with the old one, because a new window may be given the
        // same address.
        QVERIFY(mostrar(abrir, nome));
        QCOMPARE(quantas(nome), 1);
    }

    void calendariosComecamHoje_data()
    {
        QTest::addColumn<comando>("abrir");
        QTest::addColumn<QString>("nome");
        QTest::newRow("calendar") << comando(comandosferramentas::calendario) << "frmcalendario";
        QTest::newRow("for date") << comando(comandosferramentas::pordata) << "frmpormes";
    }

    void calendariosComecamHoje()
    {
        QFETCH(comando, abrir);
        QFETCH(QString, nome);
        QWidget* janela = mostrar(abrir, nome);
        QVERIFY(janela);
        // Searched by type and not by name, so the same test serves both windows.
        auto* calendario = janela->findChild<QCalendarWidget*>();
        QVERIFY(calendario);
        QCOMPARE(calendario->selectedDate(), QDate(2026, 7, 4));
        // The month on display is separate from the selected day, so both are checked.
        QCOMPARE(calendario->monthShown(), 7);
    }

    // The menu item and the toolbar button reach the same About window.
    void sobreDoMenuEDaBarraUmaVez()
    {
        frmprincipal* principal = amb->abrirprincipal();
        QVERIFY(principal);
        auto* item = principal->findChild<QAction*>(QStringLiteral("mnusoftware"));
        QVERIFY(item);
        item->trigger();
        QWidget* sobre = formularios::achar(QStringLiteral("frmsobre"));
        QVERIFY(sobre);
        // Menu, toolbar and menu again: whichever way comes second must find the window that is
        // already open.
        principal->Toolbar_ButtonClick(QStringLiteral("sobre"));
        item->trigger();
        QCOMPARE(formularios::achar(QStringLiteral("frmsobre")), sobre);
        QCOMPARE(quantas(QStringLiteral("frmsobre")), 1);
    }

    void sobreMostraFaixaETextos()
    {
        QWidget* sobre = mostrar(comandosferramentas::sobre, QStringLiteral("frmsobre"));
        QVERIFY(sobre);
        auto* imagem = sobre->findChild<QLabel*>(QStringLiteral("Image1"));
        QVERIFY(imagem);
        // A picture that failed to load would give an empty pixmap and not 260 by 88.
        QCOMPARE(imagem->pixmap().size(), QSize(260, 88));
        QCOMPARE(sobre->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("System of Quopla"));
        QCOMPARE(sobre->findChild<QLabel*>(QStringLiteral("Label6"))->text(), QStringLiteral("Version 1.0"));
        QCOMPARE(sobre->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Created by:"));
        QVERIFY(!sobre->findChild<QLabel*>(QStringLiteral("Label3"))->text().isEmpty());
        QVERIFY(!sobre->findChild<QLabel*>(QStringLiteral("Label4"))->text().isEmpty());
        // The whole address must be readable: the link is as wide as its text.
        QLabel* l = link(sobre);
        QCOMPARE(l->text(), site::endereco());
        // sizeHint is the width the text needs; a narrower label would cut the address.
        QVERIFY(l->width() >= l->sizeHint().width());
        // geometry is relative to the label's parent, so this comparison relies on the link lying
        // directly in the window.
        QVERIFY(sobre->rect().contains(l->geometry()));
    }

    void linkAbreOSiteACadaClique()
    {
        QWidget* sobre = mostrar(comandosferramentas::sobre, QStringLiteral("frmsobre"));
        QVERIFY(sobre);
        QLabel* l = link(sobre);
        QVERIFY(l);
        QCOMPARE(l->cursor().shape(), Qt::PointingHandCursor);

        QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
        QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
        // Two clicks give two entries, so the link still works after its first use. The outer
        // parentheses keep the macro from splitting the list at its comma.
        QCOMPARE(amb->abertos, (QList<QUrl>{QUrl(site::endereco()), QUrl(site::endereco())}));

        // Beside the link, or with the other button, nothing is opened.
        QTest::mouseClick(sobre, Qt::LeftButton, {}, QPoint(l->geometry().left() - 4, l->geometry().center().y()));
        QTest::mouseClick(l, Qt::RightButton, {}, l->rect().center());
        // Still the two entries from the left clicks: the click 4 pixels left of the link and the
        // right click added none.
        QCOMPARE(amb->abertos.size(), 2);
        QCOMPARE(amb->abertos.first().toString(), l->text());
        QVERIFY(amb->caixas.isEmpty());
    }

    void comandoDoSiteAbreOMesmoEndereco()
    {
        frmprincipal* principal = amb->abrirprincipal();
        QVERIFY(principal);
        auto* item = principal->findChild<QAction*>(QStringLiteral("mnusite"));
        QVERIFY(item);
        item->trigger();
        item->trigger();
        // Each trigger adds one entry, with the same address the link in the About window uses.
        QCOMPARE(amb->abertos, (QList<QUrl>{QUrl(site::endereco()), QUrl(site::endereco())}));
        QVERIFY(amb->caixas.isEmpty());
    }

    void teclasDoSobre_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("abreosite");
        QTest::newRow("Return") << 0 << int(Qt::Key_Return) << false;
        // Qt gives the keypad key its own code, so it needs its own row.
        QTest::newRow("Enter do teclado numerico") << 0 << int(Qt::Key_Enter) << false;
        QTest::newRow("Tab e Return no link") << 1 << int(Qt::Key_Return) << true;
        // Two tabs lead back to OK, so OK and the link are the only stops in the focus order.
        QTest::newRow("Tab duas vezes, de volta ao OK") << 2 << int(Qt::Key_Return) << false;
    }

    // OK has the first focus and is the default button, so Return closes the window; the link comes next with Tab.
    void teclasDoSobre()
    {
        QFETCH(int, tabs);
        QFETCH(int, tecla);
        QFETCH(bool, abreosite);

        QWidget* sobre = mostrar(comandosferramentas::sobre, QStringLiteral("frmsobre"));
        QVERIFY(sobre);
        // Activation arrives through the event loop, and focusWidget is null until a window of the
        // application has the focus, hence the retries here and below.
        QTRY_VERIFY(sobre->isActiveWindow());
        auto* ok = sobre->findChild<QPushButton*>(QStringLiteral("cmdok"));
        QVERIFY(ok);
        QVERIFY(ok->isDefault());
        QTRY_COMPARE(QApplication::focusWidget(), ok);
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The cast gives both branches a common type; QLabel and QPushButton pointers do not
        // convert to each other.
        QCOMPARE(QApplication::focusWidget(), abreosite ? static_cast<QWidget*>(link(sobre)) : ok);

        // Becomes null when the window is destroyed, whereas the plain pointer would be left
        // dangling.
        QPointer<QWidget> vigia(sobre);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla));
        if (abreosite) {
            QCOMPARE(amb->abertos, QList<QUrl>{QUrl(site::endereco())});
            // Following the link must leave the window open; only the OK rows end with it
            // destroyed.
            QVERIFY(sobre->isVisible());
        } else {
            // Destruction may come after the key press returns, so the check is repeated while
            // events run.
            QTRY_VERIFY(vigia.isNull());
            QVERIFY(amb->abertos.isEmpty());
        }
    }

    void okFechaOSobre()
    {
        QWidget* sobre = mostrar(comandosferramentas::sobre, QStringLiteral("frmsobre"));
        QVERIFY(sobre);
        QPointer<QWidget> vigia(sobre);
        QTest::mouseClick(sobre->findChild<QPushButton*>(QStringLiteral("cmdok")), Qt::LeftButton);
        // Waits for the window to be destroyed and not just hidden, so the lookup that follows
        // cannot find a leftover.
        QTRY_VERIFY(vigia.isNull());
        QVERIFY(!formularios::achar(QStringLiteral("frmsobre")));
    }
};

QUOPLA_TEST_MAIN(tst_ferramentas)
#include "tst_ferramentas.moc"
