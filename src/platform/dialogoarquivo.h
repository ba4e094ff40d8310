// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

// The save-file dialog.
namespace dialogoarquivo {

// Asks for a file to save, starting in pasta with nomeinicial; the filter is "description|pattern". A name
// chosen without an extension gets the filter's. An empty text when the user cancels.
QString salvar(QWidget* dono, const QString& titulo, const QString& filtro, const QString& nomeinicial,
               const QString& pasta);

// The extension of a filter's pattern ("txt" for "Files of text (*.txt)|*.txt"), empty when it names none.
QString extensao(const QString& filtro);
// The name with the filter's extension added when its file part has none; a folder's name is left alone.
QString comextensao(const QString& nome, const QString& filtro);

// Tests give the next file name through this (title, filter, initial name and folder are passed for checking).
using Escolhedor = std::function<QString(const QString& titulo, const QString& filtro, const QString& nomeinicial,
                                         const QString& pasta)>;
void substituir(Escolhedor escolhedor);

} // namespace dialogoarquivo
