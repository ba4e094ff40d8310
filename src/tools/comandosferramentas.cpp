// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/comandosferramentas.h"

#include "platform/formularios.h"
#include "platform/shell.h"
#include "platform/site.h"
#include "tools/frmcalculardias.h"
#include "tools/frmcalendario.h"
#include "tools/frmpormes.h"
#include "tools/frmsobre.h"

#include <QUrl>

namespace comandosferramentas {

void calendario()
{
    formularios::mostrar(QStringLiteral("frmcalendario"), [] { return new frmcalendario; });
}

void calculadora()
{
    formularios::mostrar(QStringLiteral("frmcalculardias"), [] { return new frmcalculardias; });
}

void pordata()
{
    formularios::mostrar(QStringLiteral("frmpormes"), [] { return new frmpormes; });
}

void sobre()
{
    formularios::mostrar(QStringLiteral("frmsobre"), [] { return new frmsobre; });
}

void visitarsite()
{
    // Whether a browser took it is not examined: with none, nothing happens.
    shell::abrir(QUrl(site::endereco()));
}

} // namespace comandosferramentas
