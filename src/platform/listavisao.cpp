// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/listavisao.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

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
    m_larguras = larguras;
    for (int i = 0; i < larguras.size(); ++i)
        setColumnWidth(i, larguras[i]);
    ajustarcolunas();
}

void listavisao::definircedente(int coluna)
{
    m_cedente = coluna;
    ajustarcolunas();
}

// With no texts given here, a column is fitted to its header and its given width alone.
QStringList listavisao::maislargos(int) const
{
    return {};
}

int listavisao::larguratexto(const QString& texto) const
{
    // The measure the style itself applies before it elides a cell's text.
    QStyleOptionViewItem opcao;
    initViewItemOption(&opcao);
    opcao.features |= QStyleOptionViewItem::HasDisplay;
    opcao.text = texto;
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &opcao, QSize(), this).width();
}

// With widths 80, 200 and 60, column 1 yielding and column 0 needing 100, ganho is 20 and outras
// 160. The yielding column drops to 180, and in a viewport 300 wide to 140, so that the three fill
// it exactly.
void listavisao::ajustarcolunas()
{
    const int colunas = int(m_larguras.size());
    // Setting a width can show or hide a scroll bar, which resizes the viewport and comes back
    // here through resizeEvent; m_ajustando stops that second pass.
    if (m_cedente < 0 || m_cedente >= colunas || !model() || m_ajustando)
        return;
    m_ajustando = true;
    // Starts from the widths as given, not the current ones, so that repeated fits do not add up.
    QList<int> larguras = m_larguras;
    int outras = 0;
    int ganho = 0;
    for (int c = 0; c < colunas; ++c) {
        if (c == m_cedente)
            continue;
        int l = std::max(larguras[c], header()->sectionSizeHint(c));
        for (const QString& texto : maislargos(c))
            l = std::max(l, larguratexto(texto));
        ganho += l - larguras[c];
        larguras[c] = l;
        outras += l;
    }
    // The yielding column pays for what the others took, and for a scroll bar that narrows the list, but keeps
    // room for a few characters.
    int cedente = m_larguras[m_cedente] - ganho;
    if (viewport()->width() > 0)
        cedente = std::min(cedente, viewport()->width() - outras);
    // The floor wins over the viewport's width, so a very narrow list scrolls sideways instead of
    // losing this column.
    larguras[m_cedente] = std::max({cedente, header()->minimumSectionSize(), 6 * fontMetrics().averageCharWidth()});
    for (int c = 0; c < colunas; ++c)
        if (columnWidth(c) != larguras[c])
            setColumnWidth(c, larguras[c]);
    m_ajustando = false;
}

// Needs a model set, since the view has no selection model before that.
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
    // The base class moves the selection first, so a receiver of MouseDown that asks for
    // linhaselecionada gets the row as it stands after the press.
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

void listavisao::changeEvent(QEvent* evento)
{
    QTreeView::changeEvent(evento);
    if (evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange)
        ajustarcolunas();
}

void listavisao::resizeEvent(QResizeEvent* evento)
{
    QTreeView::resizeEvent(evento);
    ajustarcolunas();
}

void listavisao::mouseDoubleClickEvent(QMouseEvent* evento)
{
    QTreeView::mouseDoubleClickEvent(evento);
    // Sent wherever the click lands, also below the last row, so the receiver cannot take a
    // selected row for granted.
    if (evento->button() == Qt::LeftButton)
        emit DblClick();
}
