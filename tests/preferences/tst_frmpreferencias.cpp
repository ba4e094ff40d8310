// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "platform/configuracoes.h"
#include "platform/formularios.h"
#include "preferences/comandospreferencias.h"
#include "preferences/cores.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

// The preferences window: what it shows when it opens and what it stores, in which order.
class tst_frmpreferencias : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cargavazia();
    void reabrir();
    void cargacomindices_data();
    void cargacomindices();
    void textoforadalista();
    void amostra_data();
    void amostra();
    void primeiroclique_data();
    void primeiroclique();
    void teclasdescartadas_data();
    void teclasdescartadas();
    void escolhaantesdaamostra();
    void sairgravaescolha_data();
    void sairgravaescolha();
    void listadefontes();
    void fontecomfabricante();
    void amostrasdispostas_data();
    void amostrasdispostas();
    void escolhidaavista_data();
    void escolhidaavista();
    void fundo_data();
    void fundo();

private:
    // Stores a value as if written earlier, outside the writes under test.
    void armazenar(const char* chave, const QString& valor);
    // Opens the window through its command; with ativa, waits until it has the focus.
    QWidget* abrir(bool ativa = false);
    QComboBox* combo(const char* nome) const;
    QButtonGroup* grupo(const char* nome) const;

    std::unique_ptr<ambienteteste> m_amb;
    QWidget* m_janela = nullptr;
};

namespace {

// Builds one entry as it appears in escritas: the section, a slash, the key, an equals sign and
// the value. e("Corfonte", "0") gives Configurações/Corfonte=0.
QString e(const char* chave, const QString& valor)
{
    return QStringLiteral(u"Configurações/") + QLatin1String(chave) + QLatin1Char('=') + valor;
}

// A 40 x 40 red picture.
const unsigned char gifvermelho[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x28, 0x00, 0x28, 0x00, 0xf0, 0x00, 0x00, 0xff,
                                     0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c,
                                     0x00, 0x00, 0x00, 0x00, 0x28, 0x00, 0x28, 0x00, 0x00, 0x02, 0x27, 0x84, 0x8f, 0xa9,
                                     0xcb, 0xed, 0x0f, 0xa3, 0x9c, 0xb4, 0xda, 0x8b, 0xb3, 0xde, 0xbc, 0xfb, 0x0f, 0x86,
                                     0xe2, 0x48, 0x96, 0xe6, 0x89, 0xa6, 0xea, 0xca, 0xb6, 0xee, 0x0b, 0xc7, 0xf2, 0x4c,
                                     0xd7, 0xf6, 0x8d, 0xe7, 0xfa, 0xce, 0x23, 0x05, 0x00, 0x3b};

} // namespace

// Qt Test calls this before each test and each data row. m_janela may still point at the window of
// the previous row, closed by then, so it is cleared.
void tst_frmpreferencias::init()
{
    m_amb = std::make_unique<ambienteteste>();
    m_janela = nullptr;
}

// The windows close while m_amb still exists, since closing can write settings that it records.
// After that, anything left in caixas or a semresposta other than 0 fails the row even if its own
// checks passed.
void tst_frmpreferencias::cleanup()
{
    QVERIFY(m_amb->fecharjanelas());
    QCOMPARE(m_amb->semresposta, 0);
    QVERIFY(m_amb->caixas.isEmpty());
    m_amb.reset();
}

// The write made here would otherwise stand in the record ahead of the window's own, so the record
// is emptied and a test compares just what the window wrote. Call it before abrir(), or the window
// will not load the value.
void tst_frmpreferencias::armazenar(const char* chave, const QString& valor)
{
    configuracoes::gravar(cores::secao(), QLatin1String(chave), valor);
    m_amb->escritas.clear();
}

// Gives nullptr when the window is not found, not exposed in time or, with ativa, not active in
// time, so callers wrap it in QVERIFY. m_janela is set as soon as the window is found; combo() and
// grupo() read it without a check and need a successful call first. A second call while the window
// is open is allowed and gives the same window.
QWidget* tst_frmpreferencias::abrir(bool ativa)
{
    comandospreferencias::mostrar();
    m_janela = formularios::achar(QStringLiteral("frmpreferencias"));
    if (!m_janela || !QTest::qWaitForWindowExposed(m_janela))
        return nullptr;
    if (ativa && !QTest::qWaitFor([this] { return m_janela->isActiveWindow(); }))
        return nullptr;
    return m_janela;
}

