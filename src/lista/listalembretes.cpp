// SPDX-License-Identifier: GPL-3.0-or-later
#include "lista/listalembretes.h"

#include "lista/modelolista.h"

#include <QApplication>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

constexpr int colunadata = 0;
constexpr int colunatitulo = 1;
constexpr int colunadias = 2;

// The repeat mark beside the heading of a repeating reminder: drawn, not written, so the texts stay the reports'.
class marcarepeticao : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        if (indice.column() != colunatitulo || indice.data(modelolista::papelrepeticao).toString().isEmpty())
            return;
        const QStyle* estilo = opcao->widget ? opcao->widget->style() : QApplication::style();
        opcao->icon = estilo->standardIcon(QStyle::SP_BrowserReload);
        opcao->features |= QStyleOptionViewItem::HasDecoration;
        opcao->decorationSize = QSize(opcao->fontMetrics.height(), opcao->fontMetrics.height());
    }
};

} // namespace

listalembretes::listalembretes(const QStringList& cabecalhos, const QList<int>& larguras, QWidget* parent)
    : listavisao(parent), m_modelo(new modelolista(cabecalhos, this))
{
    setModel(m_modelo);
    setItemDelegate(new marcarepeticao(this));
    definirlarguras(larguras);
    definircedente(colunatitulo);
    // A fill may bring longer day counts.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &listavisao::ajustarcolunas);
}

QStringList listalembretes::maislargos(int coluna) const
{
    // Each digit repeated, so that whatever digit is widest in the font (and its spacing beside the separators)
    // is covered without measuring every row.
    QStringList textos;
    if (coluna == colunadata) {
        for (char16_t d = u'0'; d <= u'9'; ++d) {
            const QString dd(2, QChar(d));
            textos.append(dd + QLatin1Char('/') + dd + QLatin1Char('/') + dd + dd);
        }
    } else if (coluna == colunadias) {
        qsizetype maiores[3] = {0, 0, 0};
        if (m_modelo->colunas() == 3)
            m_modelo->maiorescomprimentos(maiores);
        const QString dias = QStringLiteral(" Days");
        const qsizetype digitos = maiores[colunadias] - dias.size();
        for (char16_t d = u'0'; digitos > 0 && d <= u'9'; ++d) {
            textos.append(QString(digitos, QChar(d)) + dias);
            if (digitos > 1)
                textos.append(QLatin1Char('-') + QString(digitos - 1, QChar(d)) + dias);
        }
    }
    return textos;
}
