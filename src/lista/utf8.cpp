// SPDX-License-Identifier: GPL-3.0-or-later
#include "lista/utf8.h"

#include <QChar>
#include <array>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

template <size_t N> char* literal(char* p, const char (&texto)[N])
{
    std::memcpy(p, texto, N - 1);
    return p + N - 1;
}

// Surrogates and, in HTML, the characters that would start markup take the slow way. Spaces, digits and
// punctuation are frequent and sit among those characters, so the test is worked out without branching.
template <bool html> bool incomum(char16_t c)
{
    const bool substituto = (c & 0xF800) == 0xD800;
    if constexpr (html) {
        constexpr quint64 marcacao =
            (quint64(1) << '<') | (quint64(1) << '>') | (quint64(1) << '&') | (quint64(1) << '"');
        return substituto | ((c < 64) & bool((marcacao >> (c & 63)) & 1));
    }
    return substituto;
}

// One unit, or a surrogate pair, at s; returns past what it read. Headings mix scripts from one character to
// the next, so the common case works out its bytes without branching on the character's size: it writes three
// and keeps one, two or three, which the room taken (three bytes a unit at least) always allows.
template <bool html> const char16_t* codificarum(char*& p, const char16_t* s, const char16_t* fim, qsizetype& pares)
{
    const char16_t c = *s++;
    if (!incomum<html>(c)) [[likely]] {
        static constexpr unsigned char prefixo[3] = {0x00, 0xC0, 0xE0};
        const unsigned u = c;
        const unsigned tres = u >= 0x800;
        const unsigned bytes = (u >= 0x80) + tres; // beyond the first
        p[0] = char(prefixo[bytes] | (u >> (6 * bytes)));
        p[1] = char(0x80 | ((u >> (6 * tres)) & 0x3F));
        p[2] = char(0x80 | (u & 0x3F));
        p += 1 + bytes;
    } else if (c == u'<') {
        p = literal(p, "&lt;");
    } else if (c == u'>') {
        p = literal(p, "&gt;");
    } else if (c == u'&') {
        p = literal(p, "&amp;");
    } else if (c == u'"') {
        p = literal(p, "&quot;");
    } else if (QChar::isHighSurrogate(c) && s < fim && QChar::isLowSurrogate(*s)) {
        const char32_t u = QChar::surrogateToUcs4(c, *s++);
        ++pares;
        *p++ = char(0xF0 | (u >> 18));
        *p++ = char(0x80 | ((u >> 12) & 0x3F));
        *p++ = char(0x80 | ((u >> 6) & 0x3F));
        *p++ = char(0x80 | (u & 0x3F));
    } else {
        // A lone surrogate.
        p = literal(p, "\xEF\xBF\xBD");
    }
    return s;
}

template <bool html> char* codificar(char* p, QStringView t, qsizetype& pares)
{
    const char16_t* s = t.utf16();
    const char16_t* const fim = s + t.size();
#ifdef __SSE2__
    // Eight units at a time where they are plain ASCII with nothing to escape, as dates, counts and most of
    // every heading are: narrowed to bytes in one step. Eight that are not go one by one.
    const __m128i naoascii = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (fim - s >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        __m128i simples = _mm_cmpeq_epi16(_mm_and_si128(v, naoascii), zero);
        if constexpr (html) {
            const __m128i marcacao = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('<')), _mm_cmpeq_epi16(v, _mm_set1_epi16('>'))),
                _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('&')), _mm_cmpeq_epi16(v, _mm_set1_epi16('"'))));
            simples = _mm_andnot_si128(marcacao, simples);
        }
        if (_mm_movemask_epi8(simples) == 0xFFFF) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
            p += 8;
            s += 8;
            continue;
        }
        // A pair may end one unit past these eight.
        for (const char16_t* limite = s + 8; s < limite;)
            s = codificarum<html>(p, s, fim, pares);
    }
#endif
    while (s < fim)
        s = codificarum<html>(p, s, fim, pares);
    return p;
}

} // namespace

