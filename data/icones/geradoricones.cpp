// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every icon of the program: the application icon (bitmaps of the usual theme sizes plus the scalable
// drawing), the toolbar's icons (16 pixels) and the menu pictures (24 pixels), each also at twice the size.
// Small pictures are laid out on whole pixels, with one-pixel lines on half-pixel centres, so they stay sharp
// at both scales.
#include "desenho.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cmath>
#include <functional>

namespace {

const QColor tinta(0x4a, 0x55, 0x62);
// Also the white of the symbols drawn on badges, not only of sheets.
const QColor papel(0xff, 0xff, 0xff);
const QColor dobra(0xd5, 0xdc, 0xe4);
const QColor texto(0x9a, 0xa6, 0xb3);
const QColor azul(0x2f, 0x6f, 0xb3);
const QColor azulescuro(0x1d, 0x4f, 0x86);
const QColor verde(0x2e, 0x9e, 0x44);
const QColor verdeescuro(0x1e, 0x6e, 0x2f);
const QColor vermelho(0xd9, 0x41, 0x2b);
const QColor vermelhoescuro(0x9e, 0x2a, 0x1a);
const QColor amarelo(0xf2, 0xb7, 0x05);
const QColor laranja(0xe8, 0x74, 0x1a);

traco borda(const QColor& cor, qreal largura = 1, bool redondo = false)
{
    return {cor, largura, redondo};
}

// A box on whole pixels whose one-pixel border falls inside it.
void bloco(desenho& d, int x, int y, int l, int a, const QColor& fundo, const QColor& contorno)
{
    // With x = 3 and l = 12 the outline runs from 3.5 to 14.5, so its one-pixel stroke covers
    // exactly columns 3 and 14 and the box stays within 3 to 15.
    d.retangulo(x + 0.5, y + 0.5, l - 1, a - 1, fundo, borda(contorno));
}

// The sheet's edges on half-pixel centres. The member dobra is the length of the fold, while the
// constant of the same name is its colour.
struct folha {
    qreal esquerda, topo, direita, base;
    int dobra;
};

// A sheet with a folded corner, filling the upper left of an n-pixel square.
folha pagina(desenho& d, int n, bool linhas)
{
    // Moves a fraction of the size to the nearest pixel centre at or around it: for n = 16, 0.70
    // gives 11.2, then 11, then 11.5.
    const auto meio = [n](qreal f) { return std::floor(f * n) + 0.5; };
    const folha f{meio(0.125), 0.5, meio(0.70), meio(0.90), int(std::lround(0.2 * n))};
    d.poligono({{f.esquerda, f.topo},
                {f.direita - f.dobra, f.topo},
                {f.direita, f.topo + f.dobra},
                {f.direita, f.base},
                {f.esquerda, f.base}},
               papel, borda(tinta));
    d.poligono({{f.direita - f.dobra, f.topo}, {f.direita - f.dobra, f.topo + f.dobra}, {f.direita, f.topo + f.dobra}},
               dobra, borda(tinta));
    // Steps of 2 keep the lines on pixel centres with a blank row between them. For n = 16 the
    // fold is 3, so they fall at 5.5, 7.5, 9.5 and 11.5; 13.5 is already too close to the base.
    if (linhas)
        for (qreal y = f.topo + f.dobra + 2; y < f.base - 1; y += 2)
            d.linha({{f.esquerda + 2, y}, {f.direita - 2, y}}, borda(texto));
    return f;
}

// A round badge over the lower right corner.
struct selo {
    int cx, cy, raio;
};

selo emblema(desenho& d, int n, const QColor& fundo, const QColor& contorno)
{
    // For n = 16 the radius is 4 and the centre 11. The ellipse is drawn at 3.5 so that its stroke
    // ends at 4, which leaves one pixel free at the right and bottom.
    const int r = int(std::lround(n * 0.27));
    const selo s{n - r - 1, n - r - 1, r};
    d.elipse(s.cx, s.cy, r - 0.5, r - 0.5, fundo, borda(contorno));
    return s;
}

desenho novo(int n)
{
    desenho d(n);
    pagina(d, n, true);
    const selo s = emblema(d, n, verde, verdeescuro);
    // The arms stop 2 short of the badge's radius: a radius of 4 gives bars of 4 by 2, a radius of
    // 6 bars of 8 by 2.
    const int braco = s.raio - 2;
    d.retangulo(s.cx - braco, s.cy - 1, 2 * braco, 2, papel);
    d.retangulo(s.cx - 1, s.cy - braco, 2, 2 * braco, papel);
    return d;
}

desenho remover(int n)
{
    desenho d(n);
    pagina(d, n, true);
    if (n < 20) {
        // Too small for a cross inside a badge: a bold red cross alone.
        for (const auto& [a, b] :
             {std::pair{QPointF(9, 9), QPointF(15, 15)}, std::pair{QPointF(15, 9), QPointF(9, 15)}}) {
            // The wide dark stroke goes first; the narrower red one over it leaves a rim of 0.75
            // on each side.
            d.linha({a, b}, borda(vermelhoescuro, 3.5, true));
            d.linha({a, b}, borda(vermelho, 2, true));
        }
        return d;
    }
    const selo s = emblema(d, n, vermelho, vermelhoescuro);
    // A radius of 6 gives 2.7, so an arm ends about 3.8 from the centre; its round cap adds 1 and
    // still stays inside the badge.
    const qreal a = s.raio * 0.45;
    d.linha({{s.cx - a, s.cy - a}, {s.cx + a, s.cy + a}}, borda(papel, 2, true));
    d.linha({{s.cx + a, s.cy - a}, {s.cx - a, s.cy + a}}, borda(papel, 2, true));
    return d;
}

desenho editar(int n)
{
    desenho d(n);
    pagina(d, n, true);
    // A pencil lying from the lower left to the upper right, its point on the sheet.
    const qreal k = n / 24.0;
    // The pencil's points are written for a grid of 24 and scaled to n, so at 16 the tip (9, 19)
    // lands near (6, 12.7).
    const auto p = [k](qreal x, qreal y) { return QPointF(x * k, y * k); };
    // The whole pencil is painted first; the wood and the eraser then cover its two ends, reusing
    // its corner points.
    d.poligono({p(9, 19), p(10, 15), p(20, 5), p(23, 8), p(13, 18)}, amarelo, borda(tinta));
    d.poligono({p(9, 19), p(10, 15), p(13, 18)}, QColor(0xf3, 0xd9, 0xa6), borda(tinta));
    d.poligono({p(20, 5), p(23, 8), p(21.8, 9.2), p(18.8, 6.2)}, QColor(0xe0, 0x7a, 0x8a), borda(tinta));
    return d;
}

desenho informacao(int n)
{
    desenho d(n);
    const qreal c = n / 2.0;
    d.elipse(c, c, c - 1, c - 1, azul, borda(azulescuro));
    // Integer division gives half the stem's width: 1 for n = 16 and 2 for n = 24. Below 12 it
    // would be 0 and the stem would vanish.
    const int haste = n / 12;
    const qreal ponto = n / 16.0 + 0.5;
    d.elipse(c, std::round(n * 0.27), ponto, ponto, papel);
    d.retangulo(c - haste, std::round(n * 0.45), 2 * haste, std::round(n * 0.33), papel);
    return d;
}

desenho preferencias(int n)
{
    desenho d(n);
    const int knob = std::max(3, int(std::lround(n / 6.0)));
    // For n = 16 this gives 5, an odd height, so a knob has a middle row that can sit on its line.
    const int altura = int(std::lround(n / 4.0)) + 1;
    const qreal posicoes[] = {0.62, 0.3, 0.5};
    for (int i = 0; i < 3; ++i) {
        const qreal y = std::floor(n * (i + 1) / 4.0) + 0.5;
        // The line comes before its knob, which must cover it.
        d.linha({{1, y}, {n - 1.0, y}}, borda(tinta));
        const int x = int(std::lround(posicoes[i] * n)) - knob / 2;
        // For n = 16 the first line is at 4.5: 4.5 - 2.5 + 0.5 is cut to 2, and a box of 5 rows
        // from there is centred on 4.5 again.
        bloco(d, x, int(y - altura / 2.0 + 0.5), knob, altura, azul, azulescuro);
    }
    return d;
}

desenho sair(int n)
{
    // n sets only the grid; the coordinates below are fixed for 24, and a smaller grid would cut
    // the picture off. The same goes for site, disquete, salvatxt, salvahtml and imprimir.
    desenho d(n);
    bloco(d, 3, 1, 12, 22, QColor(0xa0, 0x6a, 0x35), QColor(0x6b, 0x43, 0x1c));
    bloco(d, 5, 3, 8, 18, QColor(0xc4, 0x8a, 0x4f), QColor(0x6b, 0x43, 0x1c));
    d.elipse(11, 12, 1, 1, amarelo);
    // Drawn last, so the arrow's tail lies over the door, which ends at x = 15.
    d.poligono({{10.5, 9.5}, {16.5, 9.5}, {16.5, 5.5}, {22.5, 12}, {16.5, 18.5}, {16.5, 14.5}, {10.5, 14.5}}, verde,
               borda(verdeescuro));
    return d;
}

desenho site(int n)
{
    desenho d(n);
    const QColor linhas(0xd6, 0xe8, 0xfa);
    d.elipse(12, 12, 10.5, 10.5, QColor(0x4a, 0x90, 0xd9), borda(azulescuro));
    // The invalid fill leaves the inside open, so the disc's blue shows through the meridian.
    d.elipse(12, 12, 4.5, 10, QColor(), borda(linhas));
    d.linha({{12, 2}, {12, 22}}, borda(linhas));
    d.linha({{2, 12}, {22, 12}}, borda(linhas));
    // Shorter than the equator: 4.5 from the centre the disc spans only about 2.5 to 21.5.
    d.linha({{3.5, 7.5}, {20.5, 7.5}}, borda(linhas));
    d.linha({{3.5, 16.5}, {20.5, 16.5}}, borda(linhas));
    return d;
}

// A floppy disk in the lower right: "save".
void disquete(desenho& d)
{
    d.poligono({{12.5, 12.5}, {21.5, 12.5}, {23.5, 14.5}, {23.5, 23.5}, {12.5, 23.5}}, azul, borda(azulescuro));
    bloco(d, 15, 12, 6, 4, papel, azulescuro);
    bloco(d, 15, 18, 6, 6, QColor(0xdf, 0xe6, 0xee), azulescuro);
}

desenho salvatxt(int n)
{
    desenho d(n);
    pagina(d, n, true);
    // Must follow the page, since the disk covers its lower right corner.
    disquete(d);
    return d;
}

desenho salvahtml(int n)
{
    desenho d(n);
    // No text lines here, which leaves the sheet free for the two angle brackets.
    pagina(d, n, false);
    d.linha({{8, 7}, {5.5, 9.5}, {8, 12}}, borda(laranja, 2, true));
    d.linha({{11, 7}, {13.5, 9.5}, {11, 12}}, borda(laranja, 2, true));
    disquete(d);
    return d;
}

desenho imprimir(int n)
{
    desenho d(n);
    bloco(d, 6, 1, 12, 9, papel, tinta);
    // The order makes the paper pass through: the body hides the lower end of the sheet behind it,
    // and the sheet drawn next lies over the body.
    d.retangulo(1.5, 8.5, 21, 10, QColor(0xaa, 0xb4, 0xbf), borda(tinta), 2);
    bloco(d, 5, 14, 14, 9, papel, tinta);
    d.linha({{8, 17.5}, {16, 17.5}}, borda(texto));
    d.linha({{8, 19.5}, {16, 19.5}}, borda(texto));
    d.elipse(19, 11.5, 1, 1, verde);
    return d;
}

// The application: a reminder book page held by two rings, with a tick.
desenho aplicativo()
{
    // One fixed grid serves all sizes of this icon, so it takes no n and is scaled on output.
    desenho d(48);
    d.retangulo(3, 6, 42, 39, azul, borda(azulescuro, 2), 6);
    // The empty braces give an outline without a colour, so the page has no border.
    d.retangulo(7, 15, 34, 26, papel, {}, 2);
    for (int x : {12, 32})
        d.retangulo(x + 0.5, 2, 3, 9, QColor(0xdf, 0xe6, 0xee), borda(tinta, 1.5), 1.5);
    d.linha({{14, 28}, {21, 35}, {34, 21}}, borda(vermelho, 4.5, true));
    return d;
}

bool gravar(const QImage& img, const QString& arquivo)
{
    if (img.save(arquivo, "PNG"))
        return true;
    QTextStream(stderr) << "cannot write " << arquivo << '\n';
    return false;
}

} // namespace

