/*
 * Holds the rows of a list in compact form and makes their cell texts on request. A fill runs from
 * iniciarcarga through acrescentar to concluircarga, inside one model reset; the headings go end
 * to end into large shared blocks, and each row keeps only its block, offset and length. Views
 * read through data with 0-based rows, while texto, subitem and lerlinha count rows from 1.
 */
#include "platform/modelolista.h"

#include "store/datas.h"

#include <algorithm>

namespace {

// Characters per block: big enough that a million headings take a few hundred blocks, small enough that the
// store of a short list stays small.
constexpr quint32 caracteresporbloco = 1u << 18;

// The same texts as datas::textoexibicao and datas::contagemdias, written digit by digit into the caller's
// text: the exporter and the printer ask for every cell of every row, and the general formatting and a new text
// per cell dominated their time.
void escreverdata(qint32 juliano, QString& t)
{
    // The Julian day taken apart by the usual civil-calendar arithmetic (proleptic Gregorian, as QDate), in
    // eras of 400 years counted from 1 March of year 0.
    if (juliano < 1721426 || juliano > 5373484) { // outside 1 January 1 to 31 December 9999
        // The ten places written below hold only a four-digit year.
        t = datas::textoexibicao(QDate::fromJulianDay(juliano));
        return;
    }
    // The range check leaves at least 306 here, so the unsigned arithmetic cannot wrap. Julian day
    // 2460370 gives 739250 days, which is era 5 and day 8765 within it.
    const quint32 diaera = quint32(juliano - 1721120) % 146097;
    const quint32 era = quint32(juliano - 1721120) / 146097;
    // Takes the leap days out before dividing by 365: (8765 - 6) / 365 gives year 23 of the era,
    // and diaano is then 8765 - 8400 = 365.
    const quint32 anoera = (diaera - diaera / 1460 + diaera / 36524 - diaera / 146096) / 365;
    const quint32 diaano = diaera - (365 * anoera + anoera / 4 - anoera / 100);
    // Months count from March as 0, which puts the leap day at the end of the year. Day 365 gives
    // month 11, then day 365 - 337 + 1 = 29 and February.
    const quint32 mp = (5 * diaano + 2) / 153;
    const int dia = int(diaano - (153 * mp + 2) / 5 + 1);
    const int mes = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February close a year that began the March before, hence the 1 added: 23 + 2000
    // + 1 makes 29/02/2024.
    const int ano = int(anoera + era * 400 + (mes <= 2 ? 1 : 0));
    t.resize(10);
    char16_t* p = reinterpret_cast<char16_t*>(t.data());
    p[0] = char16_t(u'0' + dia / 10);
    p[1] = char16_t(u'0' + dia % 10);
    p[2] = u'/';
    p[3] = char16_t(u'0' + mes / 10);
    p[4] = char16_t(u'0' + mes % 10);
    p[5] = u'/';
    p[6] = char16_t(u'0' + ano / 1000);
    p[7] = char16_t(u'0' + ano / 100 % 10);
    p[8] = char16_t(u'0' + ano / 10 % 10);
    p[9] = char16_t(u'0' + ano % 10);
}

// Fills the buffer from its end backwards, as the digits come out lowest first: -12 becomes "-12
// Days". The longest count, with sign and suffix, takes fewer than the 32 places.
void escrevercontagem(qint64 dias, QString& t)
{
    char16_t texto[32];
    char16_t* fim = texto + 32;
    const char16_t sufixo[] = u" Days";
    char16_t* p = fim - 5;
    std::copy_n(sufixo, 5, p);
    // Negated as unsigned, because the lowest qint64 has no positive counterpart.
    quint64 n = dias < 0 ? quint64(0) - quint64(dias) : quint64(dias);
    // Runs at least once, so that zero is written as "0 Days".
    do {
        *--p = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n);
    if (dias < 0)
        *--p = u'-';
    t.setUnicode(reinterpret_cast<const QChar*>(p), fim - p);
}

QString textoexibicao(qint32 juliano)
{
    QString t;
    escreverdata(juliano, t);
    return t;
}

QString contagemdias(qint64 dias)
{
    QString t;
    escrevercontagem(dias, t);
    return t;
}

} // namespace

modelolista::modelolista(const QStringList& cabecalhos, QObject* parent)
    : QAbstractTableModel(parent), m_cabecalhos(cabecalhos)
{
}

// Every call needs a concluircarga after it, which ends the reset begun here. The blocks are kept,
// and only the position in them goes back to the start, so the next fill writes over the old
// headings.
void modelolista::iniciarcarga(const QDate& hoje)
{
    beginResetModel();
    m_linhas.clear();
    m_databruta.clear();
    m_blocoatual = 0;
    m_usado = 0;
    m_hoje = hoje.toJulianDay();
    m_carregando = true;
}

