// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The window background picture: a picture file drawn at its own size at the top left of a window's client area,
// behind its controls, and never stretched or tiled.
namespace fundo {

// The program's background picture: fundo.gif in the program's folder.
QString arquivo();

// Installs the picture file on janela, the widget whose area holds the controls (for a QMainWindow, its central
// widget). A missing or unreadable file changes nothing and returns false. Installing again replaces the earlier
// picture; the picture lives as long as the window.
bool aplicar(QWidget* janela, const QString& arquivo = fundo::arquivo());

} // namespace fundo
