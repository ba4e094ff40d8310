// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/listras.h"

#include <QAbstractItemView>
#include <QPaintEvent>
#include <QPainter>

listras::listras(QAbstractItemView* lista) : QObject(lista), m_lista(lista)
{
    setObjectName(QStringLiteral("listras"));
    // Painted on the viewport after its plain fill and before the rows.
    lista->viewport()->installEventFilter(this);
}

listras* listras::de(QAbstractItemView* lista)
{
    if (auto* l = lista->findChild<listras*>(QString(), Qt::FindDirectChildrenOnly))
        return l;
    return new listras(lista);
}

void listras::definir(const QPixmap& ladrilho)
{
    m_ladrilho = ladrilho;
    m_lista->viewport()->update();
}

bool listras::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::Paint && objeto == m_lista->viewport() && !m_ladrilho.isNull())
        pintar(static_cast<QPaintEvent*>(evento)->rect());
    return QObject::eventFilter(objeto, evento);
}

void listras::pintar(const QRect& area)
{
    const QAbstractItemModel* modelo = m_lista->model();
    // With no rows, the tiling starts at the viewport's top.
    int origem = 0;
    if (modelo && modelo->rowCount(m_lista->rootIndex()) > 0)
        origem = m_lista->visualRect(modelo->index(0, 0, m_lista->rootIndex())).top();
    const int largura = m_ladrilho.width();
    const int altura = m_ladrilho.height();
    // The second remainder keeps the offset from being negative: with altura 40, area top 0 and
    // the first row at 10, -10 becomes 30.
    const QPoint deslocamento(((area.left() % largura) + largura) % largura,
                              (((area.top() - origem) % altura) + altura) % altura);
    QPainter p(m_lista->viewport());
    p.drawTiledPixmap(area, m_ladrilho, deslocamento);
}
