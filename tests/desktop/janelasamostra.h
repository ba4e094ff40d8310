// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class ambienteteste;

// Every window of the program other than the main one, opened the way its command opens it, over a few sample
// reminders around the fixture's pinned today (2026-03-15).
namespace janelasamostra {

// The sample reminders the pictures show.
void preencher(ambienteteste& amb);

// The states the tests look at: "editor-adicao", "editor-edicao", "preferencias", "pordata", "calculadora",
// "calendario", "sobre".
QStringList casos();

// Opens the main window, then the window of one state, shown and exposed, with that state reached through its
// controls; nullptr and the reason in motivo when it could not be reached.
QWidget* abrir(const QString& caso, QString& motivo);

} // namespace janelasamostra
