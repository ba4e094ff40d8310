// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "platform/configuracoes.h"
#include "platform/formularios.h"
#include "preferences/comandospreferencias.h"
#include "preferences/cores.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>
#include <memory>

// The main list's font, text colour and row stripes as the stored preferences give them.
class tst_aparencia : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each row of a data-driven test, not just once per
    // function.
    void init();
    void cleanup();

    void faixas_data();
    void faixas();
    void faixasaposrolar();
    void corletra_data();
    void corletra();
    void tamanho_data();
    void tamanho();
    void fontemaior();
    void listavazia();
    void voltandodaspreferencias();
    void colunasinteiras_data();
    void colunasinteiras();

private:
    // Stores a raw text, valid or not, in the colours' settings section. An open list does not
    // follow by itself: it changes at the next CarregarConfigSoft.
    void armazenar(const char* chave, const QString& valor);
    // Adds n reminders after the pinned today, so every view but "today" and "tomorrow" lists them.
    void inserir(int n);
    bool abrir();
    listalembretes* lista() const { return m_principal->lstlista(); }
    // Renders the viewport afresh, without the header, so y = 0 is the top of the row area.
    QImage imagem() const { return lista()->viewport()->grab().toImage(); }
    // The x of a column of pixels in the heading column, right of its short texts.
    int xlivre() const;
    // Checks one column of pixels from the top of the view to its bottom: colour 1 on the first row and every
    // second row after it, colour 2 on the others, the pattern going on below the last row.
    bool conferirfaixas(const QColor& cor1, const QColor& cor2);

    std::unique_ptr<ambienteteste> m_amb;
    // Not owned here: cleanup closes the window through fecharjanelas, and init clears the pointer
    // for the next test.
    frmprincipal* m_principal = nullptr;
};

