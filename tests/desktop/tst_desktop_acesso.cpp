// SPDX-License-Identifier: GPL-3.0-or-later
// Every window besides the main one as a desktop window: its icon, its place in the middle of the screen, a name
// for each control a screen reader lands on, and a Tab order that follows the layout.
#include "apoio/ambienteteste.h"
#include "janelasamostra.h"

#include "lista/listalembretes.h"
#include "lista/modelolista.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QScreen>

namespace {

// The designed control a widget belongs to: itself, or for the inner parts of a composite control (the calendar's
// grid, a combo's edit line) the nearest ancestor the program named.
QWidget* controle(QWidget* w, const QWidget* janela)
{
    for (QWidget* c = w; c && c != janela; c = c->parentWidget())
        if (!c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_")))
            return c;
    return w;
}

QString descrever(QWidget* w, const QWidget* janela)
{
    if (!w)
        return QStringLiteral("(none)");
    QWidget* c = controle(w, janela);
    return c->objectName().isEmpty() ? QLatin1String(c->metaObject()->className()) : c->objectName();
}

// The name given to the widget, or else the one its kind supplies (a button's caption). An editable combo is
// taken by its given name only: its interface reports the current text as its name on this platform.
QString nomeacessivel(QWidget* w)
{
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i && i->role() != QAccessible::ComboBox ? i->text(QAccessible::Name) : QString();
}

// The window's controls that Tab can reach.
QList<QWidget*> focaveis(QWidget* janela)
{
    QList<QWidget*> r;
    for (QWidget* w : janela->findChildren<QWidget*>())
        if (w->isVisibleTo(janela) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            r.append(w);
    return r;
}

} // namespace

class tst_desktop_acesso : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_amb = std::make_unique<ambienteteste>(QDate(2026, 3, 15));
        janelasamostra::preencher(*m_amb);
    }

    void cleanup()
    {
        QVERIFY(m_amb->fecharjanelas());
        QCOMPARE(m_amb->semresposta, 0);
        QVERIFY(m_amb->caixas.isEmpty());
        m_amb.reset();
    }

    void todas_as_janelas_data()
    {
        QTest::addColumn<QString>("caso");
        for (const QString& c : janelasamostra::casos())
            QTest::newRow(qPrintable(c)) << c;
    }

    // An icon of its own, the middle of the screen, and every calendar on the month of the program's today.
    void todas_as_janelas()
    {
        QFETCH(QString, caso);
        QString motivo;
        QWidget* janela = janelasamostra::abrir(caso, motivo);
        QVERIFY2(janela, qPrintable(motivo));
        QVERIFY(!janela->windowIcon().isNull());
        QVERIFY(janela->testAttribute(Qt::WA_SetWindowIcon)); // its own, not the application's
        const QPoint desvio = janela->frameGeometry().center() - janela->screen()->availableGeometry().center();
        QVERIFY2(qAbs(desvio.x()) <= 2 && qAbs(desvio.y()) <= 2,
                 qPrintable(QStringLiteral("off by %1,%2").arg(desvio.x()).arg(desvio.y())));
        for (const QCalendarWidget* c : janela->findChildren<QCalendarWidget*>())
            QCOMPARE(QDate(c->yearShown(), c->monthShown(), 1), QDate(2026, 3, 1));
    }

    void controles_data()
    {
        QTest::addColumn<QString>("caso");
        // The controls in Tab order, each as "objectName=accessible name".
        QTest::addColumn<QStringList>("ordem");

        const QStringList editor = {"calendario=* Click in the date in the calendar to the side",
                                    "txtdata=Date of reminder:",
                                    "txttitulo=Heading of the reminder:",
                                    "txtdesc=Description of the reminder:",
                                    "cborepeticao=Repeats",
                                    "cmdacao=%1",
                                    "cmdcancelar=Cancel"};
        QTest::newRow("editor-adicao") << "editor-adicao"
                                       << editor.join(QLatin1Char('\n')).arg("Add reminder").split('\n');
        QTest::newRow("editor-edicao") << "editor-edicao"
                                       << editor.join(QLatin1Char('\n')).arg("Edit reminder").split('\n');

        // Each swatch array is one stop, on its chosen swatch (font colour 9 and the backgrounds 0 by default).
        QTest::newRow("preferencias") << "preferencias"
                                      << QStringList{
                                             "cboftamanho=Size of the font:",      "cboffonte=Name of the fonte:",
                                             "optcorfonte_9=Color of the font: 9", "optcorfundo1_0=Color 1 0",
                                             "optcorfundo2_0=Color 2 0",           "cmdsair=Save and exit"};

        QTest::newRow("pordata") << "pordata"
                                 << QStringList{"calendario=Click in the date above the table to the side will be "
                                                "loaded with all the reminders registered in cadastre for the "
                                                "selected day",
                                                "lstlista=Reminders"};
        QTest::newRow("calculadora") << "calculadora"
                                     << QStringList{"txtinicio=Initial date:", "txtfim=Final date:",
                                                    "cmdcalcular=To calculate the number of days",
                                                    "txtdias=Number of days between the dates:"};
        QTest::newRow("calendario") << "calendario" << QStringList{"calendario=Calendar"};
        QTest::newRow("sobre") << "sobre" << QStringList{"cmdok=OK", "Label5=https://www.quopla.example/"};
    }

