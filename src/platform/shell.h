#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// The desktop's "open with the default application" service. Nothing is reported: the shell's answer is not
// examined.
namespace shell {

void abrir(const QUrl& endereco);

// Tests record what would be opened through this; an empty function brings the desktop back.
void substituir(std::function<void(const QUrl&)> abridor);

} // namespace shell

// Opens a document with its default application, owned by a window.
void abrirarquivo(const QString& caminho, QWidget* dono);
