// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/comandospreferencias.h"

#include "platform/formularios.h"
#include "preferences/frmpreferencias.h"

namespace comandospreferencias {

void mostrar()
{
    formularios::mostrar(QStringLiteral("frmpreferencias"), [] { return new frmpreferencias; });
}

} // namespace comandospreferencias
