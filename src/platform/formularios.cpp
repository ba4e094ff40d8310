// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/formularios.h"

#include <QPointer>
#include <QWidget>

namespace {

QList<QPointer<QWidget>>& lista()
{
    static QList<QPointer<QWidget>> janelas;
    return janelas;
}

void limpar()
{
    lista().removeIf([](const QPointer<QWidget>& j) { return j.isNull(); });
}

} // namespace

namespace formularios {

void registrar(QWidget* janela)
{
    limpar();
    if (!lista().contains(janela)) {
        janela->setAttribute(Qt::WA_DeleteOnClose);
        lista().append(janela);
    }
}

QList<QWidget*> carregados()
{
    limpar();
    QList<QWidget*> r;
    for (const QPointer<QWidget>& j : lista())
        r.append(j.data());
    return r;
}

QWidget* achar(const QString& nome)
{
    for (QWidget* j : carregados())
        if (j->objectName() == nome)
            return j;
    return nullptr;
}

QWidget* mostrar(const QString& nome, const std::function<QWidget*()>& criar)
{
    QWidget* janela = achar(nome);
    if (!janela) {
        // criar has to give the window the object name nome, or the next call would not find it
        // and would load a second one.
        janela = criar();
        registrar(janela);
    }
    janela->show();
    janela->raise();
    janela->activateWindow();
    return janela;
}

bool descarregar(QWidget* janela)
{
    if (!janela->close())
        return false;
    // A window closed with WA_DeleteOnClose is deleted later, from the event loop, so its pointer
    // is not null yet and limpar would still count it as loaded.
    lista().removeIf([janela](const QPointer<QWidget>& j) { return j.data() == janela; });
    return true;
}

} // namespace formularios
