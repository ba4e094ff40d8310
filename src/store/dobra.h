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

} // namespace dobra
