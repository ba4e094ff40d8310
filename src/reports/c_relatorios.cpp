#include "reports/c_relatorios.h"

#include "reports/fontelista.h"

#include <QIODevice>
#include <QStringView>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The first column is never wider than this.
constexpr int capprimeira = 35;
// Bytes gathered before one write to the output.
constexpr qsizetype tamanhobloco = 256 * 1024;

// Lengths and cuts count characters, so a character outside the basic plane counts once and is never split.
qsizetype caracteres(QStringView s)
{
    qsizetype pares = 0;
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i + 1 < n; ++i)
        if (QChar::isHighSurrogate(p[i]) && QChar::isLowSurrogate(p[i + 1])) {
            ++pares;
            ++i;
        }
    return n - pares;
}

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

// The lines are built as UTF-8 straight into one byte buffer: room is taken for the worst case, filled
// through a pointer, and the buffer is cut back to what was used.
char* abrir(QByteArray& b, qsizetype n)
{
    const qsizetype usado = b.size();
    b.resize(usado + n);
    return b.data() + usado;
}

void fechar(QByteArray& b, const char* p)
{
    b.resize(p - b.constData());
}

char* copiar(char* p, const char* texto, size_t n)
{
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

// At most 3 bytes for each UTF-16 unit.
char* utf8(char* p, QStringView t)
{
    const char16_t* s = t.utf16();
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            *p++ = char(c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            const char32_t u = QChar::surrogateToUcs4(c, s[++i]);
            *p++ = char(0xF0 | (u >> 18));
            *p++ = char(0x80 | ((u >> 12) & 0x3F));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else {
            const char16_t v = QChar::isSurrogate(c) ? char16_t(0xFFFD) : c;
            *p++ = char(0xE0 | (v >> 12));
            *p++ = char(0x80 | ((v >> 6) & 0x3F));
            *p++ = char(0x80 | (v & 0x3F));
        }
    }
    return p;
}

// The longest escape is "&quot;", 6 bytes for one unit.
constexpr qsizetype maxhtml = 6;

char* utf8html(char* p, QStringView t)
{
    const char16_t* s = t.utf16();
    const qsizetype n = t.size();
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c != u'<' && c != u'>' && c != u'&' && c != u'"')
            continue;
        p = utf8(p, t.sliced(inicio, i - inicio));
        if (c == u'<')
            p = literal(p, "&lt;");
        else if (c == u'>')
            p = literal(p, "&gt;");
        else if (c == u'&')
            p = literal(p, "&amp;");
        else
            p = literal(p, "&quot;");
        inicio = i + 1;
    }
    return utf8(p, t.sliced(inicio));
}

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

void c_relatorios::Progresbar(QObject* ProgressBar)
{
    if (EhBarraProgresso(ProgressBar)) {
        m_barra = ProgressBar;
        m_tembarra = true;
    } else {
        m_barra.clear();
        m_tembarra = false;
    }
}

bool c_relatorios::EhBarraProgresso(const QObject* objeto)
{
    return objeto && qstrcmp(objeto->metaObject()->className(), "QProgressBar") == 0;
}

QString c_relatorios::RepetirTexto(const QString& texto, int n)
{
    return n > 0 ? texto.repeated(n) : QString();
}

