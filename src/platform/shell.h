// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// The desktop's "open with the default application" service.
namespace shell {

// Whether the desktop took the request: false when no application could be started for it.
bool abrir(const QUrl& endereco);

// Tests answer every request through this; an empty function brings the desktop back.
using Abridor = std::function<bool(const QUrl&)>;
void substituir(Abridor abridor);

} // namespace shell

// Opens a document with its default application, owned by a window; false when the desktop could not open it.
bool abrirarquivo(const QString& caminho, QWidget* dono);
