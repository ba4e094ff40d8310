// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell.h"

#include <QDesktopServices>

namespace {
shell::Abridor abridor;
}

namespace shell {

bool abrir(const QUrl& endereco)
{
    if (abridor)
        return abridor(endereco);
    return QDesktopServices::openUrl(endereco);
}

void substituir(Abridor a)
{
    abridor = std::move(a);
}

} // namespace shell

bool abrirarquivo(const QString& caminho, QWidget*)
{
    // The desktop has no owner-window notion for xdg-open; the window only matters on other platforms.
    return shell::abrir(QUrl::fromLocalFile(caminho));
}
