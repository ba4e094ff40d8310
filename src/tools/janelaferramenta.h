// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QPushButton;
class QWidget;

// What the tool windows share: a fixed client size given in twips, a caption, an icon from the tools' pictures,
// no minimise or maximise button, and a place in the middle of the screen.
namespace janelaferramenta {

enum class Borda { Simples, Dialogo };

void preparar(QWidget* janela, const QString& nome, const QString& legenda, int larguratwips, int alturatwips,
              const QString& icone, Borda borda);

// A control's object name, position and size from the design (twips).
void posicionar(QWidget* controle, const QString& nome, int x, int y, int largura, int altura);

// The name a screen reader announces for a control, given also to the inner widget that takes its focus (the
// grid of a month calendar), which is what the reader lands on.
void nomear(QWidget* controle, const QString& nome);

// Shrinks a button's font until its caption fits its width: the designed face is often replaced by a wider one.
void caberlegenda(QPushButton* botao);

} // namespace janelaferramenta
