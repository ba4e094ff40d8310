// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "platform/formularios.h"
#include "store/busca.h"
#include "store/modgeral.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QToolButton>

namespace {

// The headings of the list's rows, in order.
QStringList titulos(frmprincipal* p)
{
    QStringList r;
    const modelolista* m = p->lstlista()->modelo();
    for (int i = 0; i < m->rowCount(); ++i)
        r.append(m->celula(i, 1));
    return r;
}

QWidget* editor()
{
    return formularios::achar(QStringLiteral("frmlembretesys"));
}

template <typename T> T* doeditor(const char* nome)
{
    QWidget* e = editor();
    return e ? e->findChild<T*>(QLatin1String(nome)) : nullptr;
}

} // namespace

class tst_barrabusca : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void barra_data();
    void barra();
    void filtraaodigitar();
    void editaremoverfiltrada();
    void relatoriofiltrado();
    void emetapas();
    void digitardurante();
    void mudardurante_data();
    void mudardurante();
    void indicepordetras();
    void fecharduranteindice();

private:
    bool abrir();
    bool acionar(const char* nome);
    std::unique_ptr<ambienteteste> amb;
    frmprincipal* p = nullptr;
};

void tst_barrabusca::init()
{
    amb = std::make_unique<ambienteteste>();
    // Today is 15 March 2026.
    amb->inserir(QDate(2026, 3, 15), QStringLiteral("Café com Ana"), QStringLiteral("padaria"));
    amb->inserir(QDate(2026, 3, 16), QStringLiteral("Dentista"), QStringLiteral("levar o CAFE"));
    amb->inserir(QDate(2026, 3, 15), QStringLiteral("Reunião"));
    amb->inserir(QDate(2026, 4, 30), QStringLiteral("cafeteira nova"));
}

void tst_barrabusca::cleanup()
{
    busca::definirpartes(100, 20000);
    busca::definirconstrucao(true);
    busca::definirconstrucaoempartes();
    QCOMPARE(amb->semresposta, 0);
    QVERIFY(amb->fecharjanelas());
    amb.reset();
}

bool tst_barrabusca::abrir()
{
    p = amb->abrirprincipal();
    return p != nullptr;
}

bool tst_barrabusca::acionar(const char* nome)
{
    auto* a = p->findChild<QAction*>(QLatin1String(nome));
    if (!a)
        return false;
    a->trigger();
    return true;
}

void tst_barrabusca::barra_data()
{
    QTest::addColumn<QString>("abertura");
    QTest::addColumn<QString>("fechamento");
    QTest::newRow("menu, Esc") << "mnubusca"
                               << "esc";
    QTest::newRow("popup, close button") << "popbusca"
                                         << "botao";
    QTest::newRow("Ctrl+F, Esc") << "ctrlf"
                                 << "esc";
}

// Opened from the menu, the popup or the key, the bar takes the top of the list; closed, the window is as before.
void tst_barrabusca::barra()
{
    QFETCH(QString, abertura);
    QFETCH(QString, fechamento);
    QVERIFY(abrir());
    const QRect lista = p->lstlista()->geometry();
    const QString estatus = p->lblestatus()->text();
    auto* texto = p->findChild<QLineEdit*>(QStringLiteral("txtbusca"));
    QVERIFY(texto);
    QVERIFY(!texto->isVisible());
    QCOMPARE(texto->accessibleName(), QStringLiteral("Find"));

    if (abertura == QLatin1String("ctrlf"))
        QTest::keyClick(p->lstlista(), Qt::Key_F, Qt::ControlModifier);
    else
        QVERIFY(acionar(qPrintable(abertura)));
    QTRY_VERIFY(texto->isVisible());
    QTRY_VERIFY(texto->hasFocus());
    QVERIFY(p->lstlista()->geometry().top() >=
            texto->mapTo(p->lstlista()->parentWidget(), QPoint(0, 0)).y() + texto->height());
    QCOMPARE(p->lblestatus()->text(), QStringLiteral("4 of 4 reminders"));

    if (fechamento == QLatin1String("esc"))
        QTest::keyClick(texto, Qt::Key_Escape);
    else
        QTest::mouseClick(p->findChild<QToolButton*>(QStringLiteral("cmdfecharbusca")), Qt::LeftButton);
    QTRY_VERIFY(!texto->isVisible());
    QCOMPARE(p->lstlista()->geometry(), lista);
    QCOMPARE(p->lblestatus()->text(), estatus);
    QCOMPARE(titulos(p).size(), 4);
}

