// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mensagem.h"

#include <QMessageBox>

namespace {

mensagem::Respondedor respondedor;

QMessageBox::Icon iconeqt(mensagem::Icone icone)
{
    switch (icone) {
    case mensagem::Icone::Aviso:
        return QMessageBox::Warning;
    case mensagem::Icone::Informacao:
        return QMessageBox::Information;
    case mensagem::Icone::Critico:
        return QMessageBox::Critical;
    case mensagem::Icone::Pergunta:
        return QMessageBox::Question;
    }
    // Only a value outside the enum gets here; leaving out a default case lets the compiler warn
    // when a new icon has no branch.
    return QMessageBox::NoIcon;
}

mensagem::Resposta exibir(QWidget* dono, const mensagem::Caixa& caixa)
{
    if (respondedor)
        return respondedor(caixa);
    QMessageBox box(iconeqt(caixa.icone), caixa.titulo, caixa.texto,
                    caixa.simnao ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, dono);
    // Texts carry reminder titles and file names as typed; left to guess, the box would take "<b>" or "<script>"
    // in them for markup.
    box.setTextFormat(Qt::PlainText);
    if (caixa.simnao)
        box.setDefaultButton(caixa.simpadrao ? QMessageBox::Yes : QMessageBox::No);
    const int r = box.exec();
    // However an OK box is closed, the answer is Ok.
    if (!caixa.simnao)
        return mensagem::Resposta::Ok;
    // Esc and the window's close button come back as No, the box's only button with that role, so
    // dismissing a question declines it.
    return r == QMessageBox::Yes ? mensagem::Resposta::Sim : mensagem::Resposta::Nao;
}

} // namespace

namespace mensagem {

void mostrar(QWidget* dono, Icone icone, const QString& titulo, const QString& texto)
{
    exibir(dono, Caixa{icone, titulo, texto, false, false});
}

Resposta perguntar(QWidget* dono, const QString& titulo, const QString& texto)
{
    return exibir(dono, Caixa{Icone::Pergunta, titulo, texto, true, true});
}

void substituir(Respondedor r)
{
    respondedor = std::move(r);
}

} // namespace mensagem
