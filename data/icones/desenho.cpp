// SPDX-License-Identifier: GPL-3.0-or-later
#include "desenho.h"

#include <QPainter>
#include <QPainterPath>

void desenho::retangulo(qreal x, qreal y, qreal l, qreal a, const QColor& fundo, const traco& borda, qreal raio)
{
    // The second point carries width and height, not the opposite corner; both outputs read it
    // that way.
    m_formas.append({tipo::retangulo, {QPointF(x, y), QPointF(l, a)}, raio, fundo, borda});
}

void desenho::elipse(qreal cx, qreal cy, qreal rx, qreal ry, const QColor& fundo, const traco& borda)
{
    m_formas.append({tipo::elipse, {QPointF(cx, cy), QPointF(rx, ry)}, 0, fundo, borda});
}

void desenho::poligono(const QList<QPointF>& pontos, const QColor& fundo, const traco& borda)
{
    m_formas.append({tipo::poligono, pontos, 0, fundo, borda});
}

void desenho::linha(const QList<QPointF>& pontos, const traco& borda)
{
    // The default QColor is invalid, so an open line carries no fill.
    m_formas.append({tipo::linha, pontos, 0, QColor(), borda});
}

QImage desenho::imagem(int tamanho) const
{
    QImage img(tamanho, tamanho, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is painted.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // m_grade is a qreal, so the division keeps its fraction: 32 pixels on a grid of 24 scale by
    // about 1.33. Outlines grow by the same factor.
    p.scale(tamanho / m_grade, tamanho / m_grade);
    for (const forma& f : m_formas) {
        // Caps and joins as SVG draws them by default, so both outputs agree.
        QPen caneta(Qt::NoPen);
        if (f.borda.cor.isValid()) {
            caneta = QPen(f.borda.cor, f.borda.largura, Qt::SolidLine, f.borda.redondo ? Qt::RoundCap : Qt::FlatCap,
                          f.borda.redondo ? Qt::RoundJoin : Qt::MiterJoin);
        }
        // Pen and brush are both set for every shape, so nothing carries over from the one before.
        p.setPen(caneta);
        p.setBrush(f.fundo.isValid() ? QBrush(f.fundo) : QBrush(Qt::NoBrush));
        switch (f.t) {
        case tipo::retangulo: {
            const QRectF r(f.pontos[0], QSizeF(f.pontos[1].x(), f.pontos[1].y()));
            if (f.raio > 0)
                p.drawRoundedRect(r, f.raio, f.raio);
            else
                p.drawRect(r);
            break;
        }
        case tipo::elipse:
            p.drawEllipse(f.pontos[0], f.pontos[1].x(), f.pontos[1].y());
            break;
        case tipo::poligono:
            // drawPolygon joins the last point to the first; drawPolyline below leaves the path
            // open and ignores the brush.
            p.drawPolygon(f.pontos.constData(), int(f.pontos.size()));
            break;
        case tipo::linha:
            p.drawPolyline(f.pontos.constData(), int(f.pontos.size()));
            break;
        }
    }
    return img;
}

namespace {

QString num(qreal v)
{
    // At most six significant digits, without trailing zeros and with a point whatever the locale:
    // 12.0 gives "12" and 0.5 gives "0.5".
    return QString::number(v, 'g', 6);
}

QString cor(const QColor& c)
{
    // This form has no alpha, which is why pintura writes the fill's opacity as an attribute of
    // its own.
    return c.isValid() ? c.name(QColor::HexRgb) : QStringLiteral("none");
}

QString pintura(const QColor& fundo, const traco& borda)
{
    QString s = QStringLiteral(" fill=\"%1\"").arg(cor(fundo));
    // An alpha of 128 gives 128/255, written as 0.501961. An opaque fill needs no attribute, since
    // 1 is the SVG default.
    if (fundo.isValid() && fundo.alpha() < 255)
        s += QStringLiteral(" fill-opacity=\"%1\"").arg(num(fundo.alphaF()));
    if (borda.cor.isValid()) {
        s += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\"").arg(cor(borda.cor), num(borda.largura));
        if (borda.redondo)
            s += QStringLiteral(" stroke-linecap=\"round\" stroke-linejoin=\"round\"");
    }
    return s;
}

QString pontos(const QList<QPointF>& ps)
{
    QStringList t;
    for (const QPointF& p : ps)
        t.append(num(p.x()) + QLatin1Char(',') + num(p.y()));
    return t.join(QLatin1Char(' '));
}

} // namespace

QString desenho::svg() const
{
    // One argument fills every %1, so the nominal size and the viewBox both equal the grid and the
    // shapes need no transform.
    QString s = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                               "viewBox=\"0 0 %1 %1\">\n")
                    .arg(num(m_grade));
    for (const forma& f : m_formas) {
        const QString estilo = pintura(f.fundo, f.borda);
        switch (f.t) {
        case tipo::retangulo:
            s += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                     .arg(num(f.pontos[0].x()), num(f.pontos[0].y()), num(f.pontos[1].x()), num(f.pontos[1].y()));
            // Only rx is written: SVG takes ry from it when ry is absent, which matches the equal
            // radii in imagem.
            if (f.raio > 0)
                s += QStringLiteral(" rx=\"%1\"").arg(num(f.raio));
            s += estilo + QStringLiteral("/>\n");
            break;
        case tipo::elipse:
            s += QStringLiteral("  <ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\"")
                     .arg(num(f.pontos[0].x()), num(f.pontos[0].y()), num(f.pontos[1].x()), num(f.pontos[1].y())) +
                 estilo + QStringLiteral("/>\n");
            break;
        case tipo::poligono:
            s += QStringLiteral("  <polygon points=\"%1\"").arg(pontos(f.pontos)) + estilo + QStringLiteral("/>\n");
            break;
        case tipo::linha:
            // The invalid colour writes fill="none". Without it SVG would fill the area the line
            // encloses with black.
            s += QStringLiteral("  <polyline points=\"%1\"").arg(pontos(f.pontos)) + pintura(QColor(), f.borda) +
                 QStringLiteral("/>\n");
            break;
        }
    }
    return s + QStringLiteral("</svg>\n");
}