// Each key filters the view; the view changed keeps the text; Esc shows the whole view again.
void tst_barrabusca::filtraaodigitar()
{
    QVERIFY(abrir());
    QVERIFY(acionar("mnubusca"));
    auto* texto = p->findChild<QLineEdit*>(QStringLiteral("txtbusca"));
    QTest::keyClicks(texto, QStringLiteral("caf"));
    QTRY_COMPARE(titulos(p), (QStringList{QStringLiteral("Café com Ana"), QStringLiteral("Dentista"),
                                          QStringLiteral("cafeteira nova")}));
    QCOMPARE(p->lblestatus()->text(), QStringLiteral("3 of 4 reminders"));
    texto->insert(QStringLiteral("é")); // no key of the test's keyboard: only the accented ones now
    QTRY_COMPARE(titulos(p), QStringList{QStringLiteral("Café com Ana")});
    QCOMPARE(p->lblestatus()->text(), QStringLiteral("1 of 4 reminders"));
    QTest::keyClick(texto, Qt::Key_Backspace);
    QTest::keyClick(texto, Qt::Key_E);
    QTRY_COMPARE(titulos(p).size(), 3);

    QVERIFY(acionar("mnuhoje"));
    QCOMPARE(texto->text(), QStringLiteral("cafe"));
    QTRY_COMPARE(titulos(p), QStringList{QStringLiteral("Café com Ana")});
    QCOMPARE(p->lblestatus()->text(), QStringLiteral("1 of 2 reminders"));

    QTest::keyClick(texto, Qt::Key_Escape);
    QTRY_VERIFY(!texto->isVisible());
    QCOMPARE(titulos(p), (QStringList{QStringLiteral("Café com Ana"), QStringLiteral("Reunião")}));
    QCOMPARE(p->lblestatus()->text(), QStringLiteral("Info: Showing only reminders of today 15/03/2026"));
}

// New, Edit and Remove work on the filtered rows, and the list comes back filtered after each.
void tst_barrabusca::editaremoverfiltrada()
{
    QVERIFY(abrir());
    QVERIFY(acionar("mnubusca"));
    auto* texto = p->findChild<QLineEdit*>(QStringLiteral("txtbusca"));
    QTest::keyClicks(texto, QStringLiteral("cafe"));
    QTRY_COMPARE(titulos(p).size(), 3);

    // The second row found is the dentist, fourth in the whole list.
    p->lstlista()->selecionarlinha(1);
    QVERIFY(acionar("mnueditar"));
    QVERIFY(editor());
    auto* titulo = doeditor<QLineEdit>("txttitulo");
    QVERIFY(titulo);
    QCOMPARE(titulo->text(), QStringLiteral("Dentista"));
    titulo->selectAll();
    titulo->insert(QStringLiteral("Dentista e café"));
    QTest::mouseClick(doeditor<QPushButton>("cmdacao"), Qt::LeftButton);
    QTRY_VERIFY(editor() == nullptr);
    QCOMPARE(texto->text(), QStringLiteral("cafe"));
    QTRY_COMPARE(titulos(p), (QStringList{QStringLiteral("Café com Ana"), QStringLiteral("Dentista e café"),
                                          QStringLiteral("cafeteira nova")}));

    p->lstlista()->selecionarlinha(2);
    amb->respostas << mensagem::Resposta::Sim;
    QVERIFY(acionar("mnuremover"));
    QCOMPARE(amb->caixas.last().texto, QStringLiteral("Are you sure that desire remove the reminder cafeteira nova?"));
    QTRY_COMPARE(titulos(p), (QStringList{QStringLiteral("Café com Ana"), QStringLiteral("Dentista e café")}));
    QCOMPARE(p->lblestatus()->text(), QStringLiteral("2 of 3 reminders"));
    QCOMPARE(amb->conteudo().size(), 3);

    QVERIFY(acionar("mnunovo"));
    QVERIFY(editor());
    doeditor<QLineEdit>("txttitulo")->insert(QStringLiteral("Comprar CAFÉ"));
    QTest::mouseClick(doeditor<QPushButton>("cmdacao"), Qt::LeftButton);
    QTRY_VERIFY(editor() == nullptr);
    QTRY_COMPARE(titulos(p), (QStringList{QStringLiteral("Café com Ana"), QStringLiteral("Dentista e café"),
                                          QStringLiteral("Comprar CAFÉ")}));
}

