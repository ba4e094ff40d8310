// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fundo.h"

#include "platform/pastas.h"

#include <QEvent>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

const QString nomepintor = QStringLiteral("qp_fundo");

// Paints the picture as the window's paint event arrives, before the window's own painting and its children,
// so the controls stay on top and transparent labels show it through.
class pintorfundo : public QObject {
public:
    pintorfundo(QWidget* janela, const QPixmap& figura) : QObject(janela), m_figura(figura)
    {
        setObjectName(nomepintor);
    }

    void trocar(const QPixmap& figura) { m_figura = figura; }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && objeto == parent()) {
            QPainter p(static_cast<QWidget*>(objeto));
            p.drawPixmap(0, 0, m_figura);
        }
        return false;
    }

private:
    QPixmap m_figura;
};

} // namespace

namespace fundo {

QString arquivo()
{
    return pastas::programa() + QStringLiteral("/fundo.gif");
}

bool aplicar(QWidget* janela, const QString& arquivo)
{
    if (!janela)
        return false;
    QImageReader leitor(arquivo);
    leitor.setDecideFormatFromContent(true);
    const QImage imagem = leitor.read();
    if (imagem.isNull())
        return false;
    QPixmap figura = QPixmap::fromImage(imagem);
    figura.setDevicePixelRatio(1.0); // "its own size" is one picture pixel to one window pixel

    auto* existente = dynamic_cast<pintorfundo*>(janela->findChild<QObject*>(nomepintor, Qt::FindDirectChildrenOnly));
    if (existente) {
        existente->trocar(figura);
    } else {
        auto* pintor = new pintorfundo(janela, figura);
        janela->installEventFilter(pintor);
    }
    janela->update();
    return true;
}

} // namespace fundo
