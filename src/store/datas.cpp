// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/datas.h"

#include <algorithm>
#include <cstring>

namespace {

// Lists format a date per row and per report line, so the texts are written digit by digit into the caller's
// text rather than through arg() and a new text per cell.
void digitos(char16_t*& p, int n, int largura)
{
    for (int i = largura - 1; i >= 0; --i) {
        p[i] = char16_t(u'0' + n % 10);
        n /= 10;
    }
    p += largura;
}

void montar(int primeiro, int largura1, int meio, int ultimo, int largura3, QString& t)
{
    if (primeiro < 0 || ultimo < 0 || primeiro > 9999 || ultimo > 9999) { // years no one types; keep them exact
        t = QStringLiteral("%1/%2/%3")
                .arg(primeiro, largura1, 10, QLatin1Char('0'))
                .arg(meio, 2, 10, QLatin1Char('0'))
                .arg(ultimo, largura3, 10, QLatin1Char('0'));
        return;
    }
    t.resize(largura1 + 2 + 2 + largura3);
    char16_t* p = reinterpret_cast<char16_t*>(t.data());
    digitos(p, primeiro, largura1);
    *p++ = u'/';
    digitos(p, meio, 2);
    *p++ = u'/';
    digitos(p, ultimo, largura3);
}

// Parses a run of ASCII digits of length min..max starting at i; returns -1 when there is none.
int numero(const QString& t, qsizetype& i, int min, int max)
{
    int valor = 0;
    int lidos = 0;
    while (i < t.size() && lidos < max && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
        valor = valor * 10 + (t[i].unicode() - '0');
        ++i;
        ++lidos;
    }
    return lidos >= min ? valor : -1;
}

bool barra(const QString& t, qsizetype& i)
{
    if (i < t.size() && t[i] == QLatin1Char('/')) {
        ++i;
        return true;
    }
    return false;
}

} // namespace

namespace datas {

void partes(qint64 diajuliano, int& ano, int& mes, int& dia)
{
    // Days counted from 1 March of year 0 (astronomical numbering), in 400-year eras of 146097 days, so that
    // the leap day falls at the end of each counted year.
    const qint64 z = diajuliano - 1721120;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doera = z - era * 146097;
    const qint64 anodaera = (doera - doera / 1460 + doera / 36524 - doera / 146096) / 365;
    const qint64 doano = doera - (365 * anodaera + anodaera / 4 - anodaera / 100);
    const qint64 mesdesdemarco = (5 * doano + 2) / 153;
    dia = int(doano - (153 * mesdesdemarco + 2) / 5 + 1);
    mes = int(mesdesdemarco < 10 ? mesdesdemarco + 3 : mesdesdemarco - 9);
    qint64 a = anodaera + era * 400 + (mes <= 2 ? 1 : 0);
    // QDate has no year 0: the year before 1 is -1.
    if (a <= 0)
        --a;
    ano = int(a);
}

void escreverexibicao(int ano, int mes, int dia, char* destino)
{
    destino[0] = char('0' + dia / 10);
    destino[1] = char('0' + dia % 10);
    destino[2] = '/';
    destino[3] = char('0' + mes / 10);
    destino[4] = char('0' + mes % 10);
    destino[5] = '/';
    destino[6] = char('0' + ano / 1000);
    destino[7] = char('0' + ano / 100 % 10);
    destino[8] = char('0' + ano / 10 % 10);
    destino[9] = char('0' + ano % 10);
}

void escreverexibicao(const QDate& dia, QString& destino)
{
    if (!dia.isValid()) {
        destino.clear();
        return;
    }
    int a, m, d;
    partes(dia.toJulianDay(), a, m, d);
    if (a < 0 || a > 9999) {
        montar(d, 2, m, a, 4, destino);
        return;
    }
    char texto[10];
    escreverexibicao(a, m, d, texto);
    destino = QLatin1StringView(texto, 10);
}

QString textoexibicao(const QDate& dia)
{
    QString t;
    escreverexibicao(dia, t);
    return t;
}

QString textoarmazenado(const QDate& dia)
{
    QString t;
    if (dia.isValid()) {
        int a, m, d;
        dia.getDate(&a, &m, &d);
        montar(a, 4, m, d, 2, t);
    }
    return t;
}

QDate lerexibicao(const QString& texto)
{
    const QString t = texto.trimmed();
    qsizetype i = 0;
    const int d = numero(t, i, 1, 2);
    if (d < 0 || !barra(t, i))
        return QDate();
    const int m = numero(t, i, 1, 2);
    if (m < 0 || !barra(t, i))
        return QDate();
    const int a = numero(t, i, 4, 4);
    if (a < 1 || i != t.size())
        return QDate();
    return QDate(a, m, d); // invalid for impossible days; never rolled over
}

QDate lerarmazenado(const QString& texto)
{
    if (texto.size() != 10 || texto[4] != QLatin1Char('/') || texto[7] != QLatin1Char('/'))
        return QDate();
    qsizetype i = 0;
    const int a = numero(texto, i, 4, 4);
    ++i;
    const int m = numero(texto, i, 2, 2);
    ++i;
    const int d = numero(texto, i, 2, 2);
    if (a < 1 || m < 0 || d < 0)
        return QDate();
    return QDate(a, m, d);
}

QDate lerarmazenado(const char* texto, qsizetype tamanho)
{
    // Every character of the form is ASCII, so a text of ten characters that fits it is ten bytes.
    if (tamanho != 10 || texto[4] != '/' || texto[7] != '/')
        return QDate();
    int partes[3] = {0, 0, 0};
    const int inicio[3] = {0, 5, 8};
    const int digitos[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int i = inicio[k]; i < inicio[k] + digitos[k]; ++i) {
            if (texto[i] < '0' || texto[i] > '9')
                return QDate();
            partes[k] = partes[k] * 10 + (texto[i] - '0');
        }
    if (partes[0] < 1)
        return QDate();
    return QDate(partes[0], partes[1], partes[2]);
}

char* escrevercontagem(qint64 dias, char* fim)
{
    char* p = fim - 5;
    std::memcpy(p, " Days", 5);
    quint64 n = dias < 0 ? quint64(0) - quint64(dias) : quint64(dias);
    do {
        *--p = char('0' + n % 10);
        n /= 10;
    } while (n);
    if (dias < 0)
        *--p = '-';
    return p;
}

void escrevercontagem(qint64 dias, QString& destino)
{
    char texto[tamanhocontagem];
    char* const fim = texto + tamanhocontagem;
    const char* inicio = escrevercontagem(dias, fim);
    destino = QLatin1StringView(inicio, fim - inicio);
}

QString contagemdias(qint64 dias)
{
    QString t;
    escrevercontagem(dias, t);
    return t;
}

} // namespace datas
