// SPDX-License-Identifier: GPL-3.0-or-later
#include "lista/modelolista.h"

#include "lista/utf8.h"
#include "store/datas.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace {

// Bytes per block: big enough that a million headings take a few hundred blocks, small enough that the store
// of a short list stays small.
constexpr quint32 bytesporbloco = 1u << 19;

// The length of a day count's text.
qsizetype tamanhocontagem(qint64 dias)
{
    // escrevercontagem fills the buffer from its end backwards and returns where the text begins,
    // so the distance to the end is the length: 7 for "12 Days".
    char texto[datas::tamanhocontagem];
    char* const fim = texto + datas::tamanhocontagem;
    return fim - datas::escrevercontagem(dias, fim);
}

} // namespace

modelolista::modelolista(const QStringList& cabecalhos, QObject* parent)
    : QAbstractTableModel(parent), fontelista(cabecalhos)
{
}

void modelolista::iniciarcarga(const QDate& hoje)
{
    beginResetModel();
    m_linhas.clear();
    m_databruta.clear();
    m_repeticoes.clear();
    m_blocoatual = 0;
    m_usado = 0;
    m_hoje = hoje.toJulianDay();
    m_textosdia.reset();
    m_carregando = true;
}

void modelolista::acrescentar(qint64 chave, const QString& dataarmazenada, const QString& titulo)
{
    const QDate dia = datas::lerarmazenado(dataarmazenada);
    // The size before push_back is the index the new row will get, so this must come before it:
    // the fifth row is filed under 4.
    if (!dia.isValid())
        m_databruta.insert(int(m_linhas.size()), dataarmazenada);
    linhalista linha{chave, dia.isValid() ? qint32(dia.toJulianDay()) : semdata, 0, 0, 0, 0};
    guardartitulo(titulo, linha);
    m_linhas.push_back(linha);
}

bool modelolista::acrescentarutf8(qint64 chave, const char* data, qsizetype tamanhodata, const char* titulo,
                                  qsizetype tamanhotitulo)
{
    qsizetype caracteresdata = 0;
    qsizetype caracteres = 0;
    // Everything is checked before anything is stored, so false leaves the fill as it was and the
    // caller may still add the row another way. The validation also yields the character counts.
    if (tamanhotitulo > std::numeric_limits<qint32>::max() || !utf8::valido(data, tamanhodata, caracteresdata) ||
        !utf8::valido(titulo, tamanhotitulo, caracteres))
        return false;
    const QDate dia = datas::lerarmazenado(data, tamanhodata);
    if (!dia.isValid())
        m_databruta.insert(int(m_linhas.size()), QString::fromUtf8(data, tamanhodata));
    linhalista linha{chave, dia.isValid() ? qint32(dia.toJulianDay()) : semdata, 0, 0, 0, 0};
    char* inicio = lugartitulo(quint32(tamanhotitulo), linha);
    if (tamanhotitulo > 0)
        std::memcpy(inicio, titulo, size_t(tamanhotitulo));
    linha.tamanho = quint32(tamanhotitulo);
    linha.caracteres = quint32(caracteres);
    m_usado += linha.tamanho;
    m_linhas.push_back(linha);
    return true;
}

// Room for maximo bytes of a heading, in the next block that has it, reusing those of the previous fill; a
// heading longer than a block gets a block of its own size. The caller adds what it wrote to m_usado.
char* modelolista::lugartitulo(quint32 maximo, linhalista& linha)
{
    // m_usado never exceeds the block's capacity, so the subtraction cannot wrap as adding maximo
    // to it could. With 524,288 bytes and 524,000 used, a 300-byte heading moves to the next block
    // and the last 288 bytes stay unused for this fill.
    while (m_blocoatual < m_blocos.size() && m_blocos[m_blocoatual].capacidade - m_usado < maximo) {
        ++m_blocoatual;
        m_usado = 0;
    }
    if (m_blocoatual == m_blocos.size()) {
        const quint32 capacidade = std::max(maximo, bytesporbloco);
        m_blocos.push_back({std::unique_ptr<char[]>(new char[capacidade]), capacidade});
        m_usado = 0;
    }
    // Rows hold a block number and an offset, not a pointer, and the text stays put on the heap
    // when m_blocos grows.
    linha.bloco = quint32(m_blocoatual);
    linha.inicio = m_usado;
    return m_blocos[m_blocoatual].texto.get() + m_usado;
}