void modelolista::acrescentar(qint64 chave, const QString& dataarmazenada, const QString& titulo)
{
    const QDate dia = datas::lerarmazenado(dataarmazenada);
    // The raw text is filed under the index the row is about to get, so this has to come before
    // the push_back.
    if (!dia.isValid())
        m_databruta.insert(int(m_linhas.size()), dataarmazenada);
    linhalista linha{chave, dia.isValid() ? qint32(dia.toJulianDay()) : semdata, 0, 0, 0};
    guardartitulo(titulo, linha);
    m_linhas.push_back(linha);
}

// A heading never spans two blocks: with 262140 of 262144 characters used, one of 10 goes to the
// start of the next block and the last 4 places stay empty.
void modelolista::guardartitulo(const QString& titulo, linhalista& linha)
{
    const quint32 tamanho = quint32(titulo.size());
    // The next block that has room, reusing those of the previous fill; a heading longer than a block gets a
    // block of its own size.
    while (m_blocoatual < m_blocos.size() && m_blocos[m_blocoatual].capacidade - m_usado < tamanho) {
        ++m_blocoatual;
        m_usado = 0;
    }
    if (m_blocoatual == m_blocos.size()) {
        const quint32 capacidade = std::max(tamanho, caracteresporbloco);
        // A plain new leaves the characters unset, sparing the zeroing that make_unique would do.
        m_blocos.push_back({std::unique_ptr<char16_t[]>(new char16_t[capacidade]), capacidade});
        m_usado = 0;
    }
    std::copy_n(titulo.utf16(), tamanho, m_blocos[m_blocoatual].texto.get() + m_usado);
    // An index and an offset stay right when m_blocos grows and moves its elements.
    linha.bloco = quint32(m_blocoatual);
    linha.inicio = m_usado;
    linha.tamanho = tamanho;
    m_usado += tamanho;
}

void modelolista::reservar(qint64 linhas)
{
    if (linhas > 0)
        m_linhas.reserve(size_t(linhas));
}

// Gives back what this fill did not need of the previous, longer one.
void modelolista::aparar()
{
    // Keeps the block in use and one spare. Those beyond hold no heading of this fill, since
    // blocks are filled in order.
    if (m_blocos.size() > m_blocoatual + 2)
        m_blocos.resize(m_blocoatual + 2);
    if (m_linhas.capacity() > 2 * m_linhas.size() + 1024)
        m_linhas.shrink_to_fit();
}

void modelolista::concluircarga()
{
    // Without a fill under way there is no reset to end.
    if (!m_carregando)
        return;
    m_carregando = false;
    aparar();
    endResetModel();
}

void modelolista::limpar()
{
    // Passes the current day back in, so that emptying the list does not change the day the counts
    // are taken against.
    iniciarcarga(QDate::fromJulianDay(m_hoje));
    concluircarga();
}

// Gives 0 for a row out of range, so the -1 of a list with no selection can be passed in.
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
        return l.dia == semdata ? m_databruta.value(linha) : textoexibicao(l.dia);
    case 1:
        // Copies the characters, so the text outlives the next fill, which writes over the block.
        return QString(reinterpret_cast<const QChar*>(m_blocos[l.bloco].texto.get() + l.inicio), qsizetype(l.tamanho));
    case 2:
        return l.dia == semdata ? QString() : contagemdias(qint64(l.dia) - m_hoje);
    default:
        return QString();
    }
}

QVariant modelolista::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid())
        return QVariant();
    // The tooltip repeats the cell, so a text the column cuts short can still be read whole.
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
    // Columns count from 1 here; value gives an empty text outside the range.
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

// destino must have room for colunas() texts. They are overwritten in place, so a caller that
// passes the same ones for each row reuses their storage.
void modelolista::lerlinha(int linha, QString* destino) const
{
    const int c = colunas();
    if (linha < 1 || linha > int(m_linhas.size())) {
        for (int j = 0; j < c; ++j)
            destino[j].resize(0);
        return;
    }
    const linhalista& l = m_linhas[size_t(linha - 1)];
    for (int j = 0; j < c; ++j) {
        QString& t = destino[j];
        switch (j) {
        case 0:
            if (l.dia == semdata)
                t = m_databruta.value(linha - 1);
            else
                escreverdata(l.dia, t);
            break;
        case 1:
            t.setUnicode(reinterpret_cast<const QChar*>(m_blocos[l.bloco].texto.get() + l.inicio),
                         qsizetype(l.tamanho));
            break;
        case 2:
            if (l.dia == semdata)
                t.resize(0);
            else
                escrevercontagem(qint64(l.dia) - m_hoje, t);
            break;
        default:
            t.resize(0);
        }
    }
}