// Returns 2 for wrong usage, 1 if any file could not be written and 0 when all were.
int main(int argc, char* argv[])
{
    if (argc != 2) {
        QTextStream(stderr) << "usage: geradoricones <output folder>\n";
        return 2;
    }
    const QString saida = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders too. Its result is not tested here; a folder that cannot be
    // made shows up as failed writes below.
    QDir().mkpath(saida);

    struct icone {
        const char* nome;
        int tamanho;
        std::function<desenho(int)> desenhar;
    };
    // The same drawing function serves several names, and the size in the row decides its layout.
    const icone icones[] = {
        {"novo", 16, novo},
        {"editar", 16, editar},
        {"remover", 16, remover},
        {"preferencias", 16, preferencias},
        {"sobre", 16, informacao},
        {"mnunovo", 24, novo},
        {"mnueditar", 24, editar},
        {"mnuremover", 24, remover},
        {"mnusair", 24, sair},
        {"mnusoftware", 24, informacao},
        {"mnusite", 24, site},
        {"mnusalvahtml", 24, salvahtml},
        {"mnusalvatxt", 24, salvatxt},
        {"mnuimprimir", 24, imprimir},
    };
    bool ok = true;
    for (const icone& i : icones) {
        const QString base = saida + QLatin1Char('/') + QLatin1String(i.nome);
        // The double-size picture is the same layout drawn on a grid twice as fine.
        const desenho d = i.desenhar(i.tamanho);
        // gravar stands left of the && so that it runs even after an earlier failure: one bad file
        // does not stop the rest.
        ok = gravar(d.imagem(i.tamanho), base + QStringLiteral(".png")) && ok;
        ok = gravar(d.imagem(2 * i.tamanho), base + QStringLiteral("@2x.png")) && ok;
    }

    const desenho app = aplicativo();
    for (int tamanho : {16, 32, 48, 64, 128, 256})
        ok = gravar(app.imagem(tamanho), saida + QStringLiteral("/quopla-%1.png").arg(tamanho)) && ok;
    QFile svg(saida + QStringLiteral("/quopla.svg"));
    // A failed open and a write that returns -1 both clear ok.
    if (svg.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ok = svg.write(app.svg().toUtf8()) >= 0 && ok;
    else
        ok = false;
    return ok ? 0 : 1;
}
