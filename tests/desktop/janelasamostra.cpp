// SPDX-License-Identifier: GPL-3.0-or-later
#include "janelasamostra.h"

#include "apoio/ambienteteste.h"

#include "app/frmprincipal.h"
#include "editor/comandoslembrete.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "platform/formularios.h"
#include "preferences/comandospreferencias.h"
#include "tools/comandosferramentas.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A real click on a day of the shown month, as the user picks it.
bool clicardia(QCalendarWidget* calendario, int dia)
{
    // The calendar draws its days in an inner item view, so the click must go to that view's
    // viewport and use its coordinates.
    auto* vista = calendario->findChild<QAbstractItemView*>();
    if (!vista)
        return false;
    const QAbstractItemModel* m = vista->model();
    // Days of the neighbouring months share the grid; the shown month's day is the one inside its own weeks.
    bool dentro = false;
    // Cells are read row by row, and text that is not a number becomes 0. In a grid that begins
    // 23, 24 ... 28, 1, the first 1 sets dentro, so a leading 28 is passed over and the later one
    // is clicked. Returning at the first match keeps the next month's early days out.
    for (int l = 0; l < m->rowCount(); ++l)
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex i = m->index(l, c);
            const int n = i.data().toInt();
            if (n == 1 && !dentro) {
                dentro = true;
            }
            if (dentro && n == dia) {
                const QRect r = vista->visualRect(i);
                QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, r.center());
                return true;
            }
        }
    return false;
}

// Hands the window back only once it is exposed, so that the clicks and grabs that follow act on a
// window already on screen. A failed lookup or a timeout gives nullptr.
QWidget* aberta(const QString& nome)
{
    QWidget* w = formularios::achar(nome);
    return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
}

} // namespace

namespace janelasamostra {

// Tests depend on these values: abrir() finds the dentist's reminder by its exact text, and the
// date window is expected to list two reminders for the 18th and one for the 15th.
void preencher(ambienteteste& amb)
{
    amb.inserir(QDate(2026, 3, 10), QStringLiteral("Car service"));
    amb.inserir(QDate(2026, 3, 15), QStringLiteral("Dentist at 4 pm"), QStringLiteral("Bring the X-rays"));
    amb.inserir(QDate(2026, 3, 18), QStringLiteral("Pay the electricity bill"));
    amb.inserir(QDate(2026, 3, 18), QStringLiteral("Book the train tickets"), QStringLiteral("Window seats"));
    amb.inserir(QDate(2026, 4, 2), QStringLiteral("Mum's birthday"), QStringLiteral("Order flowers"));
}

// Each name needs its branch in abrir(). The names also become test row names and reference file
// names, so renaming one means renaming its picture.
QStringList casos()
{
    return {QStringLiteral("editor-adicao"), QStringLiteral("editor-edicao"), QStringLiteral("preferencias"),
            QStringLiteral("pordata"),       QStringLiteral("calculadora"),   QStringLiteral("calendario"),
            QStringLiteral("sobre")};
}

QWidget* abrir(const QString& caso, QString& motivo)
{
    // The program always starts with its main window, which also settles the fonts that stand in for missing ones.
    auto* principal = new frmprincipal;
    principal->show();
    if (!QTest::qWaitForWindowExposed(principal)) {
        motivo = QStringLiteral("main window not shown");
        return nullptr;
    }
    if (caso.startsWith(QLatin1String("editor"))) {
        if (caso == QLatin1String("editor-adicao")) {
            comandoslembrete::novo(*principal);
        } else {
            // The dentist's reminder, today's.
            listalembretes* lista = principal->lstlista();
            // -1 means not found. The loop has no break, so among equal texts in column 1 the last
            // row would win.
            int linha = -1;
            for (int r = 0; r < lista->modelo()->rowCount(); ++r)
                if (lista->modelo()->celula(r, 1) == QLatin1String("Dentist at 4 pm"))
                    linha = r;
            if (linha < 0) {
                motivo = QStringLiteral("sample reminder not listed");
                return nullptr;
            }
            // editar() is given the main window but no row, so the selection has to be made first.
            lista->selecionarlinha(linha);
            comandoslembrete::editar(*principal);
        }
        return aberta(QStringLiteral("frmlembretesys"));
    }
    if (caso == QLatin1String("preferencias")) {
        comandospreferencias::mostrar();
        return aberta(QStringLiteral("frmpreferencias"));
    }
    if (caso == QLatin1String("calendario")) {
        comandosferramentas::calendario();
        return aberta(QStringLiteral("frmcalendario"));
    }
    if (caso == QLatin1String("sobre")) {
        comandosferramentas::sobre();
        return aberta(QStringLiteral("frmsobre"));
    }
    if (caso == QLatin1String("pordata")) {
        comandosferramentas::pordata();
        QWidget* w = aberta(QStringLiteral("frmpormes"));
        // The lookup tolerates a null window, so a window that did not open ends in the same
        // reason as a missing calendar.
        auto* calendario = w ? w->findChild<QCalendarWidget*>(QStringLiteral("calendario")) : nullptr;
        if (!calendario || !clicardia(calendario, 18)) {
            motivo = QStringLiteral("no day to pick on the calendar");
            return nullptr;
        }
        // Confirms the click by its effect; otherwise motivo carries the date that is really
        // selected.
        if (calendario->selectedDate() != QDate(2026, 3, 18)) {
            motivo = QStringLiteral("picked ") + calendario->selectedDate().toString(Qt::ISODate);
            return nullptr;
        }
        return w;
    }
    if (caso == QLatin1String("calculadora")) {
        comandosferramentas::calculadora();
        QWidget* w = aberta(QStringLiteral("frmcalculardias"));
        auto* inicio = w ? w->findChild<QLineEdit*>(QStringLiteral("txtinicio")) : nullptr;
        auto* fim = w ? w->findChild<QLineEdit*>(QStringLiteral("txtfim")) : nullptr;
        auto* calcular = w ? w->findChild<QPushButton*>(QStringLiteral("cmdcalcular")) : nullptr;
        auto* dias = w ? w->findChild<QLineEdit*>(QStringLiteral("txtdias")) : nullptr;
        if (!inicio || !fim || !calcular || !dias) {
            motivo = QStringLiteral("calculator controls missing");
            return nullptr;
        }
        // Day, month, year: 16 days from 15 to 31 March plus 2 in April make the 18 expected
        // below.
        QTest::keyClicks(inicio, QStringLiteral("15/03/2026"));
        QTest::keyClicks(fim, QStringLiteral("02/04/2026"));
        QTest::mouseClick(calcular, Qt::LeftButton);
        if (dias->text() != QLatin1String("18 Days")) {
            motivo = QStringLiteral("result ") + dias->text();
            return nullptr;
        }
        return w;
    }
    motivo = QStringLiteral("unknown state ") + caso;
    return nullptr;
}

} // namespace janelasamostra
