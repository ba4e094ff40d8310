// SPDX-License-Identifier: GPL-3.0-or-later
// Filling a list from a store result. Kept apart from modelolista.cpp so that the list and the exporter over it
// build without the database.
#include "lista/modelolista.h"
#include "store/busca.h"
#include "store/conjuntoregistros.h"

void modelolista::acrescentar(const conjuntoregistros& r, int chave, int data, int titulo)
{
    // The file's own UTF-8 goes straight into the list; a text the engine would have to mend (or a number, a
    // blob, a null) is read as the engine converts it.
    const char* bytesdata = nullptr;
    const char* bytestitulo = nullptr;
    qsizetype tamanhodata = 0;
    qsizetype tamanhotitulo = 0;
    if (r.textobruto(data, bytesdata, tamanhodata) && r.textobruto(titulo, bytestitulo, tamanhotitulo) &&
        acrescentarutf8(r.inteiro(chave), bytesdata, tamanhodata, bytestitulo, tamanhotitulo))
        return;
    acrescentar(r.inteiro(chave), r.valor(data).toString(), r.valor(titulo).toString());
}

void modelolista::acrescentar(const busca::parte& p)
{
    for (qsizetype i = 0; i < p.linhas(); ++i) {
        const QByteArrayView data = p.data(i);
        const QByteArrayView titulo = p.titulo(i);
        if (!acrescentarutf8(p.chaves[i], data.data(), data.size(), titulo.data(), titulo.size()))
            acrescentar(p.chaves[i], QString::fromUtf8(data), QString::fromUtf8(titulo));
    }
}
