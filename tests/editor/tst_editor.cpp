// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"

#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "platform/formularios.h"
#include "store/esquema.h"
#include "store/modgeral.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTextDocument>

using formularios::px;

namespace {

// This is the stored form, ending in CR LF. The text box shows the same text with a bare LF, which
// is what the txtdesc row of layout_data expects.
const QString descinicial = QStringLiteral("It types here a description for its reminder\r\n");
// The expected boxes are written in the form caixas() builds, so that one comparison covers icon,
// title and text together.
const QString sucessoadd = QStringLiteral("Informacao|cadastrado|Successfully registered in cadastre reminder!");
const QString sucessoedit = QStringLiteral("Informacao|cadastrado|Successfully edited reminder!");
const QString avisosemselecao = QStringLiteral("Aviso|Editar|No reminder was selected!");

QString nomeicone(mensagem::Icone i)
{
    // With no default branch, a compiler that checks enum switches can point out an icon added
    // later. A value outside the enum falls through to the null string.
    switch (i) {
    case mensagem::Icone::Aviso:
        return QStringLiteral("Aviso");
    case mensagem::Icone::Informacao:
        return QStringLiteral("Informacao");
    case mensagem::Icone::Critico:
        return QStringLiteral("Critico");
    case mensagem::Icone::Pergunta:
        return QStringLiteral("Pergunta");
    }
    return QString();
}

// Each column of the reminders as its type and bytes in hex, "type:hex", one row a line, in the order added.
QStringList bytesgravados(const QString& arquivo)
{
    // An empty list means no rows, but also a file that could not be opened or a query that
    // failed.
    QStringList linhas;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lateral"));
        db.setDatabaseName(arquivo);
        if (db.open()) {
            QSqlQuery q(db);
            // typeof tells NULL, a number and text apart, and hex shows bytes that decoding to a
            // QString would lose. The text Caf followed by the byte E9 gives "text:436166E9", and
            // NULL gives "null:" because SQLite's hex of NULL is empty.
            q.exec(QStringLiteral("SELECT typeof(data) || ':' || hex(data), typeof(titulo) || ':' || hex(titulo), "
                                  "typeof(descricao) || ':' || hex(descricao) FROM lembrete ORDER BY rowid"));
            while (q.next())
                linhas.append(q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') +
                              q.value(2).toString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lateral"));
    return linhas;
}

QString hex(const QString& texto)
{
    // Upper case matches what SQLite's hex() writes: "New" becomes 4E6577.
    return QString::fromLatin1(texto.toUtf8().toHex().toUpper());
}

} // namespace

class tst_editor : public QObject {
    Q_OBJECT

    std::unique_ptr<ambienteteste> amb;
    // Set by abrir and cleared in cleanup. acionar, lista and editarlinha use it without a null
    // check, so abrir has to succeed before they are called.
    frmprincipal* principal = nullptr;

    bool abrir()
    {
        // Reminders that a test wants listed from the start are inserted before this call.
        principal = amb->abrirprincipal();
        return principal != nullptr;
    }

    bool acionar(const QString& nome)
    {
        // Actions are found by object name, so the menu, popup and toolbar variants of one command
        // are separate names. True says that the action was found and triggered; its effect is for
        // the test to check.
        auto* a = principal->findChild<QAction*>(nome);
        if (!a)
            return false;
        a->trigger();
        return true;
    }

    // Null when no editor is open. The pointer is not kept, since the window may be gone after a
    // save or a cancel.
    static QWidget* editor() { return formularios::achar(QStringLiteral("frmlembretesys")); }
    // Gives null both when no editor is open and when the editor has no such control of type T.
    // The short accessors below pass that null on, so a test must know the editor is open before
    // it uses their result.
    template <typename T = QWidget> static T* controle(const char* nome)
    {
        QWidget* e = editor();
        return e ? e->findChild<T*>(QLatin1String(nome)) : nullptr;
    }
    static QLineEdit* txtdata() { return controle<QLineEdit>("txtdata"); }
    static QLineEdit* txttitulo() { return controle<QLineEdit>("txttitulo"); }
    static QPlainTextEdit* txtdesc() { return controle<QPlainTextEdit>("txtdesc"); }
    static QPushButton* cmdacao() { return controle<QPushButton>("cmdacao"); }
    // The description as the editor will store it.
    static QString descricao() { return txtdesc()->property("Text").toString(); }

    static void digitar(QLineEdit* caixa, const QString& texto)
    {
        // The box is emptied with a key press of its own, because an empty texto sends no keys and
        // would otherwise leave the old text. Real key events are used so that the editor sees the
        // change as a user's typing.
        caixa->selectAll();
        QTest::keyClick(caixa, Qt::Key_Delete);
        QTest::keyClicks(caixa, texto);
    }

    // Each box shown as "icon|title|text".
    QStringList caixas() const
    {
        // The boxes pile up over the whole test, so comparing the full list also proves that no
        // further box was shown.
        QStringList r;
        for (const mensagem::Caixa& c : amb->caixas)
            r.append(nomeicone(c.icone) + QLatin1Char('|') + c.titulo + QLatin1Char('|') + c.texto);
        return r;
    }

    // The main list as "date|heading|days".
    QStringList lista() const
    {
        QStringList r;
        // Rows come in the order the list shows them, which makes each comparison a check of the
        // order too.
        modelolista* m = principal->lstlista()->modelo();
        for (int i = 0; i < m->rowCount(); ++i)
            r.append(m->celula(i, 0) + QLatin1Char('|') + m->celula(i, 1) + QLatin1Char('|') + m->celula(i, 2));
        return r;
    }

    bool editorfechado()
    {
        // qWaitFor runs the event loop while it polls, so an editor whose deletion is left to the
        // loop is still seen to go. It gives up with false at its default timeout.
        return QTest::qWaitFor([] { return editor() == nullptr; });
    }

    // Opens the editor on a row through the list's double click.
    bool editarlinha(int linha)
    {
        listalembretes* l = principal->lstlista();
        // linha counts from zero in the order listed.
        l->selecionarlinha(linha);
        // visualRect is in viewport coordinates, and an item view takes its mouse events on the
        // viewport, so the click is sent there and not to the list itself. Column 1 is the
        // heading.
        const QRect r = l->visualRect(l->model()->index(linha, 1));
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
        // An editor that was already open also gives true here, so the tests call this with none
        // open.
        return editor() != nullptr;
    }

    bool salvar()
    {
        // True says that the button was there and was clicked, not that anything was stored. A
        // refused or failed save gives true as well, and the tests tell them apart by the boxes.
        if (!cmdacao())
            return false;
        QTest::mouseClick(cmdacao(), Qt::LeftButton);
        return true;
    }

private slots:
    // Runs before every test row, so no row sees reminders, boxes or queued answers left by
    // another.
    void init() { amb = std::make_unique<ambienteteste>(); }

    void cleanup()
    {
        // The windows close while the environment still exists, and principal is cleared last so
        // that it cannot point at a window of the row before.
        QVERIFY(amb->fecharjanelas());
        QCOMPARE(amb->semresposta, 0);
        amb.reset();
        principal = nullptr;
    }

    void layout_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("texto");
        QTest::newRow("calendario") << "calendario" << QRect(0, 0, 3720, 3900) << "";
        QTest::newRow("Label1") << "Label1" << QRect(3720, 120, 1935, 255) << "Date of reminder:";
        QTest::newRow("txtdata") << "txtdata" << QRect(5760, 120, 2895, 315) << "15/03/2026";
        QTest::newRow("Label2") << "Label2" << QRect(3720, 480, 4935, 255)
                                << "* Click in the date in the calendar to the side";
        QTest::newRow("Label4") << "Label4" << QRect(3720, 840, 3975, 255) << "Heading of the reminder:";
        QTest::newRow("txttitulo") << "txttitulo" << QRect(3720, 1200, 4935, 285) << "";
        QTest::newRow("Label3") << "Label3" << QRect(3720, 1560, 3495, 255) << "Description of the reminder:";
        QTest::newRow("txtdesc") << "txtdesc" << QRect(3720, 1920, 4935, 1455)
                                 << "It types here a description for its reminder\n";
        // The repeat row between the description and the buttons, which it moves down.
        QTest::newRow("lblrepeticao") << "lblrepeticao" << QRect(3720, 3510, 975, 255) << "Repeats:";
        QTest::newRow("cborepeticao") << "cborepeticao" << QRect(4740, 3480, 2055, 315) << "";
        QTest::newRow("cmdacao") << "cmdacao" << QRect(4320, 3900, 2055, 375) << "Add reminder";
        QTest::newRow("cmdcancelar") << "cmdcancelar" << QRect(6480, 3900, 1575, 375) << "Cancel";
    }

    void layout()
    {
        QFETCH(QString, nome);
        QFETCH(QRect, twips);
        QFETCH(QString, texto);
        QVERIFY(abrir());
        QVERIFY(acionar(QStringLiteral("mnunovo")));
        QWidget* e = editor();
        QVERIFY(e && e->isVisible());
        QCOMPARE(e->windowTitle(), QStringLiteral("Add reminder"));
        QCOMPARE(e->size(), QSize(px(8730), px(4320)));
        auto* w = e->findChild<QWidget*>(nome);
        QVERIFY(w);
        QCOMPARE(w->geometry(), QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
        QString atual;
        if (auto* l = qobject_cast<QLabel*>(w))
            atual = l->text();
        else if (auto* c = qobject_cast<QLineEdit*>(w))
            atual = c->text();
        else if (auto* d = qobject_cast<QPlainTextEdit*>(w))
            atual = d->toPlainText();
        else if (auto* b = qobject_cast<QPushButton*>(w))
            atual = b->text();
        QCOMPARE(atual, texto);
        if (auto* b = qobject_cast<QPushButton*>(w))
            QVERIFY(!b->isDefault() && !b->autoDefault());
    }

    // New from each of its routes opens the designed editor; saving it untouched stores today and the
    // initial description with its CR LF, and the list reloads with the new row.
    void novo_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::newRow("menu") << "mnunovo";
        QTest::newRow("popup") << "popnovo";
        QTest::newRow("toolbar") << "novo";
    }

    void novo()
    {
        QFETCH(QString, acao);
        QVERIFY(abrir());
        // All three routes must lead to the same editor state, the same stored row and the same
        // list.
        QVERIFY(acionar(acao));
        QVERIFY(editor());
        // 15/03/2026 is the current day throughout these tests: the list counts its days from it,
        // so a reminder for this date shows 0 Days below.
        QCOMPARE(txtdata()->text(), QStringLiteral("15/03/2026"));
        QCOMPARE(txttitulo()->text(), QString());
        QCOMPARE(descricao(), descinicial);
        // The heading has to be filled in, since an empty one is refused. Date and description
        // stay as the editor opened them.
        digitar(txttitulo(), QStringLiteral("Dentist"));
        QVERIFY(salvar());
        QCOMPARE(caixas(), QStringList{sucessoadd});
        // The store keeps the date year first, while the editor and the list show it day first.
        QCOMPARE(amb->conteudo(), QStringList{QStringLiteral("2026/03/15|Dentist|") + descinicial});
        QCOMPARE(lista(), QStringList{QStringLiteral("15/03/2026|Dentist|0 Days")});
        // A successful save closes the editor by itself.
        QVERIFY(editorfechado());
    }

    void calendario()
    {
        QVERIFY(abrir());
        QVERIFY(acionar(QStringLiteral("mnunovo")));
        auto* cal = controle<QCalendarWidget>("calendario");
        QVERIFY(cal);
        // Turning the page changes the month shown without picking a date, so the date in the box
        // can come from the click alone.
        cal->setCurrentPage(2026, 4);
        // QCalendarWidget draws its days in an internal table view, which has to be dug out to
        // click a single day.
        auto* grade = cal->findChild<QTableView*>();
        QVERIFY(grade);
        QModelIndex dia;
        // The grid covers six weeks, here from late March to early May, so the text 20 can be 20
        // April and no other day. The outer loop stops once the cell is found.
        for (int r = 0; r < grade->model()->rowCount() && !dia.isValid(); ++r)
            for (int c = 0; c < grade->model()->columnCount(); ++c)
                if (grade->model()->index(r, c).data().toString() == QLatin1String("20"))
                    dia = grade->model()->index(r, c);
        QVERIFY(dia.isValid());
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(dia).center());
        // The click alone fills the box, with no further confirmation.
        QCOMPARE(txtdata()->text(), QStringLiteral("20/04/2026"));
        digitar(txttitulo(), QStringLiteral("Picked"));
        QVERIFY(salvar());
        QCOMPARE(amb->conteudo(), QStringList{QStringLiteral("2026/04/20|Picked|") + descinicial});
    }

