#include "platform/listavisao.h"

#include <QHeaderView>
#include <QMouseEvent>

listavisao::listavisao(QWidget* parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true); // keeps layout O(1) in the number of rows
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

void listavisao::definirlarguras(const QList<int>& larguras)
{
    for (int i = 0; i < larguras.size(); ++i)
        setColumnWidth(i, larguras[i]);
}

int listavisao::linhaselecionada() const
{
    const QModelIndexList linhas = selectionModel()->selectedRows();
    return linhas.isEmpty() ? -1 : linhas.first().row();
}

void listavisao::selecionarlinha(int linha)
{
    const QModelIndex i = model()->index(linha, 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void listavisao::mousePressEvent(QMouseEvent* evento)
{
    QTreeView::mousePressEvent(evento);
    int botao = 0;
    switch (evento->button()) {
    case Qt::LeftButton:
        botao = 1;
        break;
    case Qt::RightButton:
        botao = 2;
        break;
    case Qt::MiddleButton:
        botao = 4;
        break;
    default:
        break;
    }
    if (botao)
        emit MouseDown(botao, evento->globalPosition().toPoint());
}

void listavisao::mouseDoubleClickEvent(QMouseEvent* evento)
{
    QTreeView::mouseDoubleClickEvent(evento);
    if (evento->button() == Qt::LeftButton)
        emit DblClick();
}
