/*
 * Gathers a row's cells and their lengths into arrays the caller supplies, each with room for
 * colunas() entries.
 */
#include "reports/fontelista.h"

void fontelista::lerlinha(int linha, QString* destino) const
{
    const int c = colunas();
    for (int j = 0; j < c; ++j)
        destino[j] = j == 0 ? texto(linha) : subitem(linha, j);
}

void fontelista::comprimentos(int linha, QString* rascunho, qsizetype* destino) const
{
    lerlinha(linha, rascunho);
    const int c = colunas();
    for (int j = 0; j < c; ++j)
        destino[j] = caracteres(rascunho[j]);
}

// A valid surrogate pair counts as one character and a lone surrogate as one too: "a", a pair and
// "b" make 4 units with 1 pair, so 3 is returned.
qsizetype fontelista::caracteres(QStringView s)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    // Most texts hold no surrogate at all; this count is one simple pass the compiler can vectorise.
    qsizetype altos = 0;
    for (qsizetype i = 0; i < n; ++i)
        altos += (p[i] & 0xFC00) == 0xD800;
    if (altos == 0)
        return n;
    qsizetype pares = 0;
    for (qsizetype i = 0; i + 1 < n; ++i)
        if (QChar::isHighSurrogate(p[i]) && QChar::isLowSurrogate(p[i + 1])) {
            ++pares;
            ++i;
        }
    return n - pares;
}