QComboBox* tst_frmpreferencias::combo(const char* nome) const
{
    return m_janela->findChild<QComboBox*>(QLatin1String(nome));
}

QButtonGroup* tst_frmpreferencias::grupo(const char* nome) const
{
    return m_janela->findChild<QButtonGroup*>(QLatin1String(nome));
}

// With nothing stored, the defaults fill the window, and choosing the default swatches already
// writes: each group stores its index and then its colour, in the order background 1, background
// 2, font. Index 0 is the white 16777215 and index 9 the black 0. The size and the font are shown
// but not written, because neither combo has lost the focus yet.
void tst_frmpreferencias::cargavazia()
{
    QVERIFY(abrir());
    QCOMPARE(m_amb->escritas,
             QStringList({e("Corescolhida", "0"), e("CorFundo1", "16777215"), e("Corescolhida2", "0"),
                          e("CorFundo2", "16777215"), e("Corescolhidafonte", "9"), e("Corfonte", "0")}));
    QCOMPARE(combo("cboftamanho")->currentText(), QStringLiteral("11"));
    QCOMPARE(combo("cboffonte")->currentText(), QStringLiteral("Arial"));
    QCOMPARE(grupo("optcorfundo1")->checkedId(), 0);
    QCOMPARE(grupo("optcorfundo2")->checkedId(), 0);
    QCOMPARE(grupo("optcorfonte")->checkedId(), 9);
    QCOMPARE(m_janela->focusWidget(), combo("cboftamanho"));
}

void tst_frmpreferencias::reabrir()
{
    QWidget* primeira = abrir();
    QVERIFY(primeira);
    m_amb->escritas.clear();

    // Shown again while open: brought forward as it is, not loaded again.
    QCOMPARE(abrir(), primeira);
    QVERIFY(m_amb->escritas.isEmpty());

    m_janela->findChild<QPushButton*>(QStringLiteral("cmdsair"))->click();
    QTRY_VERIFY(!formularios::achar(QStringLiteral("frmpreferencias")));
    m_amb->escritas.clear();
    QVERIFY(abrir());
    QCOMPARE(m_amb->escritas.size(), 6);
}

// Each row stores one key and leaves the other two groups to their defaults. The helper lists hold
// the two writes of a group at its default, and a row joins them in load order, replacing the pair
// of the changed group or leaving it out.
void tst_frmpreferencias::cargacomindices_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QList<int>>("escolhidas"); // fundo1, fundo2, fonte; -1 for none
    QTest::addColumn<QStringList>("escritas");

    const QStringList fundo1 = {e("Corescolhida", "0"), e("CorFundo1", "16777215")};
    const QStringList fundo2 = {e("Corescolhida2", "0"), e("CorFundo2", "16777215")};
    const QStringList fonte = {e("Corescolhidafonte", "9"), e("Corfonte", "0")};

    // Index 12 names no swatch, so the group stays without a choice and writes nothing: neither a
    // corrected index nor a colour replaces what is stored.
    QTest::newRow("cor 1 doze") << "Corescolhida"
                                << "12" << QList<int>{-1, 0, 9} << fundo2 + fonte;
    QTest::newRow("cor 1 letras") << "Corescolhida"
                                  << "abc" << QList<int>{-1, 0, 9} << fundo2 + fonte;
    QTest::newRow("cor 1 cinco") << "Corescolhida"
                                 << "5" << QList<int>{5, 0, 9}
                                 << QStringList{e("Corescolhida", "5"), e("CorFundo1", "14737632")} + fundo2 + fonte;
    QTest::newRow("cor 2 dez") << "Corescolhida2"
                               << "10" << QList<int>{0, 10, 9}
                               << fundo1 + QStringList{e("Corescolhida2", "10"), e("CorFundo2", "33023")} + fonte;
    // An empty text differs from a missing key: a missing one chooses the default swatch 0, an
    // empty one chooses none.
    QTest::newRow("cor 2 vazia") << "Corescolhida2"
                                 << "" << QList<int>{0, -1, 9} << fundo1 + fonte;
    QTest::newRow("fonte onze") << "Corescolhidafonte"
                                << "11" << QList<int>{0, 0, 11}
                                << fundo1 + fundo2 +
                                       QStringList{e("Corescolhidafonte", "11"), e("Corfonte", "8388608")};
    // Blanks around an index, as an edited file may leave them, are read past as in the colour texts; the index
    // is stored back plain.
    QTest::newRow("cor 1 com espacos") << "Corescolhida"
                                       << " 5 " << QList<int>{5, 0, 9}
                                       << QStringList{e("Corescolhida", "5"), e("CorFundo1", "14737632")} + fundo2 +
                                              fonte;
    QTest::newRow("fonte com espacos") << "Corescolhidafonte"
                                       << "\t11 " << QList<int>{0, 0, 11}
                                       << fundo1 + fundo2 +
                                              QStringList{e("Corescolhidafonte", "11"), e("Corfonte", "8388608")};
    QTest::newRow("fonte negativa") << "Corescolhidafonte"
                                    << "-1" << QList<int>{0, 0, -1} << fundo1 + fundo2;
}

