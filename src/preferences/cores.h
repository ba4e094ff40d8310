// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <optional>

// The list's appearance as the settings store keeps it: the section and keys, the twelve-colour palette of the
// preferences window, and the readers of the stored texts. Colours are whole numbers in 0xBBGGRR order (blue
// in the high byte, red in the low byte). Nothing here touches widgets, so any text can be fed to it.
namespace cores {

QString secao();

inline constexpr const char* tamanhofonte = "TamanhoFonte";
inline constexpr const char* fontenome = "Fontenome";
inline constexpr const char* corfonte = "Corfonte";
inline constexpr const char* corfundo1 = "CorFundo1";
inline constexpr const char* corfundo2 = "CorFundo2";
inline constexpr const char* corescolhida = "Corescolhida";
inline constexpr const char* corescolhida2 = "Corescolhida2";
inline constexpr const char* corescolhidafonte = "Corescolhidafonte";

// Defaults of the keys, as every reader uses them.
inline constexpr const char* padraotamanho = "11";
inline constexpr const char* padraofonte = "Arial";
inline constexpr const char* padraocorfonte = "0";
inline constexpr const char* padraocorfundo = "&HFFFFFF";
inline constexpr const char* padraoescolhidafonte = "9";
inline constexpr const char* padraoescolhidafundo = "0";

inline constexpr int quantidade = 12;
inline constexpr std::array<qint32, quantidade> paleta = {0xFFFFFF, 0xC0FFFF, 0xC0E0FF, 0xFFC0C0, 0xC0C0FF, 0xE0E0E0,
                                                          0xC0FFC0, 0xFF8080, 0xFFFFC0, 0x000000, 0x0080FF, 0x800000};

// A colour text: decimal digits, or hexadecimal digits after "&H" (either letter case) with an optional
// closing "&"; blanks around it are allowed. Anything else, or a value beyond 24 bits, gives nothing.
std::optional<qint32> lercor(const QString& texto);
// The same, falling back to the colour of the default text (which always reads).
qint32 lercor(const QString& texto, const char* padrao);

// A palette index text: plain decimal digits naming 0 to 11, blanks around them allowed, as for colour texts;
// anything else gives nothing.
std::optional<int> lerindice(const QString& texto);

// A font size text in points: a decimal number (with "." as the separator) above 0 and at most maximo.
inline constexpr double tamanhomaximo = 1000;
std::optional<double> lertamanho(const QString& texto);
double lertamanho(const QString& texto, const char* padrao);

// A colour as 0xRRGGBB, the order screens and Qt use.
constexpr quint32 rgb(qint32 cor)
{
    const auto c = quint32(cor);
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

} // namespace cores
