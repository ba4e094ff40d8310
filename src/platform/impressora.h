#pragma once

#include <functional>
#include <memory>

class QPrinter;

// The default printer. Tests hand out a QPrinter that writes a PDF file instead.
namespace impressora {

// The default printer, or nullptr when the system has none.
std::unique_ptr<QPrinter> padrao();

void substituir(std::function<std::unique_ptr<QPrinter>()> fabrica);

} // namespace impressora
