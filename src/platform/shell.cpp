#include "platform/shell.h"

#include <QDesktopServices>

namespace {
std::function<void(const QUrl&)> abridor;
}

namespace shell {

void abrir(const QUrl& endereco)
{
    if (abridor) {
        abridor(endereco);
        return;
    }
    QDesktopServices::openUrl(endereco);
}

void substituir(std::function<void(const QUrl&)> a)
{
    abridor = std::move(a);
}

} // namespace shell

void abrirarquivo(const QString& caminho, QWidget*)
{
    // The desktop has no owner-window notion for xdg-open; the window only matters on other platforms.
    shell::abrir(QUrl::fromLocalFile(caminho));
}
