// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <string>

// Find's fold of a text (case folded, composed, and without accents for semacentos) straight from the UTF-8 bytes
// the reminder file holds, for the texts of every row a search checks and every row the index takes in: the full
// routine (busca::dobrado and busca::semacentos) decomposes and composes a QString made for each, which cost most
// of a search. Each character is folded alone, by the full routine's own answer for it, remembered; so the fold is
// that routine's exactly wherever no character changes with its neighbours. A text holding one that may (a
// combining mark, a Hangul jamo, a character the full routine folds to more than a few bytes) or bytes that are not
// well-formed UTF-8 is left to the full routine.
namespace dobra {

// Appends the fold of the n bytes at texto to destino and returns true; false, with destino left in any state, when
// the text must go to the full routine. Safe on any thread.
bool utf8(const char* texto, qsizetype n, bool semacentos, std::string& destino);

// The length of the well-formed UTF-8 sequence of more than one byte at p, before fim, with its character in c;
// 0 for anything else (ASCII, a stray or missing continuation byte, an overlong form, a surrogate, past U+10FFFF).
inline int sequencia(const unsigned char* p, const unsigned char* fim, char32_t& c)
{
    const unsigned char b = *p;
    int resto = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        c = b & 0x1F;
        resto = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        c = b & 0x0F;
        resto = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
        c = b & 0x07;
        resto = 3;
    } else {
        return 0;
    }
    if (fim - p <= resto)
        return 0;
    for (int i = 1; i <= resto; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    if ((resto == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (resto == 3 && (c < 0x10000 || c > 0x10FFFF)))
        return 0;
    return resto + 1;
}

} // namespace dobra
