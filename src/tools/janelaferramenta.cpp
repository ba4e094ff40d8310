// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/janelaferramenta.h"

#include "platform/formularios.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

using formularios::px;

namespace janelaferramenta {

void preparar(QWidget* janela, const QString& nome, const QString& legenda, int larguratwips, int alturatwips,
              const QString& icone, Borda borda)
{
    janela->setObjectName(nome);
    janela->setWindowTitle(legenda);
    const Qt::WindowType tipo = borda == Borda::Dialogo ? Qt::Dialog : Qt::Window;
    // CustomizeWindowHint drops the default title bar buttons, leaving just the ones listed.
    // Changing flags hides a visible window, so this belongs before show().
    janela->setWindowFlags(tipo | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    janela->setWindowIcon(QIcon(QStringLiteral(":/ferramentas/") + icone + QStringLiteral(".png")));
    janela->setFixedSize(px(larguratwips), px(alturatwips));

    if (QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        // Uses the size fixed above, so it has to come after setFixedSize.
        janela->move(area.center() - QPoint(janela->width() / 2, janela->height() / 2));
    }
}

void posicionar(QWidget* controle, const QString& nome, int x, int y, int largura, int altura)
{
    controle->setObjectName(nome);
    controle->setGeometry(px(x), px(y), px(largura), px(altura));
}

void nomear(QWidget* controle, const QString& nome)
{
    controle->setAccessibleName(nome);
    if (QWidget* foco = controle->focusProxy())
        foco->setAccessibleName(nome);
}

void caberlegenda(QPushButton* botao)
{
    QFont f = botao->font();
    const int espaco = botao->width() - 12; // the frame and the style's margins
    // Goes down a quarter point at a time and gives up at 6 points, even if the caption is still
    // too wide.
    while (f.pointSizeF() > 6.0 && QFontMetrics(f).horizontalAdvance(botao->text()) > espaco)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    botao->setFont(f);
}

} // namespace janelaferramenta