void tst_frmpreferencias::cargacomindices()
{
    QFETCH(QString, chave);
    QFETCH(QString, valor);
    QFETCH(QList<int>, escolhidas);
    QFETCH(QStringList, escritas);

    armazenar(chave.toLatin1().constData(), valor);
    QVERIFY(abrir());
    QCOMPARE(m_amb->escritas, escritas);
    // checkedId() gives -1 when no button of the group is checked, which matches the -1 used in
    // the table.
    QCOMPARE(grupo("optcorfundo1")->checkedId(), escolhidas[0]);
    QCOMPARE(grupo("optcorfundo2")->checkedId(), escolhidas[1]);
    QCOMPARE(grupo("optcorfonte")->checkedId(), escolhidas[2]);
}

// Both combos show the stored text even when their list has no such entry, and no nearest entry or
// default replaces it.
void tst_frmpreferencias::textoforadalista()
{
    armazenar("TamanhoFonte", QStringLiteral("99"));
    armazenar("Fontenome", QStringLiteral("Fonte Que Nao Existe"));
    QVERIFY(abrir(true));
    QComboBox* tamanho = combo("cboftamanho");
    QComboBox* fonte = combo("cboffonte");
    QCOMPARE(tamanho->currentText(), QStringLiteral("99"));
    QCOMPARE(fonte->currentText(), QStringLiteral("Fonte Que Nao Existe"));

    // Leaving each combo stores its text as it is shown.
    m_amb->escritas.clear();
    // The size combo has the focus after opening. Moving the focus to the font combo makes the
    // size combo store its text, and moving on to the button does the same for the font, so the
    // two writes come in that order.
    fonte->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(fonte->hasFocus());
    m_janela->findChild<QPushButton*>(QStringLiteral("cmdsair"))->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!fonte->hasFocus());
    QCOMPARE(m_amb->escritas,
             QStringList({e("TamanhoFonte", "99"), e("Fontenome", QStringLiteral("Fonte Que Nao Existe"))}));
}

void tst_frmpreferencias::amostra_data()
{
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<int>("indice");
    QTest::addColumn<QStringList>("escritas");
    QTest::addColumn<QList<int>>("escolhidas"); // fundo1, fundo2, fonte afterwards

    QTest::newRow("cor 2, laranja") << "optcorfundo2" << 10
                                    << QStringList{e("Corescolhida2", "10"), e("CorFundo2", "33023")}
                                    << QList<int>{0, 10, 9};
    QTest::newRow("cor 1, preto") << "optcorfundo1" << 9 << QStringList{e("Corescolhida", "9"), e("CorFundo1", "0")}
                                  << QList<int>{9, 0, 9};
    // Black is the default font colour and checked already, but a click on it still writes both
    // values.
    QTest::newRow("fonte, preto ja escolhido")
        << "optcorfonte" << 9 << QStringList{e("Corescolhidafonte", "9"), e("Corfonte", "0")} << QList<int>{0, 0, 9};
    QTest::newRow("fonte, canto superior direito")
        << "optcorfonte" << 5 << QStringList{e("Corescolhidafonte", "5"), e("Corfonte", "14737632")}
        << QList<int>{0, 0, 5};
    QTest::newRow("cor 2, azul-marinho") << "optcorfundo2" << 11
                                         << QStringList{e("Corescolhida2", "11"), e("CorFundo2", "8388608")}
                                         << QList<int>{0, 11, 9};
}

