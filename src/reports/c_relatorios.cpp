// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/c_relatorios.h"

#include "lista/fontelista.h"
#include "lista/utf8.h"

#include <QIODevice>
#include <QStringView>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The first column is never wider than this.
constexpr int capprimeira = 35;
// Bytes gathered before one write to the output.
constexpr qsizetype tamanhobloco = 256 * 1024;

// Cuts count characters, as lengths do (fontelista::caracteres), so a character outside the basic plane is never
// split.
QStringView primeiros(QStringView s, qsizetype n)
{
    if (n <= 0)
        return s.first(0);
    if (n >= s.size())
        return s;
    qsizetype i = 0;
    const qsizetype total = s.size();
    for (qsizetype contados = 0; i < total && contados < n; ++contados)
        i += (s[i].isHighSurrogate() && i + 1 < total && s[i + 1].isLowSurrogate()) ? 2 : 1;
    return s.first(i);
}

qint16 largura16(qsizetype n)
{
    return qint16(std::clamp<qsizetype>(n, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

// An empty cell may have no bytes at all to point to.
char* copiar(char* p, const char* texto, size_t n)
{
    if (n > 0)
        std::memcpy(p, texto, n);
    return p + n;
}

template <size_t N> char* literal(char* p, const char (&texto)[N])
{
    return copiar(p, texto, N - 1);
}

char* espacos(char* p, qsizetype n)
{
    if (n <= 0)
        return p;
    std::memset(p, ' ', size_t(n));
    return p + n;
}

char* emutf8(char* p, QStringView t)
{
    qsizetype pares = 0;
    return utf8::escrever(p, t, pares);
}

// The longest escape is "&quot;", 6 bytes for one unit.
constexpr qsizetype maxhtml = 6;

} // namespace

c_relatorios::c_relatorios(QIODevice* saida) : m_saida(saida) {}

void c_relatorios::definirsaida(QIODevice* saida)
{
    m_saida = saida;
}

void c_relatorios::Max_LetraForFields(qint16 vnewval)
{
    m_maxletra = vnewval;
}

void c_relatorios::mLetraTXT(const QString& vnewval)
{
    m_letra = vnewval.isEmpty() ? QStringLiteral(" ") : primeiros(vnewval, 1).toString();
}

void c_relatorios::Progresbar(acompanhamento ProgressBar)
{
    m_tembarra = EhBarraProgresso(ProgressBar);
    m_barra = m_tembarra ? std::move(ProgressBar) : acompanhamento();
}

bool c_relatorios::EhBarraProgresso(const acompanhamento& a)
{
    return bool(a);
}

QString c_relatorios::RepetirTexto(const QString& texto, int n)
{
    return n > 0 ? texto.repeated(n) : QString();
}

int c_relatorios::AjustarLargura(const QString& texto, int coluna, int limite)
{
    return ajustarcomprimento(fontelista::caracteres(texto), coluna, limite);
}

int c_relatorios::ajustarcomprimento(qsizetype comprimento, int coluna, int limite)
{
    qint16& largura = m_larguras[coluna];
    if (comprimento >= limite)
        largura = largura16(limite);
    else if (comprimento > largura)
        largura = largura16(comprimento);
    return largura;
}

// The lines are built as UTF-8 straight into one byte buffer through a pointer; a line's room is taken for
// its worst case, and the buffer goes to the output whenever that room is missing.
struct c_relatorios::bloco {
    QByteArray dados;
    char* p;
    char* fim;

    bloco() : dados(tamanhobloco, Qt::Uninitialized), p(dados.data()), fim(p + dados.size()) {}
};

char* c_relatorios::reservar(bloco& b, qsizetype n)
{
    if (b.fim - b.p >= n)
        return b.p;
    escrever(b);
    if (b.dados.size() < n) {
        b.dados = QByteArray(n, Qt::Uninitialized);
        b.p = b.dados.data();
        b.fim = b.p + n;
    }
    return b.p;
}

void c_relatorios::escrever(bloco& b)
{
    const char* inicio = b.dados.constData();
    const qsizetype total = b.p - inicio;
    b.p = b.dados.data();
    if (total == 0 || !m_saida || !m_saida->isWritable())
        return;
    if (!escrevertudo(*m_saida, inicio, total))
        m_escritacompleta = false;
}

void c_relatorios::progresso(bloco& b, int linha, int total, int& ultimo)
{
    if (!m_tembarra)
        return;
    // Whole percents; told only when the percent moves, and only over rows already written.
    const int valor = int(qint64(linha) * 100 / total);
    if (valor == ultimo)
        return;
    ultimo = valor;
    escrever(b);
    m_barra(valor);
}

bool c_relatorios::Exportar_listaparaTXT(const fontelista& ListView, bool Encabezado)
{
    m_escritacompleta = true;
    const int R = ListView.linhas();
    if (R <= 0)
        return false;
    const int C = std::max(ListView.colunas(), 0);
    const int maxletra = m_maxletra;

    // Widths: headers first, so no column is narrower than its header short of the caps; then every cell.
    m_larguras = QList<qint16>(C + 1, 0);
    QStringList cabecalhos;
    cabecalhos.reserve(C);
    for (int i = 1; i <= C; ++i) {
        cabecalhos.append(ListView.cabecalho(i));
        m_larguras[i] = largura16(fontelista::caracteres(cabecalhos.last()));
    }
    // A column reaches its cap as soon as one cell does, and is otherwise as wide as its longest cell: the
    // longest cell of each column settles it, and a list may know those lengths without making the texts. The
    // writing pass then reads the rows once, into the same few texts.
    std::vector<QString> fila(size_t(std::max(C, 1)));
    QString* const t = fila.data();
    std::vector<qsizetype> maiores(size_t(std::max(C, 1)));
    if (C > 0)
        ListView.maiorescomprimentos(maiores.data());
    for (int j = 0; j < C; ++j)
        ajustarcomprimento(maiores[size_t(j)], j + 1, j == 0 ? capprimeira : maxletra);
    std::vector<qsizetype> larguras(size_t(C) + 1, 0);
    qsizetype larguralinha = 2;
    for (int i = 1; i <= C; ++i) {
        larguras[size_t(i)] = std::max<qsizetype>(m_larguras[i], 0);
        larguralinha += larguras[size_t(i)] + 2;
    }

    bloco b;
    if (Encabezado) {
        for (int i = 1; i <= C; ++i) {
            const qsizetype w = larguras[size_t(i)];
            // A header longer than a capped column is cut to it, so every column keeps its place.
            const QStringView h = primeiros(cabecalhos[i - 1], w);
            char* p = reservar(b, 3 * h.size() + w + 2);
            p = emutf8(p, h);
            p = espacos(p, w - fontelista::caracteres(h));
            b.p = literal(p, "  ");
        }
        b.p = literal(reservar(b, 2), "\r\n");
        QByteArray regra;
        for (int i = 1; i <= C; ++i)
            regra += RepetirTexto(m_letra, m_larguras[i]).toUtf8() + "  ";
        regra += "\r\n";
        b.p = copiar(reservar(b, regra.size()), regra.constData(), size_t(regra.size()));
    }

    // A list that keeps its texts as UTF-8 hands out the report's own bytes and their lengths.
    std::vector<fontelista::celulautf8> celulas(size_t(std::max(C, 1)));
    const bool listautf8 = C > 0 && ListView.lerlinhautf8(0, celulas.data());
    int ultimo = -1;
    for (int r = 1; r <= R && listautf8; ++r) {
        ListView.lerlinhautf8(r - 1, celulas.data());
        qsizetype maximo = larguralinha;
        for (int j = 0; j < C; ++j)
            maximo += celulas[size_t(j)].bytes;
        char* p = reservar(b, maximo);
        // The line is laid over spaces in one go, so each cell only copies its bytes and steps over its filling
        // and its gutter.
        std::memset(p, ' ', size_t(maximo));
        for (int j = 0; j < C; ++j) {
            const fontelista::celulautf8& c = celulas[size_t(j)];
            const qsizetype w = larguras[size_t(j) + 1];
            if (j == 0 && c.caracteres > capprimeira) {
                p = copiar(p, c.dados, size_t(utf8::prefixo(c.dados, c.bytes, capprimeira)));
            } else if (j > 0 && c.caracteres >= maxletra && c.caracteres > 0) {
                p = copiar(p, c.dados, size_t(utf8::prefixo(c.dados, c.bytes, maxletra)));
            } else {
                p = copiar(p, c.dados, size_t(c.bytes));
                p += std::max<qsizetype>(w - c.caracteres, 0);
            }
            p += 2;
        }
        b.p = literal(p, "\r\n");
        progresso(b, r, R, ultimo);
    }
    for (int r = 1; r <= R && !listautf8; ++r) {
        if (C > 0)
            ListView.lerlinha(r - 1, t);
        // Room for the whole line: every cell's UTF-8 (at most 3 bytes a unit), fillings and gutters.
        qsizetype maximo = larguralinha;
        for (int j = 0; j < C; ++j)
            maximo += 3 * t[j].size();
        char* p = reservar(b, maximo);
        for (int j = 0; j < C; ++j) {
            const qsizetype w = larguras[size_t(j) + 1];
            const qsizetype unidades = t[j].size();
            // A cell with no more units than its cap allows cannot be cut (a character is at least one unit):
            // it is written at once, and its characters are counted on the way.
            if (j == 0 ? unidades <= capprimeira : (unidades < maxletra || unidades == 0)) {
                qsizetype pares = 0;
                p = utf8::escrever(p, t[j], pares);
                p = espacos(p, w - (unidades - pares));
                p = literal(p, "  ");
                continue;
            }
            const qsizetype comprimento = fontelista::caracteres(t[j]);
            if (j == 0 && comprimento > capprimeira) {
                p = emutf8(p, primeiros(t[j], capprimeira));
            } else if (j > 0 && comprimento >= maxletra && comprimento > 0) {
                p = emutf8(p, primeiros(t[j], maxletra));
            } else {
                p = emutf8(p, t[j]);
                p = espacos(p, w - comprimento);
            }
            p = literal(p, "  ");
        }
        b.p = literal(p, "\r\n");
        progresso(b, r, R, ultimo);
    }
    escrever(b);
    return true;
}

bool c_relatorios::Exportar_listaparaHTML(const fontelista& ListView)
{
    m_escritacompleta = true;
    const int R = ListView.linhas();
    if (R <= 0)
        return false;
    const int C = std::max(ListView.colunas(), 0);

    bloco b;
    b.p = literal(reservar(b, 64), "<table border='2' align='center'>\r\n\r\n<tr>\r\n");
    for (int i = 1; i <= C; ++i) {
        const QString h = ListView.cabecalho(i);
        char* p = reservar(b, maxhtml * h.size() + 64);
        p = literal(p, "<TH nowrap bgcolor='#FFFFCC'>");
        p = utf8::escreverhtml(p, h);
        b.p = literal(p, "</th>\r\n");
    }
    b.p = literal(reservar(b, 8), "</tr>\r\n");

    int ultimo = -1;
    std::vector<QString> fila(size_t(std::max(C, 1)));
    std::vector<fontelista::celulautf8> celulas(size_t(std::max(C, 1)));
    const bool listautf8 = C > 0 && ListView.lerlinhautf8(0, celulas.data());
    for (int r = 1; r <= R; ++r) {
        b.p = literal(reservar(b, 8), "<tr>\r\n");
        if (listautf8) {
            ListView.lerlinhautf8(r - 1, celulas.data());
            for (int j = 0; j < C; ++j) {
                const fontelista::celulautf8& c = celulas[size_t(j)];
                char* p = reservar(b, maxhtml * c.bytes + 32);
                p = literal(p, "<td nowrap>");
                p = c.semmarcacao ? copiar(p, c.dados, size_t(c.bytes)) : utf8::copiarhtml(p, c.dados, c.bytes);
                b.p = literal(p, "&nbsp;</td>\r\n");
            }
            b.p = literal(reservar(b, 8), "</tr>\r\n");
            progresso(b, r, R, ultimo);
            continue;
        }
        if (C > 0)
            ListView.lerlinha(r - 1, fila.data());
        for (int j = 0; j < C; ++j) {
            const QString& t = fila[size_t(j)];
            char* p = reservar(b, maxhtml * t.size() + 32);
            p = literal(p, "<td nowrap>");
            p = utf8::escreverhtml(p, t);
            b.p = literal(p, "&nbsp;</td>\r\n");
        }
        b.p = literal(reservar(b, 8), "</tr>\r\n");
        progresso(b, r, R, ultimo);
    }
    b.p = literal(reservar(b, 16), "</table>\r\n");
    escrever(b);
    return true;
}

bool escrevertudo(QIODevice& saida, const char* dados, qsizetype tamanho)
{
    qsizetype feito = 0;
    while (feito < tamanho) {
        const qint64 n = saida.write(dados + feito, tamanho - feito);
        if (n <= 0)
            return false;
        feito += n;
    }
    return true;
}

bool escrevertudo(QIODevice& saida, const QByteArray& bytes)
{
    return escrevertudo(saida, bytes.constData(), bytes.size());
}