namespace {

// The same grey that the tests store as 14737632, which is E0E0E0 in hexadecimal.
const QColor cinza(0xE0, 0xE0, 0xE0);
const QColor branco(Qt::white);

// Division rounding down. C++ rounds towards zero, which would give the bands just above and just
// below the first row's top the same number: with b = 20, -1 / 20 is 0, while this gives -1.
int divpiso(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

void tst_aparencia::init()
{
    m_amb = std::make_unique<ambienteteste>();
    m_principal = nullptr;
}

void tst_aparencia::cleanup()
{
    // The environment is checked before it is destroyed: no window may stay open, no question may
    // lack an answer, and no message box at all may have appeared, since nothing in these tests
    // should raise one.
    QVERIFY(m_amb->fecharjanelas());
    QCOMPARE(m_amb->semresposta, 0);
    QVERIFY(m_amb->caixas.isEmpty());
    m_amb.reset();
}

void tst_aparencia::armazenar(const char* chave, const QString& valor)
{
    configuracoes::gravar(cores::secao(), QLatin1String(chave), valor);
}

void tst_aparencia::inserir(int n)
{
    // One reminder a day from 20 March, titled a to z and then from a again. The one-letter titles
    // leave the right part of the column blank for xlivre.
    for (int i = 0; i < n; ++i)
        QVERIFY(m_amb->inserir(QDate(2026, 3, 20).addDays(i), QString(QChar(u'a' + i % 26))) > 0);
}

bool tst_aparencia::abrir()
{
    m_principal = m_amb->abrirprincipal();
    return m_principal != nullptr;
}

int tst_aparencia::xlivre() const
{
    const QHeaderView* h = lista()->header();
    // Six pixels in from the right edge of column 1: with the column at 79 and 339 wide, x is 412.
    return h->sectionViewportPosition(1) + h->sectionSize(1) - 6;
}

bool tst_aparencia::conferirfaixas(const QColor& cor1, const QColor& cor2)
{
    const QModelIndex primeira = lista()->modelo()->index(0, 0);
    // The rectangle is in viewport coordinates, so its top is negative once the list is scrolled.
    // Every band is taken to be as high as this first row.
    const QRect r = lista()->visualRect(primeira);
    // With no rows the index is invalid and its rectangle empty; going on would divide by zero.
    if (r.height() <= 0) {
        qWarning("no first row to measure");
        return false;
    }
    // The style marks the current row of a focused list over its band.
    lista()->clearFocus();
    const QImage img = imagem();
    const int x = xlivre();
    for (int y = 0; y < img.height(); ++y) {
        // Bands are counted from the first row, not from the top of the view. With rows 20 high
        // and the first at -60, y = 0 falls in band 3, which is odd and so has colour 2.
        const QColor esperada = divpiso(y - r.top(), r.height()) % 2 == 0 ? cor1 : cor2;
        // An exact match is possible because the bands are flat colour and no text reaches this x.
        // The first wrong pixel is reported and ends the check.
        if (img.pixelColor(x, y) != esperada) {
            qWarning("pixel (%d, %d) is %s, expected %s (row height %d, first row at %d)", x, y,
                     qPrintable(img.pixelColor(x, y).name()), qPrintable(esperada.name()), r.height(), r.top());
            return false;
        }
    }
    return true;
}

void tst_aparencia::faixas_data()
{
    QTest::addColumn<QString>("fundo1"); // empty: not stored
    QTest::addColumn<QString>("fundo2");
    QTest::addColumn<QColor>("cor1");
    QTest::addColumn<QColor>("cor2");

    QTest::newRow("cinza e branco") << "14737632"
                                    << "16777215" << cinza << branco;
    // The low byte of a stored colour is red and the high byte blue: &HFF0000 is therefore blue,
    // and 33023, which is 80FF in hexadecimal, has red FF and green 80.
    QTest::newRow("hexadecimal, azul em cima") << "&HFF0000"
                                               << "33023" << QColor(Qt::blue) << QColor(0xFF, 0x80, 0x00);
    QTest::newRow("cores iguais") << "12648447"
                                  << "12648447" << QColor(0xFF, 0xFF, 0xC0) << QColor(0xFF, 0xFF, 0xC0);
    QTest::newRow("padroes") << ""
                             << "" << branco << branco;
    // Neither text is a number in full, &HZZ in spite of its prefix, so both stripes fall back to
    // white.
    QTest::newRow("lixo volta ao padrao") << "cinza"
                                          << "&HZZ" << branco << branco;
    // Each colour falls back on its own: the negative first one becomes white while the valid
    // second one is kept.
    QTest::newRow("negativo volta ao padrao") << "-1"
                                              << "14737632" << branco << cinza;
}

void tst_aparencia::faixas()
{
    QFETCH(QString, fundo1);
    QFETCH(QString, fundo2);
    QFETCH(QColor, cor1);
    QFETCH(QColor, cor2);

    inserir(3);
    // An empty text means the key is not written at all, which is a different case from storing an
    // empty value.
    if (!fundo1.isEmpty())
        armazenar(cores::corfundo1, fundo1);
    if (!fundo2.isEmpty())
        armazenar(cores::corfundo2, fundo2);
    QVERIFY(abrir());
    m_principal->CarregarConfigSoft();
    QCOMPARE(lista()->modelo()->rowCount(), 3);
    // Room for two more bands below the last row.
    QVERIFY(lista()->viewport()->height() > 5 * lista()->visualRect(lista()->modelo()->index(0, 0)).height());
    QVERIFY(conferirfaixas(cor1, cor2));
}

void tst_aparencia::faixasaposrolar()
{
    inserir(60);
    armazenar(cores::corfundo1, QStringLiteral("14737632"));
    armazenar(cores::corfundo2, QStringLiteral("16777215"));
    QVERIFY(abrir());
    m_principal->CarregarConfigSoft();
    QScrollBar* barra = lista()->verticalScrollBar();
    // Without enough rows to scroll, the positions below would all be clamped to the same place
    // and prove nothing.
    QVERIFY(barra->maximum() > 3);
    // Stripes fixed to the view instead of to the rows would pass unscrolled but fail at these
    // positions, because the pattern has to move with the first row.
    for (int v : {1, 3, barra->maximum()}) {
        barra->setValue(v);
        QVERIFY2(conferirfaixas(cinza, branco), qPrintable(QString::number(v)));
    }
}

void tst_aparencia::corletra_data()
{
    QTest::addColumn<QString>("corfonte"); // empty: not stored
    QTest::addColumn<QColor>("cor");

    QTest::newRow("padrao preto") << "" << QColor(Qt::black);
    QTest::newRow("vermelho") << "255" << QColor(Qt::red);
    // The closing & of the hexadecimal form is accepted too.
    QTest::newRow("azul em hexadecimal") << "&HFF0000&" << QColor(Qt::blue);
    QTest::newRow("lixo volta ao preto") << "vermelho" << QColor(Qt::black);
}

void tst_aparencia::corletra()
{
    QFETCH(QString, corfonte);
    QFETCH(QColor, cor);

    // Wide letters with long strokes leave plenty of pixels in the full text colour, not just
    // blended edges.
    QVERIFY(m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("WWWWWWWW")) > 0);
    if (!corfonte.isEmpty())
        armazenar(cores::corfonte, corfonte);
    QVERIFY(abrir());
    m_principal->CarregarConfigSoft();
    // The palette shows that the setting was read; the pixels below show that it is really used
    // for painting.
    QCOMPARE(lista()->palette().color(QPalette::Active, QPalette::Text), cor);

    // The glyphs' pixel farthest from the white background is the text colour, give or take antialiasing.
    const QImage img = imagem();
    const QRect celula = lista()->visualRect(lista()->modelo()->index(0, 1));
    QColor tinta = branco;
    int distancia = 0;
    for (int y = celula.top() + 1; y < celula.bottom(); ++y)
        for (int x = celula.left() + 1; x < celula.left() + 80; ++x) {
            const QColor c = img.pixelColor(x, y);
            // Sums how far each channel is from white: black scores 765 and pure red 510, while a
            // half-blended edge scores about half as much, so the fullest stroke wins.
            const int d = (255 - c.red()) + (255 - c.green()) + (255 - c.blue());
            if (d > distancia) {
                distancia = d;
                tinta = c;
            }
        }
    QVERIFY2(qAbs(tinta.red() - cor.red()) < 40 && qAbs(tinta.green() - cor.green()) < 40 &&
                 qAbs(tinta.blue() - cor.blue()) < 40,
             qPrintable(tinta.name()));
}

void tst_aparencia::tamanho_data()
{
    QTest::addColumn<QString>("tamanho"); // empty: not stored
    QTest::addColumn<QString>("nome");
    QTest::addColumn<double>("pontos");
    QTest::addColumn<QString>("familia");

    QTest::newRow("padroes") << ""
                             << "" << 11.0 << "Arial";
    QTest::newRow("escolhidos") << "14"
                                << "DejaVu Serif" << 14.0 << "DejaVu Serif";
    QTest::newRow("tamanho com letras") << "abc"
                                        << "" << 11.0 << "Arial";
    // Zero is a number but no usable size, so it gives the default 11 points, as letters do.
    QTest::newRow("tamanho zero") << "0"
                                  << "" << 11.0 << "Arial";
    // QFont::family() returns the name that was asked for, not the font that replaces it, so the
    // missing name is expected back unchanged.
    QTest::newRow("fonte que nao existe") << "12"
                                          << "Fonte Que Nao Existe" << 12.0 << "Fonte Que Nao Existe";
}

void tst_aparencia::tamanho()
{
    QFETCH(QString, tamanho);
    QFETCH(QString, nome);
    QFETCH(double, pontos);
    QFETCH(QString, familia);

    inserir(2);
    if (!tamanho.isEmpty())
        armazenar(cores::tamanhofonte, tamanho);
    if (!nome.isEmpty())
        armazenar(cores::fontenome, nome);
    QVERIFY(abrir());
    m_principal->CarregarConfigSoft();
    QCOMPARE(lista()->font().pointSizeF(), pontos);
    QCOMPARE(lista()->font().family(), familia);
}

void tst_aparencia::fontemaior()
{
    inserir(3);
    // Just the first colour is stored; the second stays at its default, white.
    armazenar(cores::corfundo1, QStringLiteral("14737632"));
    QVERIFY(abrir());
    m_principal->CarregarConfigSoft();
    const int antes = lista()->visualRect(lista()->modelo()->index(0, 0)).height();
    QVERIFY(conferirfaixas(cinza, branco));

    armazenar(cores::tamanhofonte, QStringLiteral("22"));
    // The bands have to be redrawn at the new row height. Bands kept from the smaller font would
    // drift out of step with the rows, which the last check would catch.
    m_principal->CarregarConfigSoft();
    const int depois = lista()->visualRect(lista()->modelo()->index(0, 0)).height();
    QVERIFY2(depois > antes, qPrintable(QStringLiteral("%1 -> %2").arg(antes).arg(depois)));
    QVERIFY(conferirfaixas(cinza, branco));
}

void tst_aparencia::listavazia()
{
    const QColor vermelho(Qt::red);
    // Both stripes are red, so a red pixel anywhere in the empty view would show that stripes had
    // been drawn.
    armazenar(cores::corfundo1, QStringLiteral("255"));
    armazenar(cores::corfundo2, QStringLiteral("255"));
    armazenar(cores::tamanhofonte, QStringLiteral("13"));
    QVERIFY(abrir());
    m_principal->CarregarConfigSoft();
    // The font is applied even with no rows, unlike the stripes.
    QCOMPARE(lista()->font().pointSizeF(), 13.0);
    QVERIFY(imagem().pixelColor(xlivre(), 5) != vermelho);

    // Rows that a reload brings get no stripes until the next activation.
    inserir(3);
    m_principal->carregarlista();
    QCOMPARE(lista()->modelo()->rowCount(), 3);
    QVERIFY(imagem().pixelColor(xlivre(), 5) != vermelho);

    armazenar(cores::corfundo1, QStringLiteral("14737632"));
    armazenar(cores::corfundo2, QStringLiteral("16777215"));
    m_principal->CarregarConfigSoft();
    QVERIFY(conferirfaixas(cinza, branco));

    // A view with no rows keeps the earlier tile, whatever is stored meanwhile.
    const int h = lista()->visualRect(lista()->modelo()->index(0, 0)).height();
    // The reminders start on 20 March and today is pinned to the 15th, so the view for today is
    // empty.
    m_principal->findChild<QAction*>(QStringLiteral("mnuhoje"))->trigger();
    QCOMPARE(lista()->modelo()->rowCount(), 0);
    armazenar(cores::corfundo1, QStringLiteral("255"));
    m_principal->CarregarConfigSoft();
    const QImage vazia = imagem();
    // The two samples are the middles of the first and second bands. Grey in the first shows that
    // the red stored just above was not taken up.
    QCOMPARE(vazia.pixelColor(xlivre(), h / 2), cinza);
    QCOMPARE(vazia.pixelColor(xlivre(), h + h / 2), branco);

    m_principal->findChild<QAction*>(QStringLiteral("mnutodos"))->trigger();
    QCOMPARE(lista()->modelo()->rowCount(), 3);
    // Still grey, though red is stored: bringing the rows back does not read the colours again.
    QVERIFY(conferirfaixas(cinza, branco));
}

void tst_aparencia::voltandodaspreferencias()
{
    inserir(4);
    QVERIFY(abrir());
    // Windows become active through events, so each change of activation is waited for before the
    // next step.
    QTRY_VERIFY(m_principal->isActiveWindow());

    comandospreferencias::mostrar();
    QWidget* preferencias = formularios::achar(QStringLiteral("frmpreferencias"));
    QVERIFY(preferencias);
    QTRY_VERIFY(preferencias->isActiveWindow());
    auto* tamanho = preferencias->findChild<QComboBox*>(QStringLiteral("cboftamanho"));
    QTRY_VERIFY(tamanho->hasFocus());
    tamanho->setCurrentIndex(tamanho->findText(QStringLiteral("16"))); // picked, still in the focused combo
    // click() presses the buttons without moving the keyboard focus, so the combo still has it
    // when the main window is activated.
    preferencias->findChild<QButtonGroup*>(QStringLiteral("optcorfonte"))->button(11)->click();
    preferencias->findChild<QButtonGroup*>(QStringLiteral("optcorfundo1"))->button(5)->click();
    // Nothing reaches the list while the main window stays inactive.
    QCOMPARE(lista()->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));