namespace utf8 {

char* escrever(char* p, QStringView t, qsizetype& pares)
{
    return codificar<false>(p, t, pares);
}

char* escreverhtml(char* p, QStringView t)
{
    qsizetype pares = 0;
    return codificar<true>(p, t, pares);
}

char* copiarhtml(char* p, const char* s, qsizetype n)
{
    constexpr quint64 marcacao = (quint64(1) << '<') | (quint64(1) << '>') | (quint64(1) << '&') | (quint64(1) << '"');
    const char* const fim = s + n;
    while (s < fim) {
        // The run up to the next character that starts markup goes out in one copy.
        const char* q = s;
#ifdef __SSE2__
        const auto marcas = [](const char* em) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(em));
            return unsigned(_mm_movemask_epi8(_mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')), _mm_cmpeq_epi8(v, _mm_set1_epi8('>'))),
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')), _mm_cmpeq_epi8(v, _mm_set1_epi8('"'))))));
        };
        for (; fim - q >= 16; q += 16)
            if (const unsigned m = marcas(q)) {
                q += __builtin_ctz(m);
                break;
            }
        // Fewer than sixteen left in a text of sixteen or more: the last sixteen are looked at together, those
        // before q already known to be plain.
        if (q < fim && fim - q < 16 && n >= 16) {
            const char* ultimos = fim - 16;
            const unsigned m = marcas(ultimos) & ~((1u << (q - ultimos)) - 1);
            q = m ? ultimos + __builtin_ctz(m) : fim;
        }
#endif
        // A short text byte by byte, with one test each.
        while (q < fim) {
            const unsigned char c = static_cast<unsigned char>(*q);
            if ((c < 64) & bool((marcacao >> (c & 63)) & 1))
                break;
            ++q;
        }
        std::memcpy(p, s, size_t(q - s));
        p += q - s;
        if (q == fim)
            break;
        switch (*q) {
        case '<':
            p = literal(p, "&lt;");
            break;
        case '>':
            p = literal(p, "&gt;");
            break;
        case '&':
            p = literal(p, "&amp;");
            break;
        default:
            p = literal(p, "&quot;");
        }
        s = q + 1;
    }
    return p;
}

namespace {

// Well-formed UTF-8 as an automaton, one step a byte: mixed scripts change the length of every other
// character, which a decoder's branches mispredict. Each state is a bit offset, and the entry of a byte holds,
// at each state's offset, the six-bit state that byte leads to: a step is one load that does not wait for the
// state, and a shift. The states: between characters, refused (for good), how many continuation bytes a
// character still needs, and, after the leads that narrow their second byte (Unicode's table of well-formed
// sequences), which lead came.
enum : quint64 {
    entre = 0,
    recusado = 6,
    falta1 = 12,
    falta2 = 18,
    falta3 = 24,
    depoisE0 = 30, // A0-BF: no overlong three-byte form
    depoisED = 36, // 80-9F: no surrogate
    depoisF0 = 42, // 90-BF: no overlong four-byte form
    depoisF4 = 48, // 80-8F: nothing past U+10FFFF
};

constexpr quint64 com(quint64 passo, quint64 estado, quint64 seguinte)
{
    return (passo & ~(quint64(63) << estado)) | (seguinte << estado);
}

constexpr quint64 passode(unsigned b)
{
    quint64 v = 0;
    for (quint64 estado = entre; estado <= depoisF4; estado += 6)
        v = com(v, estado, recusado);
    if (b < 0x80)
        return com(v, entre, entre);
    if (b < 0xC0) {
        v = com(com(com(v, falta1, entre), falta2, falta1), falta3, falta2);
        v = b >= 0xA0 ? com(v, depoisE0, falta1) : com(v, depoisED, falta1);
        return b >= 0x90 ? com(v, depoisF0, falta2) : com(v, depoisF4, falta2);
    }
    if (b >= 0xC2 && b <= 0xDF)
        return com(v, entre, falta1);
    if (b == 0xE0)
        return com(v, entre, depoisE0);
    if (b == 0xED)
        return com(v, entre, depoisED);
    if (b >= 0xE1 && b <= 0xEF)
        return com(v, entre, falta2);
    if (b == 0xF0)
        return com(v, entre, depoisF0);
    if (b >= 0xF1 && b <= 0xF3)
        return com(v, entre, falta3);
    if (b == 0xF4)
        return com(v, entre, depoisF4);
    return v; // C0, C1 and F5-FF start nothing
}

constexpr std::array<quint64, 256> passos = [] {
    std::array<quint64, 256> t{};
    for (unsigned b = 0; b < 256; ++b)
        t[b] = passode(b);
    return t;
}();

// Whether U+FFFE or U+FFFF (EF BF BE, EF BF BF) is among well-formed bytes.
bool naocaracteres(const unsigned char* p, const unsigned char* fim)
{
    while (fim - p >= 3) {
        const auto* ef = static_cast<const unsigned char*>(std::memchr(p, 0xEF, size_t(fim - p - 2)));
        if (!ef)
            return false;
        if (ef[1] == 0xBF && (ef[2] & 0xFE) == 0xBE)
            return true;
        p = ef + 1;
    }
    return false;
}

} // namespace

bool valido(const char* s, qsizetype n, qsizetype& caracteres)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    const auto* const fim = p + n;
    quint64 estado = 0;
    qsizetype continuacoes = 0;
#ifdef __SSE2__
    // Sixteen bytes a step: plain ASCII between characters is skipped as it is; otherwise each byte takes its
    // step. A byte is a continuation when, read as signed, it is below -64.
    const __m128i limite = _mm_set1_epi8(-65);
    while (fim - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (_mm_movemask_epi8(v) != 0 || estado != 0) {
            for (int k = 0; k < 16; ++k)
                estado = (passos[p[k]] >> estado) & 63;
            if (estado == recusado)
                return false;
            const unsigned iniciais = unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(v, limite)));
            continuacoes += 16 - std::popcount(iniciais);
        }
        p += 16;
    }
#endif
    for (; p < fim; ++p) {
        estado = (passos[*p] >> estado) & 63;
        continuacoes += (*p & 0xC0) == 0x80;
    }
    // Three-byte characters are rare in headings, and those two rarer still.
    if (estado != 0 || naocaracteres(reinterpret_cast<const unsigned char*>(s), fim))
        return false;
    caracteres = n - continuacoes;
    return true;
}

qsizetype prefixo(const char* s, qsizetype n, qsizetype quantos)
{
    if (quantos <= 0)
        return 0;
    // The end of the quantos-th character is the start of the next one, or the end of the text.
    qsizetype vistos = 0;
    for (qsizetype i = 0; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && vistos++ == quantos)
            return i;
    return n;
}

} // namespace utf8
