// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QPair>

// Qt reads GIF but cannot write it, so tests build their pictures here: a one-colour GIF89a of the given size,
// LZW-compressed as any encoder would.
namespace gifteste {

inline QByteArray umacor(int largura, int altura, const QColor& cor)
{
    QByteArray b("GIF89a");
    auto u16 = [&b](int v) {
        b.append(char(v & 0xff));
        b.append(char((v >> 8) & 0xff));
    };
    u16(largura);
    u16(altura);
    b.append(char(0x80)); // a global table of two colours
    b.append(char(0));
    b.append(char(0));
    b.append(char(cor.red()));
    b.append(char(cor.green()));
    b.append(char(cor.blue()));
    b.append(3, char(0));

    b.append(',');
    u16(0);
    u16(0);
    u16(largura);
    u16(altura);
    b.append(char(0));

    const int minimo = 2;
    const int limpar = 1 << minimo;
    const int fim = limpar + 1;
    int bits = minimo + 1;
    int proximo = fim + 1;
    QMap<QPair<int, int>, int> tabela;

    QByteArray dados;
    quint32 acumulado = 0;
    int pendentes = 0;
    auto emitir = [&](int codigo) {
        acumulado |= quint32(codigo) << pendentes;
        pendentes += bits;
        while (pendentes >= 8) {
            dados.append(char(acumulado & 0xff));
            acumulado >>= 8;
            pendentes -= 8;
        }
    };
    // The decoder adds each entry one code late, so the width grows once the next free code no longer fits.
    auto emitirprefixo = [&](int codigo) {
        emitir(codigo);
        if (proximo >= (1 << bits) && bits < 12)
            ++bits;
    };

    emitir(limpar);
    const qint64 total = qint64(largura) * altura;
    int prefixo = 0; // every pixel is colour 0
    for (qint64 i = 1; i < total; ++i) {
        const QPair<int, int> chave(prefixo, 0);
        if (tabela.contains(chave)) {
            prefixo = tabela.value(chave);
            continue;
        }
        emitirprefixo(prefixo);
        if (proximo >= 4095) {
            emitir(limpar);
            tabela.clear();
            proximo = fim + 1;
            bits = minimo + 1;
        } else {
            tabela.insert(chave, proximo++);
        }
        prefixo = 0;
    }
    emitirprefixo(prefixo);
    emitir(fim);
    if (pendentes > 0)
        dados.append(char(acumulado & 0xff));

    b.append(char(minimo));
    for (qsizetype i = 0; i < dados.size(); i += 255) {
        const QByteArray bloco = dados.mid(i, 255);
        b.append(char(bloco.size()));
        b.append(bloco);
    }
    b.append(char(0));
    b.append(';');
    return b;
}

} // namespace gifteste