void modelolista::guardartitulo(const QString& titulo, linhalista& linha)
{
    // Room for the longest UTF-8 the heading can take.
    char* inicio = lugartitulo(quint32(3 * titulo.size()), linha);
    qsizetype pares = 0;
    const quint32 tamanho = quint32(utf8::escrever(inicio, titulo, pares) - inicio);
    linha.tamanho = tamanho;
    // A surrogate pair is two units but one character, so each pair takes one off.
    linha.caracteres = quint32(titulo.size() - pares);
    // Advances by what was written, not by what was asked for: "Pão" asks for 9 bytes and uses 4,
    // and the next heading starts right after them.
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
    // Keeps the blocks up to the current one and one spare. A fill ending in block 2 after one
    // that used ten keeps four, 0 to 3.
    if (m_blocos.size() > m_blocoatual + 2)
        m_blocos.resize(m_blocoatual + 2);
    // The slack avoids a reallocation at every small change in length: 1000 rows are shrunk once
    // the capacity passes 3024.
    if (m_linhas.capacity() > 2 * m_linhas.size() + 1024)
        m_linhas.shrink_to_fit();
}

void modelolista::concluircarga()
{
    // Without a fill under way there is no reset to end, so a stray call does nothing.
    if (!m_carregando)
        return;
    m_carregando = false;
    aparar();
    endResetModel();
}

void modelolista::iniciaracrescimo(qint64 linhas)
{
    const size_t depois = m_linhas.size() + size_t(linhas);
    // Part after part, the list grows as a vector does, never by exactly one part.
    if (depois > m_linhas.capacity())
        m_linhas.reserve(std::max(depois, 2 * m_linhas.capacity()));
    beginInsertRows(QModelIndex(), int(m_linhas.size()), int(depois) - 1);
}

void modelolista::concluiracrescimo()
{
    endInsertRows();
}

void modelolista::limpar()
{
    iniciarcarga(QDate::fromJulianDay(m_hoje));
    concluircarga();
}

// An index outside the list gives 0.
qint64 modelolista::chave(int linha) const
{
    return linha >= 0 && linha < int(m_linhas.size()) ? m_linhas[size_t(linha)].chave : 0;
}

int modelolista::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : linhas();
}

int modelolista::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : colunas();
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
        return QString::fromUtf8(bytestitulo(l), qsizetype(l.tamanho));
    case 2:
        // Positive for days to come, negative for days past; a row whose date could not be read
        // has no count.
        return l.dia == semdata ? QString() : datas::contagemdias(qint64(l.dia) - m_hoje);
    default:
        return QString();
    }
}

QVariant modelolista::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid())
        return QVariant();
    if (papel == Qt::DisplayRole)
        return celula(indice.row(), indice.column());
    if (papel == Qt::ToolTipRole) {
        const QString regra = repeticaodalinha(indice.row());
        const QString texto = celula(indice.row(), indice.column());
        return regra.isEmpty() ? texto : texto + QLatin1Char('\n') + regra;
    }
    if (papel == Qt::UserRole)
        return chave(indice.row());
    if (papel == papelrepeticao)
        return repeticaodalinha(indice.row());
    return QVariant();
}

void modelolista::definirrepeticoes(QHash<qint64, repeticao::repeticaogravada> regras)
{
    m_repeticoes = std::move(regras);
    if (!m_carregando && !m_linhas.empty())
        emit dataChanged(index(0, 0), index(int(m_linhas.size()) - 1, columnCount() - 1));
}

QString modelolista::repeticaodalinha(int linha) const
{
    if (m_repeticoes.isEmpty())
        return QString();
    const auto i = m_repeticoes.constFind(chave(linha));
    if (i == m_repeticoes.constEnd())
        return QString();
    return regras::emtexto(i->regra, datas::lerarmazenado(i->ancora));
}

QVariant modelolista::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < colunas())
        return cabecalhos()[secao];
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

int modelolista::linhas() const
{
    return int(m_linhas.size());
}

