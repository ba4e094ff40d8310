// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lista/fontelista.h"
#include "store/datas.h"
#include "store/repeticao.h"

class conjuntoregistros;
namespace busca {
struct parte;
}

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QStringList>
#include <limits>
#include <memory>
#include <vector>

// The rows of a reminder list: date, heading and remaining days. A row keeps its reminder's key, its day as a
// number and where its heading lies, as UTF-8, in a shared text store; the cell texts are made when asked, so a
// million rows stay small and the list itself allocates and frees nothing per row while it is filled. Reports,
// which are UTF-8, copy the headings as they are kept.
class modelolista : public QAbstractTableModel, public fontelista {
    Q_OBJECT

public:
    explicit modelolista(const QStringList& cabecalhos, QObject* parent = nullptr);

    // Removes every row and starts a fill whose day counts are taken against hoje. Rows appended until
    // concluircarga reach the views in one step, so a long fill costs no per-row signal or repaint.
    void iniciarcarga(const QDate& hoje);
    // Appends a row; a data text that is not a stored date is shown as it is, with no day count.
    void acrescentar(qint64 chave, const QString& dataarmazenada, const QString& titulo);
    // The same from the texts' UTF-8 bytes, as the store holds them, when both are well-formed text that
    // converts to UTF-16 and back unchanged (utf8::valido); otherwise nothing is appended and it returns false.
    bool acrescentarutf8(qint64 chave, const char* data, qsizetype tamanhodata, const char* titulo,
                         qsizetype tamanhotitulo);
    // Appends the current row of a store result, its key, date and heading at the given field positions.
    void acrescentar(const conjuntoregistros& r, int chave, int data, int titulo);
    // Room for the rows a fill is about to append, so a long fill never regrows the whole list.
    void reservar(qint64 linhas);
    void concluircarga();
    void limpar();
    // Rows appended to a list already shown, as one insertion: linhas is how many the caller is about to append.
    void iniciaracrescimo(qint64 linhas);
    void concluiracrescimo();
    // Appends the rows of a search's part, whose texts are the file's.
    void acrescentar(const busca::parte& p);

    qint64 chave(int linha) const;

    // The rules of the repeating reminders among the rows, by key. A decoration only: the cell texts, and so
    // every report and print of the list, stay as they are.
    void definirrepeticoes(QHash<qint64, repeticao::repeticaogravada> regras);
    // A row's rule in words ("Repeats every year"), also given as papelrepeticao; empty when it does not repeat.
    QString repeticaodalinha(int linha) const;
    static constexpr int papelrepeticao = Qt::UserRole + 1;

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    int linhas() const override;
    QString celula(int linha, int coluna) const override;
    void lerlinha(int linha, QString* destino) const override;
    void maiorescomprimentos(qsizetype* destino) const override;
    bool lerlinhautf8(int linha, celulautf8* destino) const override;

private:
    struct linhalista {
        qint64 chave;
        qint32 dia;         // Julian day, or semdata
        quint32 bloco;      // the heading: its block in m_blocos,
        quint32 inicio;     // its first byte there
        quint32 tamanho;    // and its length in bytes
        quint32 caracteres; // and in characters, which every report line needs
    };
    static constexpr qint32 semdata = std::numeric_limits<qint32>::min();

    // The headings, one after another, in fixed blocks that never move: appending copies nothing already
    // stored, and a new fill writes over the blocks of the previous one before taking new ones.
    struct blocotexto {
        std::unique_ptr<char[]> texto;
        quint32 capacidade;
    };
    void guardartitulo(const QString& titulo, linhalista& linha);
    char* lugartitulo(quint32 maximo, linhalista& linha);
    void aparar();
    const char* bytestitulo(const linhalista& l) const { return m_blocos[l.bloco].texto.get() + l.inicio; }

    std::vector<linhalista> m_linhas;
    std::vector<blocotexto> m_blocos;
    size_t m_blocoatual = 0;         // the block being filled
    quint32 m_usado = 0;             // bytes used in it
    QHash<int, QString> m_databruta; // rows whose data is not a date
    QHash<qint64, repeticao::repeticaogravada> m_repeticoes;
    qint64 m_hoje = 0;
    bool m_carregando = false;
    // The date and day-count texts lerlinhautf8 made, by day: a list holds few distinct days, each on many rows,
    // and a report reads every row. Made at its first use, dropped when a fill starts (today may have moved).
    struct textosdia {
        qint32 dia;
        quint8 iniciocontagem; // where the count starts in contagem
        char data[10];
        char contagem[datas::tamanhocontagem];
    };
    static constexpr int diasguardados = 1024;
    mutable std::unique_ptr<textosdia[]> m_textosdia;
    mutable QByteArray m_databrutautf8;
};