void tst_frmpreferencias::amostra()
{
    QFETCH(QString, grupo);
    QFETCH(int, indice);
    QFETCH(QStringList, escritas);
    QFETCH(QList<int>, escolhidas);

    QVERIFY(abrir(true));
    // The fetched variable grupo hides the method of the same name, so the call goes through this;
    // QFETCH names the variable after the column.
    QButtonGroup* g = this->grupo(grupo.toLatin1().constData());
    QVERIFY(g);
    m_amb->escritas.clear();
    QTest::mouseClick(g->button(indice), Qt::LeftButton);
    // The click can also take the focus from the size combo, which then writes its text first. So
    // just the last two entries are compared, and this check keeps the start position given to
    // mid() from going below zero.
    QVERIFY(m_amb->escritas.size() >= 2);
    QCOMPARE(m_amb->escritas.mid(m_amb->escritas.size() - 2), escritas);
    QCOMPARE(this->grupo("optcorfundo1")->checkedId(), escolhidas[0]);
    QCOMPARE(this->grupo("optcorfundo2")->checkedId(), escolhidas[1]);
    QCOMPARE(this->grupo("optcorfonte")->checkedId(), escolhidas[2]);
    int marcadas = 0;
    for (QAbstractButton* b : g->buttons())
        marcadas += b->isChecked() ? 1 : 0;
    QCOMPARE(marcadas, 1);
}

// Whatever is clicked first after opening, the size combo loses the focus and stores the size it
// shows. Here that is the default 11, which was not stored before, and it has to come ahead of the
// writes of the clicked control.
void tst_frmpreferencias::primeiroclique_data()
{
    QTest::addColumn<QString>("alvo");
    QTest::addColumn<bool>("fecha");

    QTest::newRow("amostra") << "optcorfundo1_3" << false;
    QTest::newRow("combo de fontes") << "cboffonte" << false;
    QTest::newRow("sair") << "cmdsair" << true;
}

void tst_frmpreferencias::primeiroclique()
{
    QFETCH(QString, alvo);
    QFETCH(bool, fecha);

    QVERIFY(abrir(true));
    QTRY_VERIFY(combo("cboftamanho")->hasFocus());
    auto* w = m_janela->findChild<QWidget*>(alvo);
    QVERIFY(w);
    m_amb->escritas.clear();
    QTest::mouseClick(w, Qt::LeftButton);
    QVERIFY(!m_amb->escritas.isEmpty());
    QCOMPARE(m_amb->escritas.first(), e("TamanhoFonte", "11"));
    if (fecha)
        QTRY_VERIFY(!formularios::achar(QStringLiteral("frmpreferencias")));
}

void tst_frmpreferencias::teclasdescartadas_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificadores");

    for (const char* c : {"cboftamanho", "cboffonte"}) {
        const QString nome = QLatin1String(c);
        QTest::addRow("%s letras", c) << nome << "Ab" << 0 << 0;
        QTest::addRow("%s digitos", c) << nome << "19" << 0 << 0;
        QTest::addRow("%s Backspace", c) << nome << "" << int(Qt::Key_Backspace) << 0;
        QTest::addRow("%s Delete", c) << nome << "" << int(Qt::Key_Delete) << 0;
        QTest::addRow("%s colar", c) << nome << "" << int(Qt::Key_V) << int(Qt::ControlModifier);
        QTest::addRow("%s recortar", c) << nome << "" << int(Qt::Key_X) << int(Qt::ControlModifier);
        QTest::addRow("%s Enter", c) << nome << "" << int(Qt::Key_Return) << 0;
    }
}

void tst_frmpreferencias::teclasdescartadas()
{
    QFETCH(QString, combo);
    QFETCH(QString, texto);
    QFETCH(int, tecla);
    QFETCH(int, modificadores);

    // A stored size missing from the list shows that a typed Enter adds nothing to it either.
    armazenar("TamanhoFonte", QStringLiteral("99"));
    QVERIFY(abrir(true));
    // The clipboard holds a text that neither combo shows, so a paste that got through would
    // change the combo, and the last check of the test would reveal a cut that replaced the
    // clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("17"));
    QComboBox* c = this->combo(combo.toLatin1().constData());
    c->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(c->hasFocus());
    const QString antes = c->currentText();
    const int indice = c->currentIndex();
    const int itens = c->count();

    if (!texto.isEmpty())
        QTest::keyClicks(c, texto);
    if (tecla)
        QTest::keyClick(c, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));

    QCOMPARE(c->currentText(), antes);
    QCOMPARE(c->currentIndex(), indice);
    QCOMPARE(c->count(), itens);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("17"));
}

