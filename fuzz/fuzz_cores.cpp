// SPDX-License-Identifier: GPL-3.0-or-later
// The colour, palette index and font size readers take whatever the settings file holds: they never crash, and
// every value they accept is in range and reads back the same from the forms the program writes.
#include "preferences/cores.h"
#include "verificar.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QString t = QString::fromUtf8(reinterpret_cast<const char*>(dados), qsizetype(tamanho));

    if (const auto cor = cores::lercor(t)) {
        VERIFICAR(*cor >= 0 && *cor <= 0xFFFFFF);
        VERIFICAR(cores::lercor(QString::number(*cor)) == cor);
        VERIFICAR(cores::lercor(QStringLiteral("&H") + QString::number(*cor, 16).toUpper()) == cor);
        VERIFICAR(cores::lercor(QStringLiteral(" ") + t + QStringLiteral(" ")) == cor);
        VERIFICAR(cores::lercor(t, cores::padraocorfundo) == *cor);
    } else {
        VERIFICAR(cores::lercor(t, cores::padraocorfundo) == 0xFFFFFF);
    }

    if (const auto indice = cores::lerindice(t))
        VERIFICAR(*indice >= 0 && *indice < cores::quantidade);

    if (const auto tamanhofonte = cores::lertamanho(t))
        VERIFICAR(std::isfinite(*tamanhofonte) && *tamanhofonte > 0 && *tamanhofonte <= cores::tamanhomaximo);
    const double comum = cores::lertamanho(t, cores::padraotamanho);
    VERIFICAR(std::isfinite(comum) && comum > 0 && comum <= cores::tamanhomaximo);
    return 0;
}
