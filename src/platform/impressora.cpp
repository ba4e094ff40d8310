#include "platform/impressora.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {
std::function<std::unique_ptr<QPrinter>()> fabrica;
}

namespace impressora {

std::unique_ptr<QPrinter> padrao()
{
    if (fabrica)
        return fabrica();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void substituir(std::function<std::unique_ptr<QPrinter>()> f)
{
    fabrica = std::move(f);
}

} // namespace impressora