// A pick from the list changes the shown text but stores nothing by itself. The write waits for
// the combo to lose the focus, here through the click on a swatch, so the size precedes the
// swatch's own pair.
void tst_frmpreferencias::escolhaantesdaamostra()
{
    QVERIFY(abrir(true));
    QComboBox* tamanho = combo("cboftamanho");
    QTRY_VERIFY(tamanho->hasFocus());
    m_amb->escritas.clear();

    // Pick "14" from the drop-down list; opening the list is not leaving the combo.
    tamanho->showPopup();
    QAbstractItemView* lista = tamanho->view();
    QTRY_VERIFY(lista->isVisible());
    lista->setCurrentIndex(tamanho->model()->index(tamanho->findText(QStringLiteral("14")), 0));
    QTest::keyClick(lista, Qt::Key_Return);
    QTRY_VERIFY(!lista->isVisible());
    QCOMPARE(tamanho->currentText(), QStringLiteral("14"));
    QCOMPARE(m_amb->escritas, QStringList());

    QTest::mouseClick(grupo("optcorfundo1")->button(4), Qt::LeftButton);
    QCOMPARE(m_amb->escritas,
             QStringList({e("TamanhoFonte", "14"), e("Corescolhida", "4"), e("CorFundo1", "12632319")}));
}

void tst_frmpreferencias::sairgravaescolha_data()
{
    QTest::addColumn<bool>("barradetitulo");
    QTest::newRow("Save and exit") << false;
    QTest::newRow("barra de titulo") << true;
}

// Both ways of closing must store the font just picked, and store it once. click() on the button
// does not move the focus, so in both rows the combo still has it when the window starts to close.
void tst_frmpreferencias::sairgravaescolha()
{
    QFETCH(bool, barradetitulo);

    QVERIFY(abrir(true));
    QComboBox* fonte = combo("cboffonte");
    QVERIFY(fonte->count() > 0);
    fonte->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(fonte->hasFocus());
    fonte->setCurrentIndex(fonte->count() - 1); // a pick from the drop-down list
    const QString escolhida = fonte->currentText();
    // Moving the focus above made the size combo write, so the record is emptied here and the list
    // expected below holds the font alone.
    m_amb->escritas.clear();

    if (barradetitulo)
        m_janela->close();
    else
        m_janela->findChild<QPushButton*>(QStringLiteral("cmdsair"))->click();
    QTRY_VERIFY(!formularios::achar(QStringLiteral("frmpreferencias")));
    QCOMPARE(m_amb->escritas, QStringList{e("Fontenome", escolhida)});
}

// The shown list is compared with one built here from the font database: private families are
// dropped, foundry tags cut off and repeats removed, so that "C059 [urw]" and "C059 [UKWN]" both
// become "C059" and count once.
void tst_frmpreferencias::listadefontes()
{
    QVERIFY(abrir());
    QComboBox* fonte = combo("cboffonte");
    QStringList itens;
    for (int i = 0; i < fonte->count(); ++i)
        itens.append(fonte->itemText(i));
    QVERIFY(!itens.isEmpty());
    for (int i = 1; i < itens.size(); ++i)
        QVERIFY2(itens[i - 1].compare(itens[i], Qt::CaseInsensitive) <= 0, qPrintable(itens[i - 1] + " > " + itens[i]));

    // One entry per family: the database's foundry tags ("C059 [urw]", "C059 [UKWN]") are not shown.
    QStringList telas = QFontDatabase::families();
    telas.removeIf([](const QString& f) { return QFontDatabase::isPrivateFamily(f); });
    for (QString& f : telas)
        f.remove(QRegularExpression(QStringLiteral(" \\[[^\\]]*\\]$")));
    telas.removeDuplicates();
    // The sets ignore order, and repeats too; the equal sizes on the next line show that no family
    // is listed twice, since telas has no repeats.
    QCOMPARE(QSet<QString>(itens.begin(), itens.end()), QSet<QString>(telas.begin(), telas.end()));
    QCOMPARE(itens.size(), telas.size());
    for (const QString& f : itens)
        QVERIFY2(!f.endsWith(QLatin1Char(']')), qPrintable(f));
}

