// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// The program's loaded windows in load order. A window is loaded when it is created and unloaded when it
// closes (every window deletes itself on close).
namespace formularios {

void registrar(QWidget* janela);
QList<QWidget*> carregados();

// "Show": a window already open is brought forward as it is; otherwise criar() loads a new one, which is then
// registered and shown modeless. Returns the window.
QWidget* mostrar(const QString& nome, const std::function<QWidget*()>& criar);

// The loaded window with this object name, or nullptr.
QWidget* achar(const QString& nome);

// Unloads one window; false when it refused to close.
bool descarregar(QWidget* janela);

// Converts twips to pixels (15 twips to a pixel at 96 dots per inch).
constexpr int px(int twips)
{
    return (twips + 7) / 15;
}

} // namespace formularios

#include <QFont>

namespace formularios {

// A font by name and size in points, as the windows' designs give them ("MS Sans Serif" 9.75).
inline QFont fonte(const QString& nome, qreal pontos, bool negrito = false)
{
    QFont f(nome);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

} // namespace formularios