    // Every control Tab reaches is named, and Tab goes through them top to bottom, left to right, then round.
    void controles()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, ordem);
        QString motivo;
        QWidget* janela = janelasamostra::abrir(caso, motivo);
        QVERIFY2(janela, qPrintable(motivo));

        QStringList esperados;
        for (const QString& par : ordem)
            esperados.append(par.section(QLatin1Char('='), 0, 0));

        // No control outside the table takes the focus, and each one a screen reader lands on has a name.
        QStringList semnome;
        for (QWidget* w : focaveis(janela)) {
            const QString nome = descrever(w, janela);
            QVERIFY2(esperados.contains(nome), qPrintable(QStringLiteral("unexpected focus stop ") + nome));
            if (nomeacessivel(w).trimmed().isEmpty())
                semnome.append(nome + QStringLiteral(" (") + QLatin1String(w->metaObject()->className()) +
                               QLatin1Char(')'));
        }
        QVERIFY2(semnome.isEmpty(), qPrintable(semnome.join(QStringLiteral("; "))));

        janela->activateWindow();
        QTRY_VERIFY(janela->isActiveWindow());
        auto* primeiro = janela->findChild<QWidget*>(esperados.first());
        QVERIFY(primeiro);
        primeiro->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(QApplication::focusWidget() && controle(QApplication::focusWidget(), janela) == primeiro);

        QStringList vista = {descrever(QApplication::focusWidget(), janela) + QLatin1Char('=') +
                             nomeacessivel(QApplication::focusWidget())};
        for (qsizetype k = 0; k < ordem.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            vista.append(descrever(f, janela) + QLatin1Char('=') + (f ? nomeacessivel(f) : QString()));
        }
        QCOMPARE(vista, ordem + QStringList{ordem.first()});
    }

    void link_pelo_teclado_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    // The About window's link, reached with Tab, opens the site from the keyboard.
    void link_pelo_teclado()
    {
        QFETCH(int, tecla);
        QString motivo;
        QWidget* janela = janelasamostra::abrir(QStringLiteral("sobre"), motivo);
        QVERIFY2(janela, qPrintable(motivo));
        janela->activateWindow();
        QTRY_VERIFY(janela->isActiveWindow());
        auto* link = janela->findChild<QWidget*>(QStringLiteral("Label5"));
        QVERIFY(link);
        link->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), link);
        QTest::keyClick(link, Qt::Key(tecla));
        QCOMPARE(m_amb->abertos, QList<QUrl>{QUrl(QStringLiteral("https://www.quopla.example/"))});
        QTest::keyClick(link, Qt::Key_A);
        QCOMPARE(m_amb->abertos.size(), 1);
    }

    // On the for-date window a day is picked with the arrows and Return as with the mouse.
    void dia_pelo_teclado()
    {
        QString motivo;
        QWidget* janela = janelasamostra::abrir(QStringLiteral("pordata"), motivo); // the 18th, picked
        QVERIFY2(janela, qPrintable(motivo));
        auto* lista = janela->findChild<listalembretes*>(QStringLiteral("lstlista"));
        QVERIFY(lista);
        QCOMPARE(lista->modelo()->rowCount(), 2);
        janela->activateWindow();
        QTRY_VERIFY(janela->isActiveWindow());
        auto* calendario = janela->findChild<QCalendarWidget*>(QStringLiteral("calendario"));
        QVERIFY(calendario);
        calendario->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(calendario->isAncestorOf(QApplication::focusWidget()));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(lista->modelo()->rowCount(), 2); // moving alone picks nothing
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(calendario->selectedDate(), QDate(2026, 3, 15));
        QCOMPARE(lista->modelo()->rowCount(), 1);
        QCOMPARE(lista->modelo()->celula(0, 1), QStringLiteral("Dentist at 4 pm"));
        QCOMPARE(lista->modelo()->celula(0, 2), QStringLiteral("0 Days"));
    }

private:
    std::unique_ptr<ambienteteste> m_amb;
};

QUOPLA_TEST_MAIN(tst_desktop_acesso)
#include "tst_desktop_acesso.moc"