// A name stored with a foundry tag, as an earlier list offered them, shows as its family's entry and still gives
// that family.
void tst_frmpreferencias::fontecomfabricante()
{
    QString comfabricante;
    for (const QString& f : QFontDatabase::families())
        if (f.endsWith(QLatin1Char(']')) && !QFontDatabase::isPrivateFamily(f))
            comfabricante = f;
    if (comfabricante.isEmpty())
        QSKIP("no font family here is made by more than one foundry");
    const QString familia = comfabricante.left(comfabricante.lastIndexOf(QLatin1String(" [")));

    armazenar("Fontenome", comfabricante);
    QVERIFY(abrir(true));
    QComboBox* fonte = combo("cboffonte");
    QCOMPARE(fonte->currentText(), familia);
    QCOMPARE(fonte->itemText(fonte->currentIndex()), familia);
    // Either name gives a font of that family (the database names it with one of its foundries).
    for (const QString& nome : {comfabricante, familia}) {
        const QString obtida = QFontInfo(QFont(nome)).family();
        QVERIFY2(obtida == familia || obtida.startsWith(familia + QLatin1String(" [")), qPrintable(obtida));
    }
}

// Frame3 places six swatches a row: index 5 ends the first row at x = 8 + 5 * 40 = 208 and index 6
// starts the second. Framecor1 places four, so index 3 is at 8 + 3 * 40 = 128 and index 4 starts
// the next row, 32 pixels lower. Indexes 10 and 11 in Framecor2 stand at 112 and 160, off that
// step.
void tst_frmpreferencias::amostrasdispostas_data()
{
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("quadro");
    QTest::addColumn<QPoint>("posicao"); // within the frame, pixels
    QTest::addColumn<QColor>("cor");

    QTest::newRow("fonte 0") << "optcorfonte" << 0 << "Frame3" << QPoint(8, 24) << QColor(0xFF, 0xFF, 0xFF);
    QTest::newRow("fonte 5") << "optcorfonte" << 5 << "Frame3" << QPoint(208, 24) << QColor(0xE0, 0xE0, 0xE0);
    QTest::newRow("fonte 6") << "optcorfonte" << 6 << "Frame3" << QPoint(8, 56) << QColor(0xC0, 0xFF, 0xC0);
    QTest::newRow("fonte 11") << "optcorfonte" << 11 << "Frame3" << QPoint(208, 56) << QColor(0x00, 0x00, 0x80);
    QTest::newRow("cor 1 3") << "optcorfundo1" << 3 << "Framecor1" << QPoint(128, 16) << QColor(0xC0, 0xC0, 0xFF);
    QTest::newRow("cor 1 4") << "optcorfundo1" << 4 << "Framecor1" << QPoint(8, 48) << QColor(0xFF, 0xC0, 0xC0);
    QTest::newRow("cor 2 10") << "optcorfundo2" << 10 << "Framecor2" << QPoint(112, 80) << QColor(0xFF, 0x80, 0x00);
    QTest::newRow("cor 2 11") << "optcorfundo2" << 11 << "Framecor2" << QPoint(160, 80) << QColor(0x00, 0x00, 0x80);
}

void tst_frmpreferencias::amostrasdispostas()
{
    QFETCH(QString, grupo);
    QFETCH(int, indice);
    QFETCH(QString, quadro);
    QFETCH(QPoint, posicao);
    QFETCH(QColor, cor);

    QVERIFY(abrir());
    QCOMPARE(m_janela->size(), QSize(426, 403));
    QAbstractButton* b = this->grupo(grupo.toLatin1().constData())->button(indice);
    QVERIFY(b);
    QCOMPARE(b->parentWidget()->objectName(), quadro);
    QCOMPARE(b->geometry(), QRect(posicao, QSize(33, 25)));
    QCOMPARE(b->text(), QString());
    const QImage imagem = b->grab().toImage();
    QCOMPARE(imagem.pixelColor(imagem.rect().center()), cor);
}

void tst_frmpreferencias::escolhidaavista_data()
{
    QTest::addColumn<int>("indice");
    for (int i = 0; i < cores::quantidade; ++i)
        QTest::addRow("cor %d", i) << i;
}

