// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/site.h"

#include <QUrl>

namespace site {

QString endereco()
{
    return QString::fromLatin1(enderecosite);
}

QString host()
{
    return QUrl(endereco()).host();
}

QString dominio()
{
    return host().section(QLatin1Char('.'), 1);
}

} // namespace site