    // CarregarConfigSoft is not called in this test: coming back to the window has to be enough.
    m_principal->activateWindow();
    QTRY_VERIFY(m_principal->isActiveWindow());
    // Retried until it matches, as the settings may be applied a little after the window becomes
    // active. The colours checked next are then read once.
    QTRY_COMPARE(lista()->font().pointSizeF(), 16.0);
    QCOMPARE(lista()->palette().color(QPalette::Active, QPalette::Text), QColor(0x00, 0x00, 0x80));
    QVERIFY(conferirfaixas(cinza, branco));
}

void tst_aparencia::colunasinteiras_data()
{
    QTest::addColumn<QString>("nome"); // empty: the default font
    QTest::addColumn<int>("tamanho");
    // Two fonts at the 15 sizes from 8 to 22 give 30 rows; the empty name appears as "padrao" in
    // the row's label.
    for (const char* nome : {"", "DejaVu Sans"})
        for (int t = 8; t <= 22; ++t)
            QTest::addRow("%s %d", *nome ? nome : "padrao", t) << QString::fromLatin1(nome) << t;
}

// At every size the preferences offer, chosen while the list is shown, the dates, the day counts and both their
// headers show whole; the heading column gives up the room, and no column gets narrower than designed but it.
void tst_aparencia::colunasinteiras()
{
    QFETCH(QString, nome);
    QFETCH(int, tamanho);

    const QDate hoje(2026, 3, 15);
    // Offsets in days from the pinned today: past, present and far future, so the day counts range
    // from one digit to five and include negative ones.
    for (int dias : {-646, -3, 0, 276, 10000})
        QVERIFY(m_amb->inserir(hoje.addDays(dias), QStringLiteral("Reminder %1").arg(dias)) > 0);
    QVERIFY(abrir());
    // Makes sure the requested scale really took effect; otherwise a scaled run would just repeat
    // the normal one.
    if (qEnvironmentVariableIsSet("QUOPLA_ESCALA_TESTE"))
        QCOMPARE(lista()->devicePixelRatioF(), qEnvironmentVariable("QUOPLA_ESCALA_TESTE").toDouble());
    QCOMPARE(lista()->modelo()->rowCount(), 5);

    // Chosen in the preferences window, applied on coming back to the main window.
    armazenar(cores::tamanhofonte, QString::number(tamanho));
    if (!nome.isEmpty())
        armazenar(cores::fontenome, nome);
    m_principal->CarregarConfigSoft();
    QCOMPARE(lista()->font().pointSizeF(), double(tamanho));

    QString motivo;
    // Column 1 is left out because it may shorten its texts to make room for the other two.
    QVERIFY2(apoioteste::colunasinteiras(lista(), {0, 2}, motivo), qPrintable(motivo));
    const QHeaderView* h = lista()->header();
    // The outer columns may grow from 79 and 121 but not shrink below them, and the middle one may
    // shrink from 339 but not grow. Together these widths come to 539.
    QVERIFY(h->sectionSize(0) >= 79);
    QVERIFY(h->sectionSize(2) >= 121);
    QVERIFY(h->sectionSize(1) <= 339);
    QCOMPARE(h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2) <= lista()->viewport()->width(), true);
}

// The macro writes main, setting the environment variables before QApplication reads them. The
// .moc file is included below because the Q_OBJECT class is declared in this source file and not
// in a header.
QUOPLA_TEST_MAIN(tst_aparencia)
#include "tst_aparencia.moc"
