// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// UTF-8 written straight into a caller's buffer with room enough, and measured, for lists and reports that
// handle many short texts: no text is allocated along the way.
namespace utf8 {

// At most 3 bytes for each UTF-16 unit (a surrogate pair, two units, makes 4). A lone surrogate becomes U+FFFD.
// pares grows by the number of surrogate pairs written, so the characters of t are its units less those.
char* escrever(char* p, QStringView t, qsizetype& pares);
// The same with the four characters that would start markup written as their entities: at most 6 bytes a unit.
char* escreverhtml(char* p, QStringView t);
// n bytes of UTF-8 copied with the same escapes: at most 6 bytes for each byte.
char* copiarhtml(char* p, const char* s, qsizetype n);

// Whether the n bytes at s are well-formed UTF-8 that converts to UTF-16 and back unchanged, with caracteres set
// to the characters they hold. Overlong forms, surrogates, code points past U+10FFFF, cut sequences and the
// noncharacters U+FFFE and U+FFFF (which the database engine's own conversion to UTF-16 turns into U+FFFD) are
// not; a text with any of them has to take the engine's conversion.
bool valido(const char* s, qsizetype n, qsizetype& caracteres);

// How many of the n bytes hold the first quantos characters.
qsizetype prefixo(const char* s, qsizetype n, qsizetype quantos);

} // namespace utf8
