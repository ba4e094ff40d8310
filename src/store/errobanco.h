// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlError>
#include <QString>

namespace errobanco {

// What the engine said of a failed statement, for the messages and falhabanco: its own text where it gave one.
inline QString descricao(const QSqlError& erro)
{
    const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    return texto.isEmpty() ? QStringLiteral("unknown database error") : texto;
}

} // namespace errobanco
