// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

// How a shape's outline is drawn; no colour, no outline.
struct traco {
    QColor cor;
    qreal largura = 1;
    bool redondo = false;
};

// A picture made of a few filled and stroked shapes on a square grid, which can be painted at any size and
// written out as SVG, so the bitmaps and the scalable icon are the same drawing.
class desenho {
public:
    explicit desenho(qreal grade) : m_grade(grade) {}

    void retangulo(qreal x, qreal y, qreal l, qreal a, const QColor& fundo, const traco& borda = {}, qreal raio = 0);
    void elipse(qreal cx, qreal cy, qreal rx, qreal ry, const QColor& fundo, const traco& borda = {});
    void poligono(const QList<QPointF>& pontos, const QColor& fundo, const traco& borda = {});
    void linha(const QList<QPointF>& pontos, const traco& borda);

    // The drawing at tamanho x tamanho pixels, transparent around the shapes.
    QImage imagem(int tamanho) const;
    QString svg() const;

private:
    enum class tipo { retangulo, elipse, poligono, linha };
    struct forma {
        tipo t;
        QList<QPointF> pontos; // retangulo: origin and size; elipse: centre and radii
        qreal raio = 0;
        QColor fundo;
        traco borda;
    };

    qreal m_grade;
    QList<forma> m_formas;
};