// A report of the filtered list holds the rows shown, and says what filtered them.
void tst_barrabusca::relatoriofiltrado()
{
    QVERIFY(abrir());
    QVERIFY(acionar("mnubusca"));
    QTest::keyClicks(p->findChild<QLineEdit*>(QStringLiteral("txtbusca")), QStringLiteral("reuniao"));
    QTRY_COMPARE(titulos(p), QStringList{QStringLiteral("Reunião")});
    const QString caminho = amb->pasta() + QStringLiteral("/filtrada.txt");
    amb->arquivos << caminho;
    amb->respostas << mensagem::Resposta::Nao; // not opened afterwards
    QVERIFY(acionar("mnusalvatxt"));
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString relatorio = QString::fromUtf8(f.readAll());
    QVERIFY2(relatorio.contains(QStringLiteral("Info: Showing to all the reminders - filtered by \"reuniao\": 1 of 4 "
                                               "reminders")),
             qPrintable(relatorio));
    QVERIFY(relatorio.contains(QStringLiteral("Reunião")));
    QVERIFY(!relatorio.contains(QStringLiteral("Dentista")));
}

namespace {

// What the list showed at each change of its rows, from the moment it is made on.
struct etapas {
    explicit etapas(frmprincipal* p)
    {
        const auto anotar = [this, p] { vistas.append(titulos(p)); };
        const modelolista* m = p->lstlista()->modelo();
        QObject::connect(m, &QAbstractItemModel::modelReset, &guarda, anotar);
        QObject::connect(m, &QAbstractItemModel::rowsInserted, &guarda, anotar);
    }
    QList<QStringList> vistas;
    QObject guarda;
};

// Whether every view is the start of the final list, in its order.
bool comecos(const QList<QStringList>& vistas, const QStringList& final)
{
    return std::all_of(vistas.begin(), vistas.end(), [&](const QStringList& v) { return final.mid(0, v.size()) == v; });
}

// Headings of reminders holding "cafe" interleaved with others that do not.
QStringList acrescentarcafes(ambienteteste& amb, int n)
{
    QStringList r;
    for (int i = 0; i < n; ++i) {
        amb.inserir(QDate(2026, 3, 20), QStringLiteral("café %1").arg(i));
        amb.inserir(QDate(2026, 3, 20), QStringLiteral("chá %1").arg(i));
        r << QStringLiteral("café %1").arg(i);
    }
    return r;
}

} // namespace

