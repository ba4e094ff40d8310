// SPDX-License-Identifier: GPL-3.0-or-later
// The date readers take whatever a date box or a store row may hold: they must never crash, and every date they
// accept must write back to a text that reads as the same date.
#include "store/datas.h"
#include "verificar.h"

#include <cstdint>
#include <cstring>

namespace {

void conferir(const QString& t)
{
    const QDate exibida = datas::lerexibicao(t);
    if (exibida.isValid()) {
        const QString escrita = datas::textoexibicao(exibida);
        VERIFICAR(escrita.size() == 10);
        VERIFICAR(datas::lerexibicao(escrita) == exibida);
        VERIFICAR(datas::lerarmazenado(datas::textoarmazenado(exibida)) == exibida);
        VERIFICAR(datas::lerexibicao(QStringLiteral("  ") + t + QStringLiteral(" ")) == exibida);
    } else {
        VERIFICAR(exibida.isNull() || !exibida.isValid());
    }

    const QDate armazenada = datas::lerarmazenado(t);
    if (armazenada.isValid()) {
        // The stored form is exact: only the text the program itself writes reads as a date.
        VERIFICAR(datas::textoarmazenado(armazenada) == t);
        VERIFICAR(datas::lerexibicao(datas::textoexibicao(armazenada)) == armazenada);
        // Its character order is the date order.
        const QDate seguinte = armazenada.addDays(1);
        if (seguinte.isValid() && seguinte.year() <= 9999)
            VERIFICAR(datas::textoarmazenado(armazenada) < datas::textoarmazenado(seguinte));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const auto* bytes = reinterpret_cast<const char*>(dados);
    conferir(QString::fromUtf8(bytes, qsizetype(tamanho)));
    conferir(QString::fromLatin1(bytes, qsizetype(tamanho)));
    // UTF-16 as it comes, lone surrogates and all.
    conferir(QString(reinterpret_cast<const QChar*>(dados), qsizetype(tamanho / 2)));

    if (tamanho >= 8) {
        qint64 n = 0;
        std::memcpy(&n, dados, sizeof n);
        const QString contagem = datas::contagemdias(n);
        VERIFICAR(contagem == QString::number(n) + QStringLiteral(" Days"));
    }
    return 0;
}