void modelolista::lerlinha(int linha, QString* destino) const
{
    const int c = colunas();
    if (linha < 0 || linha >= int(m_linhas.size())) {
        for (int j = 0; j < c; ++j)
            destino[j].resize(0);
        return;
    }
    const linhalista& l = m_linhas[size_t(linha)];
    for (int j = 0; j < c; ++j) {
        QString& t = destino[j];
        switch (j) {
        case 0:
            if (l.dia == semdata)
                t = m_databruta.value(linha);
            else
                datas::escreverexibicao(QDate::fromJulianDay(l.dia), t);
            break;
        case 1: {
            // Decoded into the text's own room: a heading never has more UTF-16 units than UTF-8 bytes.
            static thread_local QStringDecoder decodificador(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
            t.resize(qsizetype(l.tamanho));
            const QChar* fim = decodificador.appendToBuffer(t.data(), QByteArrayView(bytestitulo(l), l.tamanho));
            t.resize(fim - t.constData());
            break;
        }
        case 2:
            if (l.dia == semdata)
                t.resize(0);
            else
                datas::escrevercontagem(qint64(l.dia) - m_hoje, t);
            break;
        default:
            t.resize(0);
        }
    }
}

void modelolista::maiorescomprimentos(qsizetype* destino) const
{
    const int c = colunas();
    for (int j = 0; j < c; ++j)
        destino[j] = 0;
    // Day counts are longest at the earliest and the latest day, the dates of stored days are ten characters
    // ("dd/mm/yyyy", four-digit years), other data texts are kept as they came.
    qint32 primeiro = std::numeric_limits<qint32>::max();
    // semdata serves as the start of the maximum and as the sign that no row had a day, so it must
    // stay below every real day number.
    qint32 ultimo = semdata;
    quint32 titulo = 0;
    for (const linhalista& l : m_linhas) {
        titulo = std::max(titulo, l.caracteres);
        if (l.dia != semdata) {
            primeiro = std::min(primeiro, l.dia);
            ultimo = std::max(ultimo, l.dia);
        }
    }
    qsizetype data = ultimo != semdata ? 10 : 0;
    for (const QString& bruta : m_databruta)
        data = std::max(data, caracteres(bruta));
    // Both ends are measured because the minus sign counts too: -100 gives "-100 Days", 9
    // characters, against 8 for 100. Without a dated row, primeiro still holds its starting value
    // and must not be used.
    const qsizetype contagem =
        ultimo != semdata ? std::max(tamanhocontagem(primeiro - m_hoje), tamanhocontagem(ultimo - m_hoje)) : 0;
    const qsizetype maiores[] = {data, qsizetype(titulo), contagem};
    for (int j = 0; j < c && j < 3; ++j)
        destino[j] = maiores[j];
}

bool modelolista::lerlinhautf8(int linha, celulautf8* destino) const
{
    const int c = colunas();
    for (int j = 0; j < c; ++j)
        destino[j] = celulautf8{};
    if (linha < 0 || linha >= int(m_linhas.size()))
        return true;
    const linhalista& l = m_linhas[size_t(linha)];
    if (c > 1)
        destino[1] = {bytestitulo(l), qsizetype(l.tamanho), qsizetype(l.caracteres)};
    if (l.dia == semdata) {
        if (c > 0) {
            const QString& bruta = m_databruta.value(linha);
            m_databrutautf8.resize(3 * bruta.size());
            qsizetype pares = 0;
            const qsizetype n = utf8::escrever(m_databrutautf8.data(), bruta, pares) - m_databrutautf8.constData();
            destino[0] = {m_databrutautf8.constData(), n, bruta.size() - pares};
        }
        return true;
    }

    if (!m_textosdia) {
        m_textosdia.reset(new textosdia[diasguardados]);
        for (int i = 0; i < diasguardados; ++i)
            m_textosdia[i].dia = semdata;
    }
    textosdia& t = m_textosdia[size_t(quint32(l.dia) % diasguardados)];
    if (t.dia != l.dia) {
        t.dia = l.dia;
        // A stored date always has a four-digit year.
        int a, m, d;
        datas::partes(l.dia, a, m, d);
        datas::escreverexibicao(a, m, d, t.data);
        const char* p = datas::escrevercontagem(qint64(l.dia) - m_hoje, t.contagem + sizeof t.contagem);
        t.iniciocontagem = quint8(p - t.contagem);
    }
    if (c > 0)
        destino[0] = {t.data, 10, 10, true};
    if (c > 2) {
        const qsizetype n = qsizetype(sizeof t.contagem) - t.iniciocontagem;
        destino[2] = {t.contagem + t.iniciocontagem, n, n, true};
    }
    return true;
}
