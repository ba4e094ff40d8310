// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QPrinter;

// The default printer. Tests hand out a QPrinter that writes a PDF file instead, and can watch every line handed
// to it, blank lines and spaces included, which the printed page no longer shows.
namespace impressora {

// One printed line: the font size, the text at the left margin and the text at the value column (empty when the
// line has none). A blank line is a line with neither.
struct linha {
    int pontos = 0;
    QString margem;
    QString coluna;
};

// The default printer, or nullptr when the system has none.
std::unique_ptr<QPrinter> padrao();

void substituir(std::function<std::unique_ptr<QPrinter>()> fabrica);

// Hands every line given to anotar to the observer as well; nullptr stops it.
void observar(std::function<void(const linha&)> observador);

// The printing code calls this for each line as it draws it.
void anotar(const linha& l);

} // namespace impressora
