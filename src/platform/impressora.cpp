// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/impressora.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {
std::function<std::unique_ptr<QPrinter>()> fabrica;
std::function<void(const impressora::linha&)> observador;
} // namespace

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
    // An empty function brings the system's default printer back.
    fabrica = std::move(f);
}

void observar(std::function<void(const linha&)> o)
{
    observador = std::move(o);
}

void anotar(const linha& l)
{
    if (observador)
        observador(l);
}

} // namespace impressora
