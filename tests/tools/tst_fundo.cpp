// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "gifteste.h"
#include "platform/formularios.h"
#include "platform/fundo.h"
#include "platform/pastas.h"
#include "tools/comandosferramentas.h"

#include <QFile>
#include <QImage>

namespace {

using comando = void (*)();

const QColor vermelho(255, 0, 0);
// Pixels run from 0 to 39 across and 0 to 309 down. The sample points below depend on this: {2,
// 300} is inside, while {45, 2} is past the right edge and {2, 380} past the bottom.
const QSize tamanhofigura(40, 310);

bool gravar(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    // A short write counts as failure. The file closes when f goes out of scope, so the caller can
    // open it straight after.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

enum class Arquivo { Gif, Corrompido, Ausente };

} // namespace

// QtTest carries column values through the meta-type system. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Arquivo)

class tst_fundo : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ambienteteste> amb;

    bool prepararfigura(Arquivo a)
    {
        const QString caminho = pastas::programa() + QStringLiteral("/fundo.gif");
        switch (a) {
        case Arquivo::Gif:
            return gravar(caminho, gifteste::umacor(tamanhofigura.width(), tamanhofigura.height(), vermelho));
        case Arquivo::Corrompido: {
            QByteArray truncado = gifteste::umacor(tamanhofigura.width(), tamanhofigura.height(), vermelho);
            truncado.truncate(13); // the header and nothing of the picture
            return gravar(caminho, truncado);
        }
        case Arquivo::Ausente:
            // Nothing is written or removed here. A picture left by an earlier row makes this
            // false and fails the row, instead of letting it test the wrong case.
            return !QFile::exists(caminho);
        }
        return false;
    }

private slots:
    void init() { amb = std::make_unique<ambienteteste>(); }

    void cleanup()
    {
        // When this check fails, QVERIFY returns at once and the reset is skipped; the old
        // environment then lives until init assigns the next one.
        QVERIFY(amb->fecharjanelas());
        amb.reset();
    }

    void figuraDeTeste()
    {
        // Checks the generated picture itself, size and opposite corners, so that a failure in the
        // window tests can't come from a bad sample.
        const QImage img =
            QImage::fromData(gifteste::umacor(tamanhofigura.width(), tamanhofigura.height(), vermelho), "GIF");
        QCOMPARE(img.size(), tamanhofigura);
        QCOMPARE(img.pixelColor(0, 0), vermelho);
        QCOMPARE(img.pixelColor(39, 309), vermelho);
    }

    // Points in window coordinates: one on bare background inside the picture, one on bare background beyond it,
    // and one on a control, which stays drawn over the picture.
    void janelas_data()
    {
        QTest::addColumn<comando>("abrir");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<Arquivo>("arquivo");
        QTest::addColumn<QPoint>("dentro");
        QTest::addColumn<QPoint>("fora");
        QTest::addColumn<QPoint>("controle");

        struct janela {
            const char* rotulo;
            comando abrir;
            const char* nome;
            QPoint dentro, fora, controle;
        };
        const janela janelas[] = {
            {"for date", comandosferramentas::pordata, "frmpormes", {2, 300}, {2, 380}, {20, 100}},
            {"calculator", comandosferramentas::calculadora, "frmcalculardias", {2, 2}, {45, 2}, {30, 50}},
            {"about", comandosferramentas::sobre, "frmsobre", {2, 150}, {335, 200}, {2, 50}},
        };
        const std::pair<const char*, Arquivo> arquivos[] = {
            {"gif", Arquivo::Gif}, {"corrupt", Arquivo::Corrompido}, {"missing", Arquivo::Ausente}};
        for (const janela& j : janelas)
            for (const auto& [rotulo, a] : arquivos)
                QTest::addRow("%s, %s", j.rotulo, rotulo)
                    << j.abrir << QString::fromLatin1(j.nome) << a << j.dentro << j.fora << j.controle;
    }

    void janelas()
    {
        QFETCH(comando, abrir);
        QFETCH(QString, nome);
        QFETCH(Arquivo, arquivo);
        QFETCH(QPoint, dentro);
        QFETCH(QPoint, fora);
        QFETCH(QPoint, controle);
        QVERIFY(prepararfigura(arquivo));

        abrir();
        QWidget* janela = formularios::achar(nome);
        QVERIFY(janela);
        QVERIFY(QTest::qWaitForWindowExposed(janela));
        QVERIFY(amb->caixas.isEmpty());

        const QImage tela = janela->grab().toImage();
        // Both sides are booleans: with the good file the point must be red, with the other two it
        // must not be.
        QCOMPARE(tela.pixelColor(dentro) == vermelho, arquivo == Arquivo::Gif);
        // Holds for all three files. A tiled picture would fail here, since x = 45 would fall in
        // the second 40-pixel tile.
        QVERIFY(tela.pixelColor(fora) != vermelho);
        QVERIFY(tela.pixelColor(controle) != vermelho);
    }

    // The helper as other windows use it: any widget, a missing or broken file leaves it as it was, and a second
    // picture takes the place of the first.
    void aplicarEmQualquerJanela()
    {
        QWidget w;
        w.setFixedSize(100, 100);
        QPalette p = w.palette();
        // A known background colour, so the checks don't depend on the desktop's palette.
        p.setColor(QPalette::Window, Qt::white);
        w.setPalette(p);

        const QString vazio = amb->pasta() + QStringLiteral("/nada.gif");
        QVERIFY(!fundo::aplicar(&w, vazio));
        QVERIFY(!fundo::aplicar(nullptr));
        QCOMPARE(w.grab().toImage().pixelColor(5, 5), QColor(Qt::white));

        const QString grande = amb->pasta() + QStringLiteral("/grande.gif");
        const QString pequena = amb->pasta() + QStringLiteral("/pequena.gif");
        QVERIFY(gravar(grande, gifteste::umacor(60, 60, vermelho)));
        QVERIFY(gravar(pequena, gifteste::umacor(10, 10, Qt::blue)));

        QVERIFY(fundo::aplicar(&w, grande));
        QImage tela = w.grab().toImage();
        QCOMPARE(tela.pixelColor(5, 5), vermelho);
        QCOMPARE(tela.pixelColor(59, 59), vermelho);
        // The 60-pixel picture ends at 59, so this is the first point beyond it.
        QCOMPARE(tela.pixelColor(60, 60), QColor(Qt::white));

        QVERIFY(fundo::aplicar(&w, pequena));
        tela = w.grab().toImage();
        QCOMPARE(tela.pixelColor(5, 5), QColor(Qt::blue));
        // This point was red under the first picture. White shows that the larger one is gone, not
        // merely covered in its corner.
        QCOMPARE(tela.pixelColor(30, 30), QColor(Qt::white));

        // A broken file after a good one keeps the good one.
        QVERIFY(!fundo::aplicar(&w, vazio));
        QCOMPARE(w.grab().toImage().pixelColor(5, 5), QColor(Qt::blue));
    }
};

QUOPLA_TEST_MAIN(tst_fundo)
#include "tst_fundo.moc"
