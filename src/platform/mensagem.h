// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Every message box of the program goes through here, so that tests answer them instead of a person.
namespace mensagem {

enum class Icone { Aviso, Informacao, Critico, Pergunta };
enum class Resposta { Ok, Sim, Nao };

struct Caixa {
    Icone icone;
    QString titulo;
    QString texto;
    bool simnao;    // Yes and No buttons, otherwise OK
    bool simpadrao; // Yes is the default button
};

// Shows a box with an OK button.
void mostrar(QWidget* dono, Icone icone, const QString& titulo, const QString& texto);
// Asks a question with Yes and No, Yes being the default.
Resposta perguntar(QWidget* dono, const QString& titulo, const QString& texto);

// Tests answer every box through this; an empty function brings the real boxes back.
using Respondedor = std::function<Resposta(const Caixa&)>;
void substituir(Respondedor respondedor);

} // namespace mensagem
