#pragma once

#include <QString>
#include <functional>

class QWidget;

// The save-file dialog.
namespace dialogoarquivo {

// Asks for a file to save; the filter is "description|pattern". An empty text when the user cancels.
QString salvar(QWidget* dono, const QString& titulo, const QString& filtro, const QString& nomeinicial);

// Tests give the next file name through this (title and filter are passed for checking).
using Escolhedor = std::function<QString(const QString& titulo, const QString& filtro, const QString& nomeinicial)>;
void substituir(Escolhedor escolhedor);

} // namespace dialogoarquivo
