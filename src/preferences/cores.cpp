// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/cores.h"

namespace {

constexpr qint64 maiorcor = 0xFFFFFF;

int valordigito(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (u >= u'a' && u <= u'f')
        v = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        v = u - u'A' + 10;
    // A hex letter in a decimal text is refused here: "A" gives 10, which is not below base 10.
    return v < base ? v : -1;
}

// Plain digits in a base, without sign; nothing when empty, when another character appears, or above limite.
std::optional<qint64> lerdigitos(QStringView t, int base, qint64 limite)
{
    if (t.isEmpty())
        return std::nullopt;
    qint64 v = 0;
    for (QChar c : t) {
        const int d = valordigito(c, base);
        if (d < 0)
            return std::nullopt;
        v = v * base + d;
        // Checked after each digit, so v is at most limite before the next multiplication and a
        // long text cannot overflow.
        if (v > limite)
            return std::nullopt;
    }
    return v;
}

} // namespace

namespace cores {

QString secao()
{
    return QStringLiteral(u"Configurações");
}

std::optional<qint32> lercor(const QString& texto)
{
    QStringView t = QStringView(texto).trimmed();
    std::optional<qint64> v;
    if (t.startsWith(u"&H", Qt::CaseInsensitive)) {
        t = t.mid(2);
        // "&H" and "&H&" both end up empty here, which lerdigitos refuses.
        if (t.endsWith(u'&'))
            t.chop(1);
        v = lerdigitos(t, 16, maiorcor);
    } else {
        v = lerdigitos(t, 10, maiorcor);
    }
    if (!v)
        return std::nullopt;
    return qint32(*v);
}

qint32 lercor(const QString& texto, const char* padrao)
{
    if (const auto v = lercor(texto))
        return *v;
    return lercor(QLatin1String(padrao)).value_or(0);
}

std::optional<int> lerindice(const QString& texto)
{
    const auto v = lerdigitos(QStringView(texto).trimmed(), 10, quantidade - 1);
    if (!v)
        return std::nullopt;
    return int(*v);
}

std::optional<double> lertamanho(const QString& texto)
{
    const QStringView t = QStringView(texto).trimmed();
    // Digits with at most one "." between or after them; no sign, exponent or other notation.
    bool ponto = false;
    bool digito = false;
    for (QChar c : t) {
        if (c == u'.' && !ponto)
            ponto = true;
        else if (valordigito(c, 10) >= 0)
            digito = true;
        else
            return std::nullopt;
    }
    if (!digito)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Zero passes the character check, so "0" and "0.0" are refused here, as is "1000.5".
    if (!ok || !(v > 0) || v > tamanhomaximo)
        return std::nullopt;
    return v;
}

double lertamanho(const QString& texto, const char* padrao)
{
    if (const auto v = lertamanho(texto))
        return *v;
    return lertamanho(QLatin1String(padrao)).value_or(11);
}

} // namespace cores
