// SPDX-License-Identifier: GPL-3.0-or-later
#include "lista/fontelista.h"

#include <algorithm>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

void fontelista::lerlinha(int linha, QString* destino) const
{
    const int c = colunas();
    for (int j = 0; j < c; ++j)
        destino[j] = celula(linha, j);
}

void fontelista::maiorescomprimentos(qsizetype* destino) const
{
    const int c = colunas();
    std::vector<QString> rascunho(size_t(std::max(c, 1)));
    for (int j = 0; j < c; ++j)
        destino[j] = 0;
    for (int r = 0; r < linhas(); ++r) {
        lerlinha(r, rascunho.data());
        for (int j = 0; j < c; ++j)
            destino[j] = std::max(destino[j], caracteres(rascunho[size_t(j)]));
    }
}

bool fontelista::lerlinhautf8(int, celulautf8*) const
{
    return false;
}

qsizetype fontelista::caracteres(QStringView s)
{
    // Each high surrogate followed by a low one makes one character of two units; anything else, a lone half
    // included, is one unit and one character. Eight positions are looked at in one step.
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    qsizetype pares = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i mascara = _mm_set1_epi16(short(0xFC00));
    const __m128i alto = _mm_set1_epi16(short(0xD800));
    const __m128i baixo = _mm_set1_epi16(short(0xDC00));
    for (; i + 9 <= n; i += 8) {
        const __m128i aqui = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i seguinte = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i par = _mm_and_si128(_mm_cmpeq_epi16(_mm_and_si128(aqui, mascara), alto),
                                          _mm_cmpeq_epi16(_mm_and_si128(seguinte, mascara), baixo));
        // Two bits for each pair; most steps find none.
        qsizetype bits = 0;
        for (unsigned m = unsigned(_mm_movemask_epi8(par)); m; m &= m - 1)
            ++bits;
        pares += bits / 2;
    }
#endif
    for (; i + 1 < n; ++i)
        pares += QChar::isHighSurrogate(p[i]) && QChar::isLowSurrogate(p[i + 1]);
    return n - pares;
}