// A search answered in many parts: the list shows the first rows at once and takes the rest in order, holding at
// every step only rows found, in the list's order; the count is the whole answer's at the end.
void tst_barrabusca::emetapas()
{
    const QStringList cafes = acrescentarcafes(*amb, 12);
    busca::definirpartes(2, 3);
    QVERIFY(abrir());
    QVERIFY(acionar("mnubusca"));
    etapas e(p);
    p->txtbusca()->insert(QStringLiteral("cafe"));
    QTRY_VERIFY(!p->buscando() && !p->preenchendo());
    const QStringList esperado =
        QStringList{QStringLiteral("Café com Ana"), QStringLiteral("Dentista"), QStringLiteral("cafeteira nova")} +
        cafes;
    QCOMPARE(titulos(p), esperado);
    QVERIFY2(e.vistas.size() >= 5, qPrintable(QString::number(e.vistas.size())));
    QVERIFY(comecos(e.vistas, esperado));
    QCOMPARE(p->lblestatus()->text(), QStringLiteral("15 of 28 reminders"));
}

// A key typed while the list fills: the rest of the earlier text's rows never reach it.
void tst_barrabusca::digitardurante()
{
    acrescentarcafes(*amb, 20);
    busca::definirpartes(1, 1);
    QVERIFY(abrir());
    QVERIFY(acionar("mnubusca"));
    QLineEdit* texto = p->txtbusca();
    bool digitado = false;
    qsizetype depois = -1;
    etapas e(p);
    QObject guarda;
    connect(p->lstlista()->modelo(), &QAbstractItemModel::rowsInserted, &guarda, [&] {
        if (digitado)
            return;
        digitado = true;
        QVERIFY(p->preenchendo());
        depois = e.vistas.size();
        texto->insert(QStringLiteral("teira"));
    });
    texto->insert(QStringLiteral("cafe"));
    QTRY_VERIFY(digitado && !p->buscando() && !p->preenchendo());
    QCOMPARE(titulos(p), QStringList{QStringLiteral("cafeteira nova")});
    QCOMPARE(p->lblestatus()->text(), QStringLiteral("1 of 44 reminders"));
    QVERIFY(comecos(e.vistas.mid(depois), {QStringLiteral("cafeteira nova")}));
}

void tst_barrabusca::mudardurante_data()
{
    QTest::addColumn<QString>("comando");
    QTest::newRow("edit") << "mnueditar";
    QTest::newRow("remove") << "mnuremover";
}

// Edit and Remove on a row found while the list still fills: the list ends as the search's answer after the change.
void tst_barrabusca::mudardurante()
{
    QFETCH(QString, comando);
    QStringList cafes = acrescentarcafes(*amb, 10);
    busca::definirpartes(1, 1);
    QVERIFY(abrir());
    QVERIFY(acionar("mnubusca"));
    bool feito = false;
    QObject guarda;
    connect(p->lstlista()->modelo(), &QAbstractItemModel::rowsInserted, &guarda, [&] {
        if (feito)
            return;
        feito = true;
        QVERIFY(p->preenchendo());
        p->lstlista()->selecionarlinha(0);
        if (comando == QLatin1String("mnuremover"))
            amb->respostas << mensagem::Resposta::Sim;
        QVERIFY(acionar(qPrintable(comando)));
        if (comando == QLatin1String("mnueditar")) {
            auto* titulo = doeditor<QLineEdit>("txttitulo");
            QVERIFY(titulo);
            titulo->selectAll();
            titulo->insert(QStringLiteral("Chá com Ana"));
            QTest::mouseClick(doeditor<QPushButton>("cmdacao"), Qt::LeftButton);
        }
    });
    p->txtbusca()->insert(QStringLiteral("cafe"));
    QTRY_VERIFY(feito && editor() == nullptr && !p->buscando() && !p->preenchendo());
    const QStringList esperado = QStringList{QStringLiteral("Dentista"), QStringLiteral("cafeteira nova")} + cafes;
    QCOMPARE(titulos(p), esperado);
    QCOMPARE(p->lblestatus()->text(), QStringLiteral("%1 of %2 reminders")
                                          .arg(esperado.size())
                                          .arg(comando == QLatin1String("mnuremover") ? 23 : 24));
}