    // What the boxes hold is stored as typed, the date in its stored form.
    void gravacao_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("desc"); // typed over the initial text; "-" leaves it untouched
        QTest::addColumn<QString>("linha");
        QTest::newRow("typed date") << "05/04/2026"
                                    << "Dentist"
                                    << "-"
                                    << "2026/04/05|Dentist|" + descinicial;
        // The day comes first: 1/3/2026 is 1 March, and both parts are padded to two digits for
        // the store.
        QTest::newRow("one-digit day and month") << "1/3/2026"
                                                 << "x"
                                                 << "-"
                                                 << "2026/03/01|x|" + descinicial;
        QTest::newRow("title spaces kept") << "15/03/2026"
                                           << "  Dentist "
                                           << "-"
                                           << "2026/03/15|  Dentist |" + descinicial;
        // An empty description is accepted and stored as empty text, unlike an empty date or
        // heading.
        QTest::newRow("emptied description") << "15/03/2026"
                                             << "x"
                                             << ""
                                             << "2026/03/15|x|";
        // The typed break is stored as CR LF, and the space after "two" has to survive as well.
        QTest::newRow("typed line break") << "15/03/2026"
                                          << "x"
                                          << "one\ntwo "
                                          << "2026/03/15|x|one\r\ntwo ";
    }

    void gravacao()
    {
        QFETCH(QString, data);
        QFETCH(QString, titulo);
        QFETCH(QString, desc);
        QFETCH(QString, linha);
        QVERIFY(abrir());
        QVERIFY(acionar(QStringLiteral("mnunovo")));
        digitar(txtdata(), data);
        digitar(txttitulo(), titulo);
        // The marker "-" keeps the box untouched, so that "" can mean a box the user emptied.
        if (desc != QLatin1String("-")) {
            txtdesc()->selectAll();
            QTest::keyClick(txtdesc(), Qt::Key_Delete);
            // keyClicks types the text and the Return key makes the breaks: "one\ntwo " becomes
            // "one", Return, "two ". Splitting "" gives one empty piece, so the loop types nothing
            // and the box stays empty.
            const QStringList linhas = desc.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < linhas.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(txtdesc(), Qt::Key_Return);
                QTest::keyClicks(txtdesc(), linhas[i]);
            }
        }
        QVERIFY(salvar());
        QCOMPARE(caixas(), QStringList{sucessoadd});
        QCOMPARE(amb->conteudo(), QStringList{linha});
    }

    // Only the first failing check speaks, nothing is stored and the boxes keep what was typed.
    void recusa_data()
    {
        // The rows fix the order of the checks: blank date, then blank heading, then a date that
        // cannot be read. That is why "abc" with a blank heading reports the heading.
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        const QString semdata = QStringLiteral("The field date cannot be empty!");
        const QString semtitulo = QStringLiteral("The field heading cannot be empty!");
        const QString invalida = QStringLiteral("The typed date is invalid!");
        QTest::newRow("both empty") << ""
                                    << "" << semdata;
        // Spaces alone count as empty, for the heading too.
        QTest::newRow("blank date") << "   "
                                    << "x" << semdata;
        QTest::newRow("empty title") << "15/03/2026"
                                     << "" << semtitulo;
        QTest::newRow("blank title") << "15/03/2026"
                                     << "   " << semtitulo;
        QTest::newRow("bad date, blank title") << "abc"
                                               << "  " << semtitulo;
        // An impossible day must not roll over into March.
        QTest::newRow("31 February") << "31/02/2026"
                                     << "x" << invalida;
        // A month of 13 must not be rescued by reading the date month first, as 13 January.
        QTest::newRow("month 13") << "1/13/2026"
                                  << "x" << invalida;
        QTest::newRow("not a date") << "abc"
                                    << "x" << invalida;
    }

    void recusa()
    {
        QFETCH(QString, data);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        QVERIFY(abrir());
        QVERIFY(acionar(QStringLiteral("mnunovo")));
        digitar(txtdata(), data);
        digitar(txttitulo(), titulo);
        QVERIFY(salvar());
        // The comparison of the whole list shows that the checks stop at the first failure.
        QCOMPARE(caixas(), QStringList{QStringLiteral("Aviso|Aviso|") + texto});
        QCOMPARE(amb->conteudo(), QStringList());
        QVERIFY(editor() && editor()->isVisible());
        // The text is compared exactly, so even a box holding blanks must not be trimmed or
        // cleared.
        QCOMPARE(txtdata()->text(), data);
        QCOMPARE(txttitulo()->text(), titulo);
    }

    void recarregavisaoatual()
    {
        // A reminder outside the view of today gives the reload something to show by mistake.
        amb->inserir(QDate(2026, 3, 16), QStringLiteral("Tomorrow"));
        QVERIFY(abrir());
        QVERIFY(acionar(QStringLiteral("mnuhoje")));
        // The list is empty before the save, since the seeded reminder falls on 16 March.
        QCOMPARE(lista(), QStringList());
        QVERIFY(acionar(QStringLiteral("mnunovo")));
        digitar(txttitulo(), QStringLiteral("Today"));
        QVERIFY(salvar());
        // Had the save reloaded the full list instead of the chosen view, Tomorrow would appear
        // here as well.
        QCOMPARE(lista(), QStringList{QStringLiteral("15/03/2026|Today|0 Days")});
    }

    void cancelar_data()
    {
        QTest::addColumn<bool>("caixafechar");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }

    // Cancel and the close box unload the editor; the next New starts from the designed state.
    void cancelar()
    {
        QFETCH(bool, caixafechar);
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("Dentist"), QStringLiteral("d"));
        QVERIFY(abrir());
        // The editor is opened in edit mode and then altered, so that leftovers of the mode, the
        // captions or the fields would show in the New below.
        QVERIFY(editarlinha(0));
        digitar(txttitulo(), QStringLiteral("changed"));
        if (caixafechar)
            editor()->close();
        else
            QTest::mouseClick(controle<QPushButton>("cmdcancelar"), Qt::LeftButton);
        QVERIFY(editorfechado());
        // The typed heading is dropped without reaching the store.
        QCOMPARE(amb->conteudo(), QStringList{QStringLiteral("2026/04/01|Dentist|d")});
        QVERIFY(acionar(QStringLiteral("mnunovo")));
        QCOMPARE(editor()->windowTitle(), QStringLiteral("Add reminder"));
        QCOMPARE(cmdacao()->text(), QStringLiteral("Add reminder"));
        QCOMPARE(txttitulo()->text(), QString());
        QCOMPARE(txtdata()->text(), QStringLiteral("15/03/2026"));
        QCOMPARE(descricao(), descinicial);
        // Closing with unsaved changes asks nothing and warns of nothing.
        QVERIFY(amb->caixas.isEmpty());
    }

    // A write that fails after reaching the table leaves the store as it was and the editor as the user left it.
    void falhanoarmazenamento_data()
    {
        QTest::addColumn<bool>("edicao");
        // The title of the error box depends on the operation: "Error" when adding, "Erro" when
        // editing.
        QTest::addColumn<QString>("titulo");
        QTest::newRow("add") << false << "Error";
        QTest::newRow("edit") << true << "Erro";
    }

    void falhanoarmazenamento()
    {
        QFETCH(bool, edicao);
        QFETCH(QString, titulo);
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("Dentist"), QStringLiteral("d"));
        const QStringList antes = amb->conteudo();
        QVERIFY(abrir());
        if (edicao)
            QVERIFY(editarlinha(0));
        else
            QVERIFY(acionar(QStringLiteral("mnunovo")));
        QVERIFY(apoioteste::executarsql(amb->banco(),
                                        {QStringLiteral("CREATE TRIGGER falha AFTER %1 ON lembrete BEGIN "
                                                        "SELECT RAISE(ABORT, 'disk full'); END")
                                             .arg(edicao ? QStringLiteral("UPDATE") : QStringLiteral("INSERT"))}));
        digitar(txtdata(), QStringLiteral("02/05/2026"));
        digitar(txttitulo(), QStringLiteral("Typed"));
        QVERIFY(salvar());
        QCOMPARE(caixas(),
                 QStringList{QStringLiteral("Critico|%1|The following error occurred: disk full").arg(titulo)});
        QCOMPARE(amb->conteudo(), antes);
        QVERIFY(editor() && editor()->isVisible());
        QCOMPARE(txtdata()->text(), QStringLiteral("02/05/2026"));
        QCOMPARE(txttitulo()->text(), QStringLiteral("Typed"));
    }

    // A save or a removal that finds another program saving waits for it without a word of its own and goes on; a
    // lock held past the bound (shortened here) gives the usual failure message, with nothing written.
    void esperaoutroprograma_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<int>("segurar");   // how long the other program holds the lock, in ms
        QTest::addColumn<int>("limite");    // the store's bound, in ms; 0: the program's own
        QTest::addColumn<QString>("falha"); // the last box when it fails; empty when it saves
        // Past the 5 s a statement once waited, under the program's own bound.
        QTest::newRow("add: released after 6 s") << QStringLiteral("add") << 6000 << 0 << QString();
        for (const auto& [acao, titulo] :
             {std::pair{"add", "Error"}, std::pair{"edit", "Erro"}, std::pair{"remove", "Erro"}}) {
            QTest::newRow(qPrintable(QStringLiteral("%1: released after 2 s").arg(QLatin1String(acao))))
                << QString::fromLatin1(acao) << 2000 << 10000 << QString();
            QTest::newRow(qPrintable(QStringLiteral("%1: held past the bound").arg(QLatin1String(acao))))
                << QString::fromLatin1(acao) << 3000 << 1000
                << QStringLiteral("Critico|%1|The following error occurred: database is locked")
                       .arg(QLatin1String(titulo));
        }
    }

    void esperaoutroprograma()
    {
        QFETCH(QString, acao);
        QFETCH(int, segurar);
        QFETCH(int, limite);
        QFETCH(QString, falha);
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("Dentist"), QStringLiteral("d"));
        const QStringList antes = amb->conteudo();
        QVERIFY(abrir());
        modgeral::definiresperabloqueio(limite > 0 ? limite : modgeral::esperapadrao);
        if (acao == QLatin1String("add")) {
            QVERIFY(acionar(QStringLiteral("mnunovo")));
            digitar(txtdata(), QStringLiteral("02/05/2026"));
            digitar(txttitulo(), QStringLiteral("Typed"));
        } else if (acao == QLatin1String("edit")) {
            QVERIFY(editarlinha(0));
            digitar(txttitulo(), QStringLiteral("Typed"));
        } else {
            amb->respostas.append(mensagem::Resposta::Sim);
            principal->lstlista()->selecionarlinha(0);
        }
        {
            apoioteste::outroescritor outro(amb->banco(), segurar);
            QVERIFY(outro.obtido());
            if (acao == QLatin1String("remove"))
                QVERIFY(acionar(QStringLiteral("mnuremover")));
            else
                QVERIFY(salvar());
        }

        QStringList vistas = caixas();
        if (acao == QLatin1String("remove")) {
            QVERIFY(!vistas.isEmpty() && vistas.first().startsWith(QStringLiteral("Pergunta|Remove|")));
            vistas.removeFirst();
        }
        if (falha.isEmpty()) {
            const QStringList sucesso = acao == QLatin1String("add")    ? QStringList{sucessoadd}
                                        : acao == QLatin1String("edit") ? QStringList{sucessoedit}
                                                                        : QStringList{};
            QCOMPARE(vistas, sucesso);
            const QStringList esperado =
                acao == QLatin1String("add")    ? antes + QStringList{QStringLiteral("2026/05/02|Typed|") + descinicial}
                : acao == QLatin1String("edit") ? QStringList{QStringLiteral("2026/04/01|Typed|d")}
                                                : QStringList{};
            QCOMPARE(amb->conteudo(), esperado);
        } else {
            QCOMPARE(vistas, QStringList{falha});
            QCOMPARE(amb->conteudo(), antes);
        }
    }

    // The file cannot be opened at save: the store's own message, then the save's, and the editor stays.
    void bancoilegivel_data() { falhanoarmazenamento_data(); }

    void bancoilegivel()
    {
        QFETCH(bool, edicao);
        QFETCH(QString, titulo);
        // The reminder is needed by the edit row, which has to open the editor while the file can
        // still be read.
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("Dentist"), QStringLiteral("d"));
        QVERIFY(abrir());
        if (edicao)
            QVERIFY(editarlinha(0));
        else
            QVERIFY(acionar(QStringLiteral("mnunovo")));
        QFile arquivo(amb->banco());
        // 4096 bytes of 'x' replace the database. SQLite finds no valid header in them and reports
        // an error, though the file itself exists and can be read.
        QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(arquivo.write(QByteArray(4096, 'x')) == 4096);
        // Closing flushes the bytes to disk before the save reads the file.
        arquivo.close();
        digitar(txttitulo(), QStringLiteral("Typed"));
        QVERIFY(salvar());
        const QStringList vistas = caixas();
        QCOMPARE(vistas.size(), 2);
        // Both messages end in error text from the database layer, so just their fixed beginnings
        // are compared.
        QVERIFY(vistas[0].startsWith(
            QStringLiteral("Critico|Erro|Ocorreu o seguinte erro ao tentar abrir o banco de dados: ")));
        QVERIFY(vistas[1].startsWith(QStringLiteral("Critico|%1|The following error occurred: ").arg(titulo)));
        // The stored rows are not compared here, since the file no longer holds a database.
        QVERIFY(editor() && editor()->isVisible());
        QCOMPARE(txttitulo()->text(), QStringLiteral("Typed"));
    }

    void semselecao_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<bool>("comlinhas");
        // Six actions, each with and without a reminder in the list, make twelve rows.
        for (const char* a : {"mnueditar", "popeditar", "editar", "mnuremover", "popremover", "remover"}) {
            QTest::addRow("%s, empty list", a) << QString::fromLatin1(a) << false;
            QTest::addRow("%s, nothing selected", a) << QString::fromLatin1(a) << true;
        }
    }

    void semselecao()
    {
        QFETCH(QString, acao);
        QFETCH(bool, comlinhas);
        if (comlinhas)
            amb->inserir(QDate(2026, 4, 1), QStringLiteral("Dentist"));
        QVERIFY(abrir());
        // Clearing the selection keeps the result independent of whether the list selects a row by
        // itself on opening.
        principal->lstlista()->selectionModel()->clearSelection();
        QVERIFY(acionar(acao));
        // The remove actions are expected to show this same box, with the title Editar.
        QCOMPARE(caixas(), QStringList{avisosemselecao});
        QVERIFY(!editor());
        // The count shows that a remove without a selection took nothing away.
        QCOMPARE(amb->conteudo().size(), comlinhas ? 1 : 0);
    }

    // Edit shows the picked reminder; saving it leaves an untouched description exactly as it was stored.
    void editarpreenche_data()
    {
        QTest::addColumn<QString>("desc");
        // desc is the stored text and mostrado the text in the box. The first two rows look alike
        // in the box but differ in the store, so the save cannot rebuild the description from what
        // is shown.
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("CR LF") << "first line\r\nsecond"
                               << "first line\nsecond";
        QTest::newRow("bare LF") << "first line\nsecond"
                                 << "first line\nsecond";
        // A no-break space is the character toPlainText would turn into an ordinary space, which
        // is how it could get lost in a save.
        QTest::newRow("no-break space") << QString::fromUtf8("a\u00a0b") << QString::fromUtf8("a\u00a0b");
        QTest::newRow("empty") << ""
                               << "";
    }

    void editarpreenche()
    {
        QFETCH(QString, desc);
        QFETCH(QString, mostrado);
        // A first reminder puts the edited one at row 1, so that an editor filled from the first
        // row would fail.
        amb->inserir(QDate(2026, 3, 10), QStringLiteral("Other"), QStringLiteral("o"));
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("Dentist"), desc);
        QVERIFY(abrir());
        QVERIFY(editarlinha(1));
        QCOMPARE(editor()->windowTitle(), QStringLiteral("Edit reminder"));
        QCOMPARE(cmdacao()->text(), QStringLiteral("Edit reminder"));
        QCOMPARE(txtdata()->text(), QStringLiteral("01/04/2026"));
        QCOMPARE(txttitulo()->text(), QStringLiteral("Dentist"));
        // toRawText keeps no-break spaces where toPlainText replaces them, but it marks line
        // breaks with the paragraph separator, which is turned back to LF for the comparison.
        QCOMPARE(txtdesc()->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), mostrado);
        // Filled as loaded, not as typed: nothing to undo, the cursor at the start.
        QVERIFY(!txtdesc()->document()->isUndoAvailable());
        QVERIFY(!txtdesc()->document()->isModified());
        QCOMPARE(txtdesc()->textCursor().position(), 0);
        // The date alone is typed over, so the description has to come through the save byte for
        // byte.
        digitar(txtdata(), QStringLiteral("2/4/2026"));
        QVERIFY(salvar());
        QCOMPARE(caixas(), QStringList{sucessoedit});
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(amb->conteudo(), (QStringList{QStringLiteral("2026/03/10|Other|o"),
                                               QString(QStringLiteral("2026/04/02|Dentist|") + desc)}));
        // Days are counted from 15 March: the 10th gives -5, and 2 April gives 16 days to the end
        // of March plus 2, which is 18.
        QCOMPARE(lista(), (QStringList{QStringLiteral("10/03/2026|Other|-5 Days"),
                                       QStringLiteral("02/04/2026|Dentist|18 Days")}));
        QVERIFY(editorfechado());
    }

    // Reminders sharing a title are still told apart: the one picked in the list is the one changed.
    void titulosrepetidos_data()
    {
        QTest::addColumn<bool>("remover");
        QTest::newRow("edit") << false;
        QTest::newRow("remove") << true;
    }

    void titulosrepetidos()
    {
        QFETCH(bool, remover);
        // Three reminders share the heading, and the middle one is picked, so that a change to the
        // first match, the last match or all matches would show.
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("Dentist"), QStringLiteral("a"));
        amb->inserir(QDate(2026, 4, 2), QStringLiteral("Dentist"), QStringLiteral("b"));
        amb->inserir(QDate(2026, 4, 3), QStringLiteral("Dentist"), QStringLiteral("c"));
        QVERIFY(abrir());
        if (remover) {
            // The question is asked while the action runs, so its answer has to be queued
            // beforehand.
            amb->respostas.append(mensagem::Resposta::Sim);
            principal->lstlista()->selecionarlinha(1);
            QVERIFY(acionar(QStringLiteral("mnuremover")));
            QCOMPARE(amb->caixas.size(), 1);
            QCOMPARE(amb->caixas[0].titulo, QStringLiteral("Remove"));
            QCOMPARE(amb->caixas[0].texto, QStringLiteral("Are you sure that desire remove the reminder Dentist?"));
            QVERIFY(amb->caixas[0].simnao && amb->caixas[0].simpadrao);
            // The neighbours on both sides must remain, with their own descriptions.
            QCOMPARE(amb->conteudo(),
                     (QStringList{QStringLiteral("2026/04/01|Dentist|a"), QStringLiteral("2026/04/03|Dentist|c")}));
            QCOMPARE(lista().size(), 2);
        } else {
            QVERIFY(editarlinha(1));
            // With equal headings, the description is what proves that the second reminder was
            // loaded.
            QCOMPARE(descricao(), QStringLiteral("b"));
            digitar(txttitulo(), QStringLiteral("Dentist again"));
            QVERIFY(salvar());
            QCOMPARE(amb->conteudo(),
                     (QStringList{QStringLiteral("2026/04/01|Dentist|a"), QStringLiteral("2026/04/02|Dentist again|b"),
                                  QStringLiteral("2026/04/03|Dentist|c")}));
        }
    }

    // Quotes, wildcards and brackets are plain text all the way: typed, listed, edited and removed.
    void titulosespeciais_data()
    {
        QTest::addColumn<QString>("titulo");
        // An apostrophe would end a quoted SQL literal if the heading were pasted into the
        // statement.
        QTest::newRow("apostrophe") << "O'Brien's";
        QTest::newRow("percent") << "50%";
        QTest::newRow("underscore") << "a_c";
        QTest::newRow("glob") << "*?";
        QTest::newRow("brackets") << "[ab]";
    }

    void titulosespeciais()
    {
        QFETCH(QString, titulo);
        // Reminders a pattern reading of the title would also catch.
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("50 off"));
        // Read as a pattern, "50%" would match "50 off" in LIKE and "a_c" would match "abc"; in
        // GLOB, "[ab]" would match "a" and "b", and "*?" all four.
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("abc"));
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("a"));
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("b"));
        // Kept for two comparisons: the new row must come after these four, and the removal must
        // leave exactly them.
        const QStringList outros = amb->conteudo();
        QVERIFY(abrir());
        QVERIFY(acionar(QStringLiteral("mnunovo")));
        digitar(txtdata(), QStringLiteral("01/04/2026"));
        digitar(txttitulo(), titulo);
        QVERIFY(salvar());
        QVERIFY(editorfechado());
        QCOMPARE(amb->conteudo(), outros + QStringList{QString(QStringLiteral("2026/04/01|") + titulo +
                                                               QLatin1Char('|') + descinicial)});
        // 1 April is 16 days to the end of March plus 1, so 17 days away.
        QCOMPARE(lista().last(), QStringLiteral("01/04/2026|") + titulo + QStringLiteral("|17 Days"));

        // Row 4 is the new reminder, listed after the four seeded ones.
        QVERIFY(editarlinha(4));
        QCOMPARE(txttitulo()->text(), titulo);
        // Saving with nothing changed must find the same row again by its special heading and
        // leave it as it was.
        QVERIFY(salvar());
        QVERIFY(editorfechado());
        QCOMPARE(amb->conteudo().last(), QStringLiteral("2026/04/01|") + titulo + QLatin1Char('|') + descinicial);

        amb->respostas.append(mensagem::Resposta::Sim);
        principal->lstlista()->selecionarlinha(4);
        QVERIFY(acionar(QStringLiteral("popremover")));
        // The boxes of the add and the edit come earlier in the record, so the question is the
        // last one.
        QCOMPARE(amb->caixas.last().texto,
                 QStringLiteral("Are you sure that desire remove the reminder ") + titulo + QLatin1Char('?'));
        QCOMPARE(amb->conteudo(), outros);
    }

    void removernao()
    {
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("Dentist"));
        QVERIFY(abrir());
        const QStringList antes = amb->conteudo();
        // The answer No has to stop the removal before it reaches the store.
        amb->respostas.append(mensagem::Resposta::Nao);
        principal->lstlista()->selecionarlinha(0);
        QVERIFY(acionar(QStringLiteral("remover")));
        // The question is the one box shown; a refused removal gets no message of its own.
        QCOMPARE(amb->caixas.size(), 1);
        QCOMPARE(amb->conteudo(), antes);
        QCOMPARE(lista(), QStringList{QStringLiteral("01/04/2026|Dentist|17 Days")});
    }

    void removerfalha()
    {
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("Dentist"));
        QVERIFY(abrir());
        QVERIFY(apoioteste::executarsql(amb->banco(),
                                        {QStringLiteral("CREATE TRIGGER guarda BEFORE DELETE ON lembrete BEGIN "
                                                        "SELECT RAISE(ABORT, 'kept for audit'); END")}));
        amb->respostas.append(mensagem::Resposta::Sim);
        principal->lstlista()->selecionarlinha(0);
        QVERIFY(acionar(QStringLiteral("mnuremover")));
        QCOMPARE(caixas().last(), QStringLiteral("Critico|Erro|The following error occurred: kept for audit"));
        QCOMPARE(amb->conteudo().size(), 1);
        QCOMPARE(lista().size(), 1);
    }

    // New on an editor open in edit mode only turns the caption: the fields stay and the save adds.
    void novocomedicaoaberta()
    {
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("Dentist"), QStringLiteral("d"));
        QVERIFY(abrir());
        QVERIFY(editarlinha(0));
        QWidget* aberto = editor();
        // The changed heading tells kept fields from fields that were reset or loaded again.
        digitar(txttitulo(), QStringLiteral("Copy"));
        QVERIFY(acionar(QStringLiteral("novo")));
        // The same window is reused; no second editor is opened beside it.
        QCOMPARE(editor(), aberto);
        QCOMPARE(aberto->windowTitle(), QStringLiteral("Add reminder"));
        // The button keeps its edit caption, yet the save below adds a reminder: what counts is
        // the last command, not the text on the button.
        QCOMPARE(cmdacao()->text(), QStringLiteral("Edit reminder"));
        QCOMPARE(txttitulo()->text(), QStringLiteral("Copy"));
        QCOMPARE(txtdata()->text(), QStringLiteral("01/04/2026"));
        QVERIFY(salvar());
        QCOMPARE(caixas(), QStringList{sucessoadd});
        // The original stays as it was, and the new row takes the heading typed here with the date
        // and description loaded for the edit.
        QCOMPARE(amb->conteudo(),
                 (QStringList{QStringLiteral("2026/04/01|Dentist|d"), QStringLiteral("2026/04/01|Copy|d")}));
    }

    // Edit on an open editor overwrites its fields with the picked reminder.
    void editarcomeditoraberto()
    {
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("Dentist"), QStringLiteral("d"));
        QVERIFY(abrir());
        QVERIFY(acionar(QStringLiteral("mnunovo")));
        QWidget* aberto = editor();
        // Both values differ from the stored reminder, so anything left over from the typing would
        // show after the reload.
        digitar(txtdata(), QStringLiteral("09/09/2026"));
        digitar(txttitulo(), QStringLiteral("typed"));
        principal->lstlista()->selecionarlinha(0);
        // The typed text is replaced without a question, and the mode turns from adding to editing
        // in the same window.
        QVERIFY(acionar(QStringLiteral("popeditar")));
        QCOMPARE(editor(), aberto);
        QCOMPARE(aberto->windowTitle(), QStringLiteral("Edit reminder"));
        QCOMPARE(cmdacao()->text(), QStringLiteral("Edit reminder"));
        QCOMPARE(txtdata()->text(), QStringLiteral("01/04/2026"));
        QCOMPARE(txttitulo()->text(), QStringLiteral("Dentist"));
        QCOMPARE(descricao(), QStringLiteral("d"));
    }

    // The reminder under edit disappears before the save: nothing is written anywhere.
    void editarremovido()
    {
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("Dentist"), QStringLiteral("a"));
        amb->inserir(QDate(2026, 4, 2), QStringLiteral("Dentist"), QStringLiteral("b"));
        QVERIFY(abrir());
        QVERIFY(editarlinha(0));
        QVERIFY(apoioteste::executarsql(amb->banco(), {QStringLiteral("DELETE FROM lembrete WHERE descricao = 'a'")}));
        const QStringList antes = amb->conteudo();
        digitar(txttitulo(), QStringLiteral("Changed"));
        QVERIFY(salvar());
        QCOMPARE(caixas().size(), 1);
        QVERIFY(caixas().first().startsWith(QStringLiteral("Critico|Erro|The following error occurred: ")));
        QCOMPARE(amb->conteudo(), antes);
        QVERIFY(editor() && editor()->isVisible());
        QCOMPARE(txttitulo()->text(), QStringLiteral("Changed"));
    }

    // A heading longer than a line box usually takes is shown and kept whole.
    void titulolongo_data()
    {
        QTest::addColumn<bool>("edicao");
        QTest::newRow("new") << false;
        QTest::newRow("edit, only the date changed") << true;
    }

    void titulolongo()
    {
        QFETCH(bool, edicao);
        QString longo;
        // 40000 characters exceed QLineEdit's default limit of 32767, beyond which it cuts text
        // off. The running number makes the text differ along its length, so a lost or moved piece
        // shows in the comparison.
        for (int i = 0; longo.size() < 40000; ++i)
            longo += QStringLiteral("heading %1 ").arg(i);
        longo.truncate(40000);
        if (edicao)
            amb->inserir(QDate(2026, 4, 1), longo, QStringLiteral("d"));
        QVERIFY(abrir());
        if (edicao) {
            QVERIFY(editarlinha(0));
        } else {
            QVERIFY(acionar(QStringLiteral("mnunovo")));
            // Set directly, as typing 40000 keys would be slow; the length limit of the box
            // applies to setText too.
            txttitulo()->setText(longo);
        }
        // A cut would show here, before the save could hide where it happened.
        QCOMPARE(txttitulo()->text().size(), longo.size());
        // In the edit row the heading is left alone, so it must come back whole without having
        // been typed.
        digitar(txtdata(), QStringLiteral("02/04/2026"));
        QVERIFY(salvar());
        QCOMPARE(caixas(), QStringList{edicao ? sucessoedit : sucessoadd});
        QCOMPARE(amb->conteudo(), QStringList{QStringLiteral("2026/04/02|") + longo + QLatin1Char('|') +
                                              (edicao ? QStringLiteral("d") : descinicial)});
    }

    // A save writes only the boxes the user changed: the others keep the bytes another program stored, even
    // bytes that are no valid UTF-8 text.
    void sosalteracoes_data()
    {
        QTest::addColumn<QString>("alterar"); // the box changed before saving, or "" for none
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("desc");
        // The last three columns are the bytes expected after the save: the stored ones, with the
        // changed column replaced where there is one.
        const QString data = QStringLiteral("text:") + hex(QStringLiteral("2026/04/01"));
        const QString titulo = QStringLiteral("text:436166E9");         // "Caf" and a Latin-1 e-acute
        const QString desc = QStringLiteral("text:6C696E6861FF0D0A32"); // a stray 0xFF, then CR LF
        QTest::newRow("nothing changed") << "" << data << titulo << desc;
        QTest::newRow("date changed") << "txtdata" << QString(QStringLiteral("text:") + hex("2026/04/02")) << titulo
                                      << desc;
        QTest::newRow("heading changed") << "txttitulo" << data << QString(QStringLiteral("text:") + hex("New"))
                                         << desc;
        QTest::newRow("description changed")
            << "txtdesc" << data << titulo << QString(QStringLiteral("text:") + hex("typed"));
        // The equals sign marks a heading that is altered and then restored to the text first
        // shown. It counts as unchanged, so the test is whether the text differs, not whether the
        // box was touched.
        QTest::newRow("heading typed back as it was shown") << "txttitulo=" << data << titulo << desc;
    }

    void sosalteracoes()
    {
        QFETCH(QString, alterar);
        QFETCH(QString, data);
        QFETCH(QString, titulo);
        QFETCH(QString, desc);
        QVERIFY(apoioteste::executarsql(amb->banco(), {QLatin1String(esquema::criartabela)}));
        QVERIFY(apoioteste::executarsql(amb->banco(),
                                        {QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) VALUES "
                                                        "('2026/04/01', CAST(x'436166E9' AS TEXT), "
                                                        "CAST(x'6C696E6861FF0D0A32' AS TEXT))")}));
        QVERIFY(abrir());
        QVERIFY(editarlinha(0));
        if (alterar == QLatin1String("txtdata")) {
            digitar(txtdata(), QStringLiteral("02/04/2026"));
        } else if (alterar == QLatin1String("txttitulo")) {
            digitar(txttitulo(), QStringLiteral("New"));
        } else if (alterar == QLatin1String("txttitulo=")) {
            const QString mostrado = txttitulo()->text();
            digitar(txttitulo(), QStringLiteral("New"));
            txttitulo()->selectAll();
            txttitulo()->insert(mostrado); // as pasted: key clicks type no replacement character
        } else if (alterar == QLatin1String("txtdesc")) {
            txtdesc()->selectAll();
            QTest::keyClicks(txtdesc(), QStringLiteral("typed"));
        }
        QVERIFY(salvar());
        QCOMPARE(caixas(), QStringList{sucessoedit});
        QCOMPARE(bytesgravados(amb->banco()), QStringList{data + QLatin1Char('|') + titulo + QLatin1Char('|') + desc});
        QVERIFY(editorfechado());
    }

    // Another window changes the reminder while it is open here: this save writes nothing and says so, whatever
    // either side changed.
    void alteradoemoutrajanela_data()
    {
        QTest::addColumn<QString>("desc");  // the description as first stored
        QTest::addColumn<QString>("outra"); // what the other window stores
        QTest::addColumn<QString>("linha"); // the reminder afterwards
        QTest::addColumn<bool>("alterardata");
        // The two sides touch different columns here, and the save is still refused: changes are
        // not merged.
        QTest::newRow("description, then the date here") << "d"
                                                         << "descricao = 'changed there'"
                                                         << "2026/04/01|Dentist|changed there" << true;
        QTest::newRow("date, then the date here") << "d"
                                                  << "data = '2026/05/01'"
                                                  << "2026/05/01|Dentist|d" << true;
        QTest::newRow("heading, then the date here") << "d"
                                                     << "titulo = 'Doctor'"
                                                     << "2026/04/01|Doctor|d" << true;
        // Even a save with nothing typed must report the change, not claim success.
        QTest::newRow("description, nothing here") << "d"
                                                   << "descricao = 'changed there'"
                                                   << "2026/04/01|Dentist|changed there" << false;
        // Without a declared type the column keeps a number as a number: only its type tells it from the text.
        QTest::newRow("a number where the same text was") << "5"
                                                          << "descricao = 5"
                                                          << "2026/04/01|Dentist|5" << true;
    }

    void alteradoemoutrajanela()
    {
        QFETCH(QString, desc);
        QFETCH(QString, outra);
        QFETCH(QString, linha);
        QFETCH(bool, alterardata);
        QVERIFY(
            apoioteste::executarsql(amb->banco(), {QStringLiteral("CREATE TABLE lembrete (data, titulo, descricao)")}));
        QVERIFY(apoioteste::executarsql(
            amb->banco(), {QStringLiteral("INSERT INTO lembrete VALUES ('2026/04/01', 'Dentist', '%1')").arg(desc)}));
        QVERIFY(abrir());
        QVERIFY(editarlinha(0));
        QVERIFY(apoioteste::executarsql(amb->banco(), {QStringLiteral("UPDATE lembrete SET ") + outra}));
        const QStringList antes = bytesgravados(amb->banco());
        if (alterardata)
            digitar(txtdata(), QStringLiteral("02/04/2026"));
        QVERIFY(salvar());
        QCOMPARE(caixas(), QStringList{QStringLiteral(
                               "Critico|Erro|The following error occurred: the reminder was changed elsewhere since "
                               "it was opened here; reopen it to see the change, then edit it again")});
        QCOMPARE(bytesgravados(amb->banco()), antes);
        QCOMPARE(amb->conteudo(), QStringList{linha});
        QVERIFY(editor() && editor()->isVisible());
    }

    // A file whose table holds only the three columns, as another tool may write it: every view lists its
    // reminders, and new, edit and remove work on it.
    void tabelasemchave()
    {
        QVERIFY(
            apoioteste::executarsql(amb->banco(), {QStringLiteral("CREATE TABLE lembrete (data, titulo, descricao)")}));
        QVERIFY(apoioteste::executarsql(amb->banco(),
                                        {QStringLiteral("INSERT INTO lembrete VALUES ('2026/03/20', 'late', 'l'), "
                                                        "('2026/03/15', 'today', 't'), ('2026/03/01', 'past', 'p'), "
                                                        "('2026/03/16', 'tomorrow', NULL)")}));
        QVERIFY(abrir());
        QVERIFY2(amb->caixas.isEmpty(), qPrintable(caixas().join(QLatin1Char('\n'))));
        const QList<std::pair<const char*, QStringList>> visoes{
            {"mnuhoje", {"15/03/2026|today|0 Days"}},
            {"mnuamanha", {"16/03/2026|tomorrow|1 Days"}},
            {"mnu7dias", {"20/03/2026|late|5 Days", "15/03/2026|today|0 Days", "16/03/2026|tomorrow|1 Days"}},
            {"mnu15dias", {"20/03/2026|late|5 Days", "15/03/2026|today|0 Days", "16/03/2026|tomorrow|1 Days"}},
            {"mnutodos",
             {"20/03/2026|late|5 Days", "15/03/2026|today|0 Days", "01/03/2026|past|-14 Days",
              "16/03/2026|tomorrow|1 Days"}}};
        for (const auto& [menu, linhas] : visoes) {
            QVERIFY(acionar(QLatin1String(menu)));
            QCOMPARE(lista(), linhas);
        }

        QVERIFY(acionar(QStringLiteral("mnunovo")));
        digitar(txttitulo(), QStringLiteral("new"));
        QVERIFY(salvar());
        QVERIFY(editorfechado());
        // The reminder with no description at all: the save finds it as it was and leaves the description absent.
        QVERIFY(editarlinha(3));
        QCOMPARE(txttitulo()->text(), QStringLiteral("tomorrow"));
        QCOMPARE(descricao(), QString());
        digitar(txttitulo(), QStringLiteral("tomorrow, changed"));
        QVERIFY(salvar());
        QVERIFY(editorfechado());
        amb->respostas.append(mensagem::Resposta::Sim);
        principal->lstlista()->selecionarlinha(0);
        QVERIFY(acionar(QStringLiteral("mnuremover")));
        QCOMPARE(caixas(), (QStringList{sucessoadd, sucessoedit,
                                        QStringLiteral("Pergunta|Remove|Are you sure that desire remove the "
                                                       "reminder late?")}));
        QCOMPARE(amb->conteudo(),
                 (QStringList{"2026/03/15|today|t", "2026/03/01|past|p", "2026/03/16|tomorrow, changed|",
                              QString("2026/03/15|new|" + descinicial)}));
        QCOMPARE(bytesgravados(amb->banco())[2].section(QLatin1Char('|'), 2), QStringLiteral("null:"));
        QCOMPARE(lista(), (QStringList{"15/03/2026|today|0 Days", "01/03/2026|past|-14 Days",
                                       "16/03/2026|tomorrow, changed|1 Days", "15/03/2026|new|0 Days"}));
    }

    // The picked reminder is gone from the store before Edit: say so instead of opening empty fields.
    void editarsumido()
    {
        amb->inserir(QDate(2026, 4, 1), QStringLiteral("Dentist"));
        QVERIFY(abrir());
        QVERIFY(apoioteste::executarsql(amb->banco(), {QStringLiteral("DELETE FROM lembrete")}));
        principal->lstlista()->selecionarlinha(0);
        QVERIFY(acionar(QStringLiteral("mnueditar")));
        QCOMPARE(caixas().size(), 1);
        QVERIFY(caixas().first().startsWith(QStringLiteral("Critico|Erro|The following error occurred: ")));
        QVERIFY(caixas().first().size() > QStringLiteral("Critico|Erro|The following error occurred: ").size());
        QVERIFY(!editor());
    }
};

// The .moc file is included after the class because Q_OBJECT is used in a source file, where the
// generated code needs the full class definition.
QUOPLA_TEST_MAIN(tst_editor)
#include "tst_editor.moc"
