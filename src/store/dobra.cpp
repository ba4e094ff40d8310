// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/dobra.h"

#include "store/busca.h"

#include <QString>
#include <atomic>
#include <bit>
#include <cstring>

namespace {

// The fold of each character of the Basic Multilingual Plane, worked out at its first use: the low byte holds the
// fold's length in bytes (1 to 7), or recusado when the character must go to the full routine, and the other seven
// the fold's UTF-8. Zero: not worked out yet. Two threads working out the same character store the same value.
constexpr quint64 recusado = 0xFF;
// The fold's bytes are copied out of the value as they lie in memory.
static_assert(std::endian::native == std::endian::little);
std::atomic<quint64> tabela[2][0x10000];

bool marca(QChar c)
{
    const QChar::Category k = c.category();
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
}

quint64 calcular(char32_t c, bool semacentos)
{
    // Surrogates, noncharacters (which conversions disagree about) and the Hangul jamo, which compose with the
    // syllable before them though they are no marks.
    if ((c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) || c >= 0xFFFE || (c >= 0x1100 && c <= 0x11FF) ||
        (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF))
        return recusado;
    const QString s = QString::fromUcs4(&c, 1);
    if (marca(s.at(0)))
        return recusado;
    // A character whose decomposition starts with a mark would be reordered with the marks before it.
    const QString d = s.normalized(QString::NormalizationForm_D);
    if (d.isEmpty() || d.at(0).combiningClass() != 0 || marca(d.at(0)))
        return recusado;
    const QString r = semacentos ? busca::semacentos(s) : busca::dobrado(s);
    if (r.isEmpty() || marca(r.at(0)) || r.at(0).combiningClass() != 0)
        return recusado;
    const QByteArray b = r.toUtf8();
    if (b.size() > 7)
        return recusado;
    quint64 v = quint64(b.size());
    for (qsizetype i = 0; i < b.size(); ++i)
        v |= quint64(static_cast<unsigned char>(b[i])) << (8 * (i + 1));
    return v;
}

// The pictographs' planes fold to themselves: no case, no decomposition, no mark.
bool pictografo(char32_t c)
{
    return c >= 0x1F000 && c <= 0x1FAFF;
}

} // namespace

namespace dobra {

bool utf8(const char* texto, qsizetype n, bool semacentos, std::string& destino)
{
    const auto* p = reinterpret_cast<const unsigned char*>(texto);
    const unsigned char* const fim = p + n;
    std::atomic<quint64>* const t = tabela[semacentos ? 1 : 0];
    // A character of two bytes or more folds to at most seven, so four bytes a byte are room enough.
    const size_t inicio = destino.size();
    destino.resize(inicio + size_t(n) * 4);
    char* d = destino.data() + inicio;
    constexpr quint64 uns = 0x0101010101010101ull;
    while (p < fim) {
        // Eight letters of ASCII at a time, the capitals found and lowered together.
        if (fim - p >= 8) {
            quint64 x;
            std::memcpy(&x, p, 8);
            if ((x & (0x80 * uns)) == 0) {
                const quint64 desde = (x + (0x80 - 'A') * uns) & (0x80 * uns);
                const quint64 depois = (x + (0x80 - 'Z' - 1) * uns) & (0x80 * uns);
                x |= (desde & ~depois) >> 2;
                std::memcpy(d, &x, 8);
                d += 8;
                p += 8;
                continue;
            }
        }
        const unsigned char b = *p;
        if (b < 0x80) {
            *d++ = char(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
            ++p;
            continue;
        }
        char32_t c = 0;
        const int comprimento = dobra::sequencia(p, fim, c);
        if (comprimento == 0)
            return false;
        if (c >= 0x10000) {
            if (!pictografo(c))
                return false;
            std::memcpy(d, p, 4);
            d += 4;
            p += 4;
            continue;
        }
        quint64 v = t[c].load(std::memory_order_relaxed);
        if (v == 0) {
            v = calcular(c, semacentos);
            t[c].store(v, std::memory_order_relaxed);
        }
        if (v == recusado)
            return false;
        const int tamanho = int(v & 0xFF);
        v >>= 8;
        std::memcpy(d, &v, 7);
        d += tamanho;
        p += comprimento;
    }
    destino.resize(size_t(d - destino.data()));
    return true;
}

} // namespace dobra
