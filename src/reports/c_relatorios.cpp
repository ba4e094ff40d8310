#include "reports/c_relatorios.h"

#include "reports/fontelista.h"

#include <QIODevice>
#include <QStringView>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The first column is never wider than this.
constexpr int capprimeira = 35;
// Bytes gathered before one write to the output.
constexpr qsizetype tamanhobloco = 256 * 1024;
// Milliseconds between two paints of the progress bar.
constexpr qint64 intervalopintura = 40;

// Lengths and cuts count characters, so a character outside the basic plane counts once and is never split.
qsizetype caracteres(QStringView s)
{
    return fontelista::caracteres(s);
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

// UTF-8 straight from the UTF-16 units, in one pass: at most 3 bytes a unit (a surrogate pair, two units, makes
// 4). A lone surrogate becomes U+FFFD. The HTML form also writes the four characters that would start markup as
// their entities; the longest, "&quot;", takes 6 bytes for one unit.
// Surrogates and, in HTML, the characters that would start markup take the slow way. Spaces, digits and
// punctuation are frequent and sit among those characters, so the test is worked out without branching.
template <bool html> bool incomum(char16_t c)
{
    const bool substituto = (c & 0xF800) == 0xD800;
    if constexpr (html) {
        constexpr quint64 marcacao = (quint64(1) << '<') | (quint64(1) << '>') | (quint64(1) << '&') |
                                     (quint64(1) << '"');
        return substituto | ((c < 64) & bool((marcacao >> (c & 63)) & 1));
    }
    return substituto;
}

// One unit, or a surrogate pair, at s; returns past what it read. Headings mix scripts from one character to
// the next, so the common case works out its bytes without branching on the character's size: it writes three
// and keeps one, two or three, which the room taken (three bytes a unit at least) always allows.
template <bool html>
const char16_t* codificarum(char*& p, const char16_t* s, const char16_t* fim, qsizetype& pares)
{
    const char16_t c = *s++;
    if (!incomum<html>(c)) [[likely]] {
        static constexpr unsigned char prefixo[3] = {0x00, 0xC0, 0xE0};
        const unsigned u = c;
        const unsigned tres = u >= 0x800;
        const unsigned bytes = (u >= 0x80) + tres; // beyond the first
        p[0] = char(prefixo[bytes] | (u >> (6 * bytes)));
        p[1] = char(0x80 | ((u >> (6 * tres)) & 0x3F));
        p[2] = char(0x80 | (u & 0x3F));
        p += 1 + bytes;
    } else if (c == u'<') {
        p = literal(p, "&lt;");
    } else if (c == u'>') {
        p = literal(p, "&gt;");
    } else if (c == u'&') {
        p = literal(p, "&amp;");
    } else if (c == u'"') {
        p = literal(p, "&quot;");
    } else if (QChar::isHighSurrogate(c) && s < fim && QChar::isLowSurrogate(*s)) {
        const char32_t u = QChar::surrogateToUcs4(c, *s++);
        ++pares;
        *p++ = char(0xF0 | (u >> 18));
        *p++ = char(0x80 | ((u >> 12) & 0x3F));
        *p++ = char(0x80 | ((u >> 6) & 0x3F));
        *p++ = char(0x80 | (u & 0x3F));
    } else {
        // A lone surrogate.
        p = literal(p, "\xEF\xBF\xBD");
    }
    return s;
}

// Also counts the surrogate pairs it wrote, so the characters of t are its units less those.
template <bool html> char* codificar(char* p, QStringView t, qsizetype& pares)
{
    const char16_t* s = t.utf16();
    const char16_t* const fim = s + t.size();
#ifdef __SSE2__
    // Eight units at a time where they are plain ASCII with nothing to escape, as dates, counts and most of
    // every heading are: narrowed to bytes in one step. Eight that are not go one by one.
    const __m128i naoascii = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (fim - s >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        __m128i simples = _mm_cmpeq_epi16(_mm_and_si128(v, naoascii), zero);
        if constexpr (html) {
            const __m128i marcacao = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('<')), _mm_cmpeq_epi16(v, _mm_set1_epi16('>'))),
                _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('&')), _mm_cmpeq_epi16(v, _mm_set1_epi16('"'))));
            simples = _mm_andnot_si128(marcacao, simples);
        }
        if (_mm_movemask_epi8(simples) == 0xFFFF) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
            p += 8;
            s += 8;
            continue;
        }
        // A pair may end one unit past these eight.
        for (const char16_t* limite = s + 8; s < limite;)
            s = codificarum<html>(p, s, fim, pares);
    }
#endif
    while (s < fim)
        s = codificarum<html>(p, s, fim, pares);
    return p;
}

char* utf8(char* p, QStringView t)
{
    qsizetype pares = 0;
    return codificar<false>(p, t, pares);
}

