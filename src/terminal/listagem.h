// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace listagem {

// quopla list [VIEW] [--json]: the rows of a view as the main list shows them, as the text report's table or
// as JSON.
int listar(const QStringList& argumentos);

// quopla search TEXT [--json]: every reminder holding the text, printed as listar prints.
int buscar(const QStringList& argumentos);

} // namespace listagem
