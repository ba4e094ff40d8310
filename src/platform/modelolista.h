#pragma once

#include "reports/fontelista.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QStringList>
#include <limits>
#include <vector>

// The rows of a reminder list: date, heading and remaining days. A row keeps its reminder's key, its day as a
// number and its heading; the two date texts are made when asked, so a million rows stay small.
class modelolista : public QAbstractTableModel, public fontelista {
    Q_OBJECT

public:
    explicit modelolista(const QStringList& cabecalhos, QObject* parent = nullptr);

    // Removes every row and starts a fill whose day counts are taken against hoje. Rows appended until
    // concluircarga reach the views in one step, so a long fill costs no per-row signal or repaint.
    void iniciarcarga(const QDate& hoje);
    // Appends a row; a data text that is not a stored date is shown as it is, with no day count.
    void acrescentar(qint64 chave, const QString& dataarmazenada, const QString& titulo);
    void concluircarga();
    void limpar();

    qint64 chave(int linha) const;

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    int colunas() const override;
    QString cabecalho(int coluna) const override;
    int linhas() const override;
    QString texto(int linha) const override;
    QString subitem(int linha, int j) const override;

    // The text of a cell, 0-based row and column.
    QString celula(int linha, int coluna) const;

private:
    struct linhalista {
        qint64 chave;
        qint32 dia; // Julian day, or semdata
        QString titulo;
    };
    static constexpr qint32 semdata = std::numeric_limits<qint32>::min();

    QStringList m_cabecalhos;
    std::vector<linhalista> m_linhas;
    QHash<int, QString> m_databruta; // rows whose data is not a date
    qint64 m_hoje = 0;
    bool m_carregando = false;
};