constexpr qsizetype maxhtml = 6;

char* utf8html(char* p, QStringView t)
{
    qsizetype pares = 0;
    return codificar<true>(p, t, pares);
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
    // A device may take part of a piece; the rest is offered again until it takes nothing.
    qsizetype feito = 0;
    while (feito < total) {
        const qint64 n = m_saida->write(inicio + feito, total - feito);
        if (n <= 0) {
            m_escritacompleta = false;
            break;
        }
        feito += n;
    }
}

void c_relatorios::progresso(bloco& b, int linha, int total, int& ultimo)
{
    if (!m_tembarra || !m_barra)
        return;
    // The bar shows whole percents; it moves only when the percent does, and only over rows already written.
    const int valor = int(qint64(linha) * 100 / total);
    if (valor == ultimo)
        return;
    ultimo = valor;
    escrever(b);
    // Every value reaches the bar, but the bar paints itself at once on each one, and a hundred synchronous
    // repaints cost more than writing a long list. Between two paints some tens of milliseconds apart the
    // value is set with painting held; the first and the last values are always painted.
    const bool pintar = valor == 100 || !m_ritmo.isValid() || m_ritmo.elapsed() >= intervalopintura;
    if (pintar) {
        m_barra->setProperty("value", valor);
        m_ritmo.start();
        return;
    }
    m_barra->setProperty("updatesEnabled", false);
    m_barra->setProperty("value", valor);
    m_barra->setProperty("updatesEnabled", true);
}

bool c_relatorios::Exportar_listaparaTXT(const QString&, const fontelista& ListView, bool Encabezado)
{
    m_escritacompleta = true;
    m_ritmo.invalidate();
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
        m_larguras[i] = largura16(caracteres(cabecalhos.last()));
    }
    // The widths need only the cells' lengths, which a list may give without making the texts; the writing pass
    // reads the texts themselves into the same few strings. Two reads cost less than keeping every cell of a long
    // list.
    std::vector<QString> fila(size_t(std::max(C, 1)));
    QString* const t = fila.data();
    std::vector<qsizetype> medidas(size_t(std::max(C, 1)));
    for (int r = 1; r <= R && C > 0; ++r) {
        ListView.comprimentos(r, t, medidas.data());
        for (int j = 0; j < C; ++j)
            ajustarcomprimento(medidas[size_t(j)], j + 1, j == 0 ? capprimeira : maxletra);
    }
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
            p = utf8(p, h);
            p = espacos(p, w - caracteres(h));
            b.p = literal(p, "  ");
        }
        b.p = literal(reservar(b, 2), "\r\n");
        QByteArray regra;
        for (int i = 1; i <= C; ++i)
            regra += RepetirTexto(m_letra, m_larguras[i]).toUtf8() + "  ";
        regra += "\r\n";
        b.p = copiar(reservar(b, regra.size()), regra.constData(), size_t(regra.size()));
    }

    int ultimo = -1;
    for (int r = 1; r <= R; ++r) {
        if (C > 0)
            ListView.lerlinha(r, t);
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
                p = codificar<false>(p, t[j], pares);
                p = espacos(p, w - (unidades - pares));
                p = literal(p, "  ");
                continue;
            }
            const qsizetype comprimento = caracteres(t[j]);
            if (j == 0 && comprimento > capprimeira) {
                p = utf8(p, primeiros(t[j], capprimeira));
            } else if (j > 0 && comprimento >= maxletra && comprimento > 0) {
                p = utf8(p, primeiros(t[j], maxletra));
            } else {
                p = utf8(p, t[j]);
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

bool c_relatorios::Exportar_listaparaHTML(const fontelista& ListView, const QString&, const QString&, const QString&)
{
    m_escritacompleta = true;
    m_ritmo.invalidate();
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
        p = utf8html(p, h);
        b.p = literal(p, "</th>\r\n");
    }
    b.p = literal(reservar(b, 8), "</tr>\r\n");

    int ultimo = -1;
    std::vector<QString> fila(size_t(std::max(C, 1)));
    for (int r = 1; r <= R; ++r) {
        b.p = literal(reservar(b, 8), "<tr>\r\n");
        if (C > 0)
            ListView.lerlinha(r, fila.data());
        for (int j = 0; j < C; ++j) {
            const QString& t = fila[size_t(j)];
            char* p = reservar(b, maxhtml * t.size() + 32);
            p = literal(p, "<td nowrap>");
            p = utf8html(p, t);
            b.p = literal(p, "&nbsp;</td>\r\n");
        }
        b.p = literal(reservar(b, 8), "</tr>\r\n");
        progresso(b, r, R, ultimo);
    }
    b.p = literal(reservar(b, 16), "</table>\r\n");
    escrever(b);
    return true;
}