// A file too large (by the bound set here) for its find index to be built at the open, as the program's windows
// open it: the index is built behind the window, which finds and saves meanwhile, and finds through the index from
// the first search after it is whole.
void tst_barrabusca::indicepordetras()
{
    const QStringList cafes = acrescentarcafes(*amb, 10);
    // The build holds still after its first piece until the window has found and saved.
    std::atomic<bool> seguir{false};
    busca::definirconstrucaoempartes(
        3,
        [&seguir] {
            for (int i = 0; i < 1000 && !seguir; ++i)
                QThread::msleep(10);
        },
        5);
    busca::definirconstrucao(false);
    QVERIFY(abrir());
    QVERIFY(p->construindoindice());
    QVERIFY(acionar("mnubusca"));
    p->txtbusca()->insert(QStringLiteral("cafe"));
    QTRY_VERIFY(!p->buscando() && !p->preenchendo());
    QVERIFY(!busca::emuso());
    QCOMPARE(titulos(p), QStringList({QStringLiteral("Café com Ana"), QStringLiteral("Dentista"),
                                      QStringLiteral("cafeteira nova")}) +
                             cafes);

    // The dentist is a row the first piece indexed; the last café one the build has not reached yet.
    for (const auto& [linha, novo] :
         {std::pair{1, QStringLiteral("Dentista e café")}, std::pair{12, QStringLiteral("Chá de hortelã")}}) {
        p->lstlista()->selecionarlinha(linha);
        QVERIFY(acionar("mnueditar"));
        auto* titulo = doeditor<QLineEdit>("txttitulo");
        QVERIFY(titulo);
        titulo->selectAll();
        titulo->insert(novo);
        QTest::mouseClick(doeditor<QPushButton>("cmdacao"), Qt::LeftButton);
        QTRY_VERIFY(editor() == nullptr && !p->buscando() && !p->preenchendo());
    }
    QVERIFY(p->construindoindice());
    const QStringList esperado = QStringList({QStringLiteral("Café com Ana"), QStringLiteral("Dentista e café"),
                                              QStringLiteral("cafeteira nova")}) +
                                 cafes.mid(0, 9);
    QCOMPARE(titulos(p), esperado);

    seguir = true;
    QTRY_VERIFY(!p->construindoindice());
    p->txtbusca()->clear();
    p->txtbusca()->insert(QStringLiteral("cafe"));
    QTRY_VERIFY(!p->buscando() && !p->preenchendo());
    QVERIFY(busca::emuso());
    QCOMPARE(titulos(p), esperado);
    p->txtbusca()->insert(QStringLiteral(" 9"));
    QTRY_VERIFY(!p->buscando() && !p->preenchendo());
    QCOMPARE(titulos(p), QStringList());
    QCOMPARE(p->lblestatus()->text(), QStringLiteral("0 of 24 reminders"));
}

// Closed while the index is built behind it, the window stops the build at once; the next window goes on from
// where it stopped.
void tst_barrabusca::fecharduranteindice()
{
    acrescentarcafes(*amb, 10);
    std::atomic<int> pecas{0};
    busca::definirconstrucaoempartes(
        3,
        [&pecas] {
            ++pecas;
            QThread::msleep(30);
        },
        5);
    busca::definirconstrucao(false);
    QVERIFY(abrir());
    QTRY_VERIFY(pecas >= 1);
    QVERIFY(amb->fecharjanelas());
    const int antes = pecas;
    QVERIFY(antes < 8);
    QVERIFY(abrir());
    QTRY_VERIFY(!p->construindoindice());
    // Twenty-four rows in pieces of three take eight: the second window went on from the first one's.
    QCOMPARE(int(pecas), 8);
    modgeral::conectarbanco();
    QVERIFY(busca::emuso());
}

QUOPLA_TEST_MAIN(tst_barrabusca)
#include "tst_barrabusca.moc"
