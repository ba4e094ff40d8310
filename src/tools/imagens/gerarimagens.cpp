// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the artwork of the extra tools: the About banner (260 x 88) and the 32 x 32 window icons.
// Run it from this folder when the pictures change: ./gerarimagens  (writes the PNG files here).
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// A new QImage holds undefined memory, so the transparent fill is what keeps the parts no icon
// paints see-through instead of showing noise.
QImage tela(int largura, int altura)
{
    QImage img(largura, altura, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A calendar leaf: red binding at the top, a white page and a grid of days.
void folha(QPainter& p, const QRectF& r)
{
    // Callers pass positions ending in .5: a one-pixel pen is centred on the edge it follows, so
    // such an edge fills exactly one row of pixels instead of blurring over two.
    p.setPen(QPen(QColor(60, 60, 80), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 2, 2);
    // The binding takes the top 28% of the leaf, 6.72 of a height of 24, and is painted after the
    // page because it covers the page's upper edge.
    const QRectF topo(r.left(), r.top(), r.width(), r.height() * 0.28);
    p.setBrush(QColor(200, 40, 40));
    p.drawRoundedRect(topo, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 110));
    // Each direction is cut into four steps for three marks. On a leaf 25 wide a step is 6.25, so
    // marks start 3.75, 10 and 16.25 from the left and the last one ends at about 19.7, inside the
    // page.
    const qreal passox = r.width() / 4.0;
    const qreal passoy = (r.height() - topo.height()) / 4.0;
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 3; ++c)
            p.drawRect(
                QRectF(r.left() + passox * (c + 0.6), topo.bottom() + passoy * (l + 0.6), passox * 0.55, passoy * 0.5));
}

QImage iconecalendario()
{
    QImage img = tela(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    folha(p, QRectF(3.5, 4.5, 25, 24));
    return img;
}

QImage iconecalculadora()
{
    QImage img = tela(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 60), 1));
    p.setBrush(QColor(70, 90, 130));
    p.drawRoundedRect(QRectF(6.5, 2.5, 19, 27), 3, 3);
    p.setBrush(QColor(200, 230, 200));
    p.drawRect(QRectF(9.5, 5.5, 13, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Keys sit 4.5 apart across and 4.8 down: the last column ends at x = 22 and the last row at y
    // = 27.1, within the body, which ends at 25.5 and 29.5.
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 3; ++c)
            p.drawRect(QRectF(9.5 + c * 4.5, 14 + l * 4.8, 3.5, 3.5));
    return img;
}

QImage iconepordata()
{
    QImage img = tela(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    folha(p, QRectF(1.5, 2.5, 20, 20));
    p.setPen(QPen(QColor(40, 40, 60), 1));
    p.setBrush(Qt::white);
    // Painted after the leaf, so this sheet hides the leaf's lower right corner, from (12.5, 14.5)
    // on.
    p.drawRect(QRectF(12.5, 14.5, 17, 15));
    p.setPen(QPen(QColor(30, 90, 170), 2));
    for (int l = 0; l < 3; ++l)
        p.drawLine(QPointF(15, 18.5 + l * 4), QPointF(27, 18.5 + l * 4));
    return img;
}

QImage iconesobre()
{
    QImage img = tela(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 60, 140), 1.5));
    p.setBrush(QColor(60, 120, 210));
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Dot and stem both span x = 14 to 18, centred on 16 like the disc.
    p.drawEllipse(QRectF(14, 7, 4, 4));
    p.drawRoundedRect(QRectF(14, 13, 4, 12), 1, 1);
    return img;
}

QImage faixa()
{
    // No transparent fill is needed here, since the gradient below covers the whole picture.
    QImage img(260, 88, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient fundo(0, 0, 260, 88);
    fundo.setColorAt(0, QColor(24, 64, 140));
    fundo.setColorAt(1, QColor(70, 140, 220));
    p.fillRect(img.rect(), fundo);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    // Both circles run past the edges and are clipped: this one reaches x = 290 in a picture 260
    // wide.
    p.drawEllipse(QPointF(230, 10), 60, 60);
    p.drawEllipse(QPointF(20, 90), 45, 45);

    folha(p, QRectF(14.5, 18.5, 50, 52));

    QFont titulo(QStringLiteral("DejaVu Sans"));
    // Sizes in pixels keep the text the same whatever the screen's DPI.
    titulo.setPixelSize(34);
    titulo.setBold(true);
    p.setFont(titulo);
    // The translucent shadow goes first, two pixels right and down, so that the white text lies
    // over it.
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(QRectF(80, 12, 175, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quopla"));
    p.setPen(Qt::white);
    p.drawText(QRectF(78, 10, 175, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quopla"));

    QFont lema(QStringLiteral("DejaVu Sans"));
    lema.setPixelSize(12);
    p.setFont(lema);
    p.setPen(QColor(220, 232, 255));
    p.drawText(QRectF(80, 52, 175, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("your book of reminders"));
    return img;
}

} // namespace

int main(int argc, char* argv[])
{
    // Drawing text needs the font database, which Qt sets up with the application object.
    QGuiApplication app(argc, argv);
    // The chain stops at the first picture that cannot be saved: later ones are then not written
    // and the exit code is 1.
    const bool ok =
        faixa().save(QStringLiteral("faixa.png")) && iconecalendario().save(QStringLiteral("calendario.png")) &&
        iconecalculadora().save(QStringLiteral("calculadora.png")) &&
        iconepordata().save(QStringLiteral("pordata.png")) && iconesobre().save(QStringLiteral("sobre.png"));
    return ok ? 0 : 1;
}
