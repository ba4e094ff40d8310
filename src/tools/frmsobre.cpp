// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/frmsobre.h"

#include "platform/formularios.h"
#include "platform/fundo.h"
#include "platform/site.h"
#include "tools/comandosferramentas.h"
#include "tools/janelaferramenta.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

using formularios::px;
using janelaferramenta::posicionar;

namespace {

// The caller chooses only the horizontal alignment; the text is kept at the top of its box here.
QLabel* rotulo(QWidget* janela, const char* nome, const QString& texto, int x, int y, int largura, int altura,
               Qt::Alignment alinhamento, bool negrito)
{
    auto* l = new QLabel(texto, janela);
    posicionar(l, QLatin1String(nome), x, y, largura, altura);
    l->setAlignment(alinhamento | Qt::AlignTop);
    l->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 9.75, negrito));
    return l;
}

} // namespace

frmsobre::frmsobre(QWidget* parent) : QWidget(parent)
{
    janelaferramenta::preparar(this, QStringLiteral("frmsobre"), QStringLiteral("About of software"), 5115, 4470,
                               QStringLiteral("sobre"), janelaferramenta::Borda::Dialogo);

    auto* faixa = new QWidget(this);
    posicionar(faixa, QStringLiteral("Picture1"), 0, 0, 5175, 1575);
    // A plain child widget does not paint its palette's background unless this is set, so the
    // white below would not show.
    faixa->setAutoFillBackground(true);
    QPalette branco = faixa->palette();
    branco.setColor(QPalette::Window, Qt::white);
    faixa->setPalette(branco);

    auto* imagem = new QLabel(faixa);
    // Measured from the banner's corner, not the window's, because the banner is the parent.
    posicionar(imagem, QStringLiteral("Image1"), 600, 120, 3900, 1320);
    imagem->setPixmap(QPixmap(QStringLiteral(":/ferramentas/faixa.png")));

    const Qt::Alignment centro = Qt::AlignHCenter;
    const Qt::Alignment esquerda = Qt::AlignLeft;
    rotulo(this, "Label1", QStringLiteral("System of Quopla"), 240, 1560, 4695, 375, centro, true);
    rotulo(this, "Label6", QStringLiteral("Version 1.0"), 240, 1800, 4695, 375, centro, true);
    rotulo(this, "Label2", QStringLiteral("Created by:"), 240, 2160, 4695, 255, esquerda, false);
    rotulo(this, "Label3", QStringLiteral("The Quopla development team"), 240, 2520, 4695, 375, esquerda, true);
    rotulo(this, "Label4", QStringLiteral("All rights reserved to the Quopla team"), 240, 3000, 4695, 255, centro,
           false);

    m_link = rotulo(this, "Label5", site::endereco(), 975, 3480, 3225, 240, centro, true);
    // A copy of the font that rotulo() set, so underlining keeps its size and weight.
    QFont sublinhado = m_link->font();
    sublinhado.setUnderline(true);
    m_link->setFont(sublinhado);
    QPalette azul = m_link->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_link->setPalette(azul);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setAccessibleName(m_link->text());
    // Sized to its text, so only the address itself is the link; kept centred where the design put it.
    const int centrox = px(975) + px(3225) / 2;
    // Measured after the font is final, since the hint depends on it. A text 100 pixels wide
    // starts 50 pixels left of centrox, and the height grows beyond px(240) when the font needs
    // more.
    const int largura = m_link->sizeHint().width();
    m_link->setGeometry(centrox - largura / 2, px(3480), largura, std::max(px(240), m_link->sizeHint().height()));
    m_link->setFocusPolicy(Qt::StrongFocus); // reachable with Tab; Return or Space opens it
    // m_link is already set at this point, which eventFilter() relies on to recognise the label.
    m_link->installEventFilter(this);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    posicionar(m_ok, QStringLiteral("cmdok"), 2040, 3960, 1215, 375);
    m_ok->setAccessibleName(m_ok->text());
    m_ok->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 8.25));
    connect(m_ok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    // Return closes the window, as in a dialog: OK takes the first focus and is the default button; the link
    // comes after it in the Tab order.
    m_ok->setAutoDefault(true);
    m_ok->setDefault(true);
    setTabOrder(m_ok, m_link);
    m_ok->setFocus(Qt::OtherFocusReason);

    Form_Load();
}

bool frmsobre::eventFilter(QObject* objeto, QEvent* evento)
{
    // A click is a left press and release over the link, as for a button.
    if (objeto == m_link && evento->type() == QEvent::MouseButtonRelease) {
        const auto* e = static_cast<QMouseEvent*>(evento);
        // The release goes to the widget that took the press even when the pointer has moved away,
        // so the position is checked: dragging off the link before letting go cancels the click.
        if (e->button() == Qt::LeftButton && m_link->rect().contains(e->position().toPoint()))
            Label5_Click();
    } else if (objeto == m_link && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space) {
            Label5_Click();
            // Stops the key here. Passed on, a Return the label does not use would reach
            // keyPressEvent() of the window, which would press OK and close it.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmsobre::keyPressEvent(QKeyEvent* evento)
{
    // Return that no control took (the focus on no control at all) presses the default button.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // Goes through the button's clicked signal, so the keyboard closes the window by the same
        // path as the mouse.
        m_ok->click();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void frmsobre::Form_Load()
{
    fundo::aplicar(this);
}

void frmsobre::cmdok_Click()
{
    close();
}

void frmsobre::Label5_Click()
{
    comandosferramentas::visitarsite();
}