// The chosen swatch wears a frame that stands out from its own colour on each of its four sides, whatever the
// colour; a swatch of the same colour that is not chosen has none.
void tst_frmpreferencias::escolhidaavista()
{
    QFETCH(int, indice);

    QVERIFY(abrir(true));
    QAbstractButton* escolhida = grupo("optcorfundo1")->button(indice);
    QAbstractButton* outra = grupo("optcorfundo2")->button(indice);
    QTest::mouseClick(escolhida, Qt::LeftButton);
    // Background 2 moves to the next swatch, so that outra has the same colour as the chosen one
    // but is not checked. Index 0 needs this, as it is the default choice there; index 11 wraps
    // round to (11 + 1) % 12 = 0.
    QTest::mouseClick(grupo("optcorfundo2")->button((indice + 1) % cores::quantidade), Qt::LeftButton);
    QVERIFY(escolhida->isChecked());
    QVERIFY(!outra->isChecked());

    const QColor cor = QColor::fromRgb(QRgb(0xFF000000u | cores::rgb(cores::paleta[size_t(indice)])));
    // The distance between two colours is their largest difference in one channel: from #ff8000 to
    // white it is max(0, 127, 255) = 255.
    const auto distancia = [&cor](QColor c) {
        return std::max({qAbs(c.red() - cor.red()), qAbs(c.green() - cor.green()), qAbs(c.blue() - cor.blue())});
    };
    // The strongest contrast with the colour a few pixels in from one side, at the middle of that side.
    const auto contraste = [&](const QImage& imagem, int lado) {
        const QPoint meio = imagem.rect().center();
        int maior = 0;
        for (int d = 2; d <= 4; ++d) {
            // lado counts left, right, top, bottom. The far sides are measured from the last
            // pixel: in an image 33 wide, d = 2 looks at x = 2 on the left and at 33 - 1 - 2 = 30
            // on the right.
            const QPoint ponto = lado == 0   ? QPoint(d, meio.y())
                                 : lado == 1 ? QPoint(imagem.width() - 1 - d, meio.y())
                                 : lado == 2 ? QPoint(meio.x(), d)
                                             : QPoint(meio.x(), imagem.height() - 1 - d);
            maior = std::max(maior, distancia(imagem.pixelColor(ponto)));
        }
        return maior;
    };

    const QImage comquadro = escolhida->grab().toImage();
    const QImage semquadro = outra->grab().toImage();
    QCOMPARE(distancia(comquadro.pixelColor(comquadro.rect().center())), 0);
    for (int lado = 0; lado < 4; ++lado) {
        // A difference of at least 128 out of 255 on each side counts as standing out, while the
        // unchosen swatch may differ by 8 at most, which leaves room for slight shading but not
        // for a frame.
        QVERIFY2(contraste(comquadro, lado) >= 128,
                 qPrintable(QStringLiteral("side %1: %2").arg(lado).arg(contraste(comquadro, lado))));
        QVERIFY2(contraste(semquadro, lado) <= 8, qPrintable(QStringLiteral("side %1").arg(lado)));
    }
}

void tst_frmpreferencias::fundo_data()
{
    QTest::addColumn<bool>("comarquivo");
    QTest::newRow("com fundo.gif") << true;
    QTest::newRow("sem fundo.gif") << false;
}

void tst_frmpreferencias::fundo()
{
    QFETCH(bool, comarquivo);
    if (comarquivo) {
        // The picture has to be in the folder before the window opens. f goes out of scope at the
        // end of this block, which closes the file and flushes its bytes before abrir() runs.
        QFile f(m_amb->pasta() + QStringLiteral("/fundo.gif"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(gifvermelho), sizeof gifvermelho);
    }
    QVERIFY(abrir());
    const QImage imagem = m_janela->grab().toImage();
    // Inside the picture but outside every control; and past the picture's own size.
    QCOMPARE(imagem.pixelColor(3, 3) == QColor(Qt::red), comarquivo);
    // Row 45 lies below the 40 rows of the picture: a tiled background would repeat the red there
    // and a stretched one would spread it.
    QVERIFY(imagem.pixelColor(3, 45) != QColor(Qt::red));
}

QUOPLA_TEST_MAIN(tst_frmpreferencias)
#include "tst_frmpreferencias.moc"
