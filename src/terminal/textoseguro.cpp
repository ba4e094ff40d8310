// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/textoseguro.h"

#include <algorithm>

namespace {

bool controle(QChar c)
{
    return c.category() == QChar::Other_Control && c != QLatin1Char('\t') && c != QLatin1Char('\r') &&
           c != QLatin1Char('\n');
}

} // namespace

namespace textoseguro {

QString semcontroles(QString t)
{
    // Most texts have none: they are given back without a copy.
    const auto primeiro = std::find_if(t.cbegin(), t.cend(), controle);
    if (primeiro == t.cend())
        return t;
    t.removeIf(controle);
    return t;
}

QString numalinha(QString t, bool* mudou)
{
    const auto quebra = [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    };
    const bool tem = std::any_of(t.cbegin(), t.cend(), quebra);
    if (mudou)
        *mudou = tem;
    if (!tem)
        return t;
    // CR LF is one break, so it becomes one space.
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : t)
        if (quebra(c))
            c = QLatin1Char(' ');
    return t;
}

QString titulo(const QString& t)
{
    return numalinha(semcontroles(t));
}

} // namespace textoseguro
