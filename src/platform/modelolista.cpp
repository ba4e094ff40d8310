#include "platform/modelolista.h"

#include "store/datas.h"

modelolista::modelolista(const QStringList& cabecalhos, QObject* parent)
    : QAbstractTableModel(parent), m_cabecalhos(cabecalhos)
{
}

void modelolista::iniciarcarga(const QDate& hoje)
{
    beginResetModel();
    m_linhas.clear();
    m_databruta.clear();
    m_hoje = hoje.toJulianDay();
    m_carregando = true;
}

void modelolista::acrescentar(qint64 chave, const QString& dataarmazenada, const QString& titulo)
{
    const QDate dia = datas::lerarmazenado(dataarmazenada);
    if (!dia.isValid())
        m_databruta.insert(int(m_linhas.size()), dataarmazenada);
    m_linhas.push_back({chave, dia.isValid() ? qint32(dia.toJulianDay()) : semdata, titulo});
}

void modelolista::concluircarga()
{
    if (!m_carregando)
        return;
    m_carregando = false;
    endResetModel();
}

void modelolista::limpar()
{
    iniciarcarga(QDate::fromJulianDay(m_hoje));
    concluircarga();
}

qint64 modelolista::chave(int linha) const
{
    return linha >= 0 && linha < int(m_linhas.size()) ? m_linhas[size_t(linha)].chave : 0;
}

int modelolista::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(m_linhas.size());
}

int modelolista::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(m_cabecalhos.size());
}

QString modelolista::celula(int linha, int coluna) const
{
    if (linha < 0 || linha >= int(m_linhas.size()))
        return QString();
    const linhalista& l = m_linhas[size_t(linha)];
    switch (coluna) {
    case 0:
        return l.dia == semdata ? m_databruta.value(linha) : datas::textoexibicao(QDate::fromJulianDay(l.dia));
    case 1:
        return l.titulo;
    case 2:
        return l.dia == semdata ? QString() : datas::contagemdias(qint64(l.dia) - m_hoje);
    default:
        return QString();
    }
}

QVariant modelolista::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid())
        return QVariant();
    if (papel == Qt::DisplayRole || papel == Qt::ToolTipRole)
        return celula(indice.row(), indice.column());
    if (papel == Qt::UserRole)
        return chave(indice.row());
    return QVariant();
}

QVariant modelolista::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < m_cabecalhos.size())
        return m_cabecalhos[secao];
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

int modelolista::colunas() const
{
    return int(m_cabecalhos.size());
}

QString modelolista::cabecalho(int coluna) const
{
    return m_cabecalhos.value(coluna - 1);
}

int modelolista::linhas() const
{
    return int(m_linhas.size());
}

QString modelolista::texto(int linha) const
{
    return celula(linha - 1, 0);
}

QString modelolista::subitem(int linha, int j) const
{
    return celula(linha - 1, j);
}