int c_relatorios::AjustarLargura(const QString& texto, int coluna, int limite)
{
    return ajustarcomprimento(caracteres(texto), coluna, limite);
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

void c_relatorios::escrever(QByteArray& bloco)
{
    if (bloco.isEmpty())
        return;
    if (m_saida && m_saida->isWritable()) {
        // A device may take part of a piece; the rest is offered again until it takes nothing.
        qsizetype feito = 0;
        while (feito < bloco.size()) {
            const qint64 n = m_saida->write(bloco.constData() + feito, bloco.size() - feito);
            if (n <= 0) {
                m_escritacompleta = false;
                break;
            }
            feito += n;
        }
    }
    bloco.resize(0);
}

void c_relatorios::progresso(QByteArray& bloco, int linha, int total, int& ultimo)
{
    if (!m_tembarra || !m_barra)
        return;
    // The bar shows whole percents; it moves only when the percent does, and only over rows already written.
    const int valor = int(qint64(linha) * 100 / total);
    if (valor == ultimo)
        return;
    ultimo = valor;
    escrever(bloco);
    m_barra->setProperty("value", valor);
}

bool c_relatorios::Exportar_listaparaTXT(const QString&, const fontelista& ListView, bool Encabezado)
{
    m_escritacompleta = true;
    const int R = ListView.linhas();
    if (R <= 0)
        return false;
    const int C = std::max(ListView.colunas(), 0);
    const int maxletra = m_maxletra;

    // Widths: headers first, so no column is narrower than its header short of the caps; then every cell.
    // The texts are read once and kept for the writing pass.
    m_larguras = QList<qint16>(C + 1, 0);
    QStringList cabecalhos;
    cabecalhos.reserve(C);
    for (int i = 1; i <= C; ++i) {
        cabecalhos.append(ListView.cabecalho(i));
        m_larguras[i] = largura16(caracteres(cabecalhos.last()));
    }
    std::vector<QString> celulas;
    std::vector<qsizetype> comprimentos;
    if (C > 0) {
        celulas.reserve(size_t(R) * size_t(C));
        comprimentos.reserve(size_t(R) * size_t(C));
        for (int r = 1; r <= R; ++r) {
            for (int j = 0; j < C; ++j) {
                celulas.push_back(j == 0 ? ListView.texto(r) : ListView.subitem(r, j));
                comprimentos.push_back(caracteres(celulas.back()));
                ajustarcomprimento(comprimentos.back(), j + 1, j == 0 ? capprimeira : maxletra);
            }
        }
    }
    std::vector<qsizetype> larguras(size_t(C) + 1, 0);
    for (int i = 1; i <= C; ++i)
        larguras[size_t(i)] = std::max<qsizetype>(m_larguras[i], 0);

    QByteArray bloco;
    bloco.reserve(tamanhobloco + 1024);

    if (Encabezado) {
        for (int i = 1; i <= C; ++i) {
            const qsizetype w = larguras[size_t(i)];
            // A header longer than a capped column is cut to it, so every column keeps its place.
            const QStringView h = primeiros(cabecalhos[i - 1], w);
            char* p = abrir(bloco, 3 * h.size() + w + 2);
            p = utf8(p, h);
            p = espacos(p, w - caracteres(h));
            p = literal(p, "  ");
            fechar(bloco, p);
        }
        char* p = abrir(bloco, 2);
        fechar(bloco, literal(p, "\r\n"));
        QByteArray regra;
        for (int i = 1; i <= C; ++i)
            regra += RepetirTexto(m_letra, m_larguras[i]).toUtf8() + "  ";
        bloco += regra + "\r\n";
    }

    int ultimo = -1;
    size_t k = 0;
    for (int r = 1; r <= R; ++r) {
        for (int j = 0; j < C; ++j, ++k) {
            const QString& t = celulas[k];
            const qsizetype n = comprimentos[k];
            const qsizetype w = larguras[size_t(j) + 1];
            char* p = abrir(bloco, 3 * t.size() + w + 2);
            if (j == 0 && n > capprimeira) {
                p = utf8(p, primeiros(t, capprimeira));
            } else if (j > 0 && n >= maxletra && n > 0) {
                p = utf8(p, primeiros(t, maxletra));
            } else {
                p = utf8(p, t);
                p = espacos(p, w - n);
            }
            fechar(bloco, literal(p, "  "));
        }
        char* p = abrir(bloco, 2);
        fechar(bloco, literal(p, "\r\n"));
        progresso(bloco, r, R, ultimo);
        if (bloco.size() >= tamanhobloco)
            escrever(bloco);
    }
    escrever(bloco);
    return true;
}

bool c_relatorios::Exportar_listaparaHTML(const fontelista& ListView, const QString&, const QString&, const QString&)
{
    m_escritacompleta = true;
    const int R = ListView.linhas();
    if (R <= 0)
        return false;
    const int C = std::max(ListView.colunas(), 0);

    QByteArray bloco;
    bloco.reserve(tamanhobloco + 1024);
    bloco.append("<table border='2' align='center'>\r\n\r\n<tr>\r\n");
    for (int i = 1; i <= C; ++i) {
        const QString h = ListView.cabecalho(i);
        char* p = abrir(bloco, maxhtml * h.size() + 64);
        p = literal(p, "<TH nowrap bgcolor='#FFFFCC'>");
        p = utf8html(p, h);
        fechar(bloco, literal(p, "</th>\r\n"));
    }
    bloco.append("</tr>\r\n");

    int ultimo = -1;
    for (int r = 1; r <= R; ++r) {
        char* p = abrir(bloco, 6);
        fechar(bloco, literal(p, "<tr>\r\n"));
        for (int j = 0; j < C; ++j) {
            const QString t = j == 0 ? ListView.texto(r) : ListView.subitem(r, j);
            p = abrir(bloco, maxhtml * t.size() + 32);
            p = literal(p, "<td nowrap>");
            p = utf8html(p, t);
            fechar(bloco, literal(p, "&nbsp;</td>\r\n"));
        }
        p = abrir(bloco, 7);
        fechar(bloco, literal(p, "</tr>\r\n"));
        progresso(bloco, r, R, ultimo);
        if (bloco.size() >= tamanhobloco)
            escrever(bloco);
    }
    bloco.append("</table>\r\n");
    escrever(bloco);
    return true;
}
