#include "reports/c_relatorios.h"

#include "reports/fontelista.h"

#include <QIODevice>
#include <QVariant>
#include <QStringView>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The first column is never wider than this.
constexpr int capprimeira = 35;
// Text gathered before one write to the output.
constexpr qsizetype tamanhobloco = 32 * 1024;

const QString fimlinha = QStringLiteral("\r\n");
const QString margem = QStringLiteral("  ");

// Lengths and cuts count characters, so a character outside the basic plane counts once and is never split.
qsizetype caracteres(QStringView s)
{
    qsizetype pares = 0;
    const QChar* p = s.data();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i + 1 < n; ++i)
        if (p[i].isHighSurrogate() && p[i + 1].isLowSurrogate()) {
            ++pares;
            ++i;
        }
    return n - pares;
}

QStringView primeiros(QStringView s, qsizetype n)
{
    if (n <= 0)
        return s.first(0);
    qsizetype i = 0;
    const qsizetype total = s.size();
    for (qsizetype contados = 0; i < total && contados < n; ++contados)
        i += (s[i].isHighSurrogate() && i + 1 < total && s[i + 1].isLowSurrogate()) ? 2 : 1;
    return s.first(i);
}

void espacos(QString& bloco, qsizetype n)
{
    if (n > 0)
        bloco.resize(bloco.size() + n, QLatin1Char(' '));
}

qint16 largura16(qsizetype n)
{
    return qint16(std::clamp<qsizetype>(n, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

void anexarhtml(QString& bloco, QStringView texto)
{
    const auto especial = [](QChar c) {
        return c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('&') || c == QLatin1Char('"');
    };
    if (std::none_of(texto.begin(), texto.end(), especial)) {
        bloco.append(texto);
        return;
    }
    for (QChar c : texto) {
        if (c == QLatin1Char('<'))
            bloco.append(QLatin1String("&lt;"));
        else if (c == QLatin1Char('>'))
            bloco.append(QLatin1String("&gt;"));
        else if (c == QLatin1Char('&'))
            bloco.append(QLatin1String("&amp;"));
        else if (c == QLatin1Char('"'))
            bloco.append(QLatin1String("&quot;"));
        else
            bloco.append(c);
    }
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

void c_relatorios::escrever(QString& bloco)
{
    if (bloco.isEmpty())
        return;
    if (m_saida && m_saida->isWritable()) {
        // A device may take part of a piece; the rest is offered again until it takes nothing.
        const QByteArray bytes = bloco.toUtf8();
        qsizetype feito = 0;
        while (feito < bytes.size()) {
            const qint64 n = m_saida->write(bytes.constData() + feito, bytes.size() - feito);
            if (n <= 0) {
                m_escritacompleta = false;
                break;
            }
            feito += n;
        }
    }
    bloco.clear();
}

void c_relatorios::progresso(QString& bloco, int linha, int total, int& ultimo)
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

    QString bloco;
    bloco.reserve(tamanhobloco + 1024);

    if (Encabezado) {
        for (int i = 1; i <= C; ++i) {
            const int w = std::max<int>(m_larguras[i], 0);
            // A header longer than a capped column is cut to it, so every column keeps its place.
            const QStringView h = primeiros(cabecalhos[i - 1], w);
            bloco.append(h);
            espacos(bloco, w - caracteres(h));
            bloco.append(margem);
        }
        bloco.append(fimlinha);
        for (int i = 1; i <= C; ++i) {
            bloco.append(RepetirTexto(m_letra, m_larguras[i]));
            bloco.append(margem);
        }
        bloco.append(fimlinha);
    }

    int ultimo = -1;
    size_t k = 0;
    for (int r = 1; r <= R; ++r) {
        for (int j = 0; j < C; ++j, ++k) {
            const QString& t = celulas[k];
            const qsizetype n = comprimentos[k];
            const int w = std::max<int>(m_larguras[j + 1], 0);
            if (j == 0) {
                if (n > capprimeira) {
                    bloco.append(primeiros(t, capprimeira));
                } else {
                    bloco.append(t);
                    espacos(bloco, w - n);
                }
            } else if (n == 0) {
                espacos(bloco, w);
            } else if (n >= maxletra) {
                bloco.append(primeiros(t, maxletra));
            } else {
                bloco.append(t);
                espacos(bloco, w - n);
            }
            bloco.append(margem);
        }
        bloco.append(fimlinha);
        progresso(bloco, r, R, ultimo);
        if (bloco.size() >= tamanhobloco)
            escrever(bloco);
    }
    escrever(bloco);
    return true;
}

bool c_relatorios::Exportar_listaparaHTML(const fontelista& ListView, const QString&, const QString&,
                                          const QString&)
{
    m_escritacompleta = true;
    const int R = ListView.linhas();
    if (R <= 0)
        return false;
    const int C = std::max(ListView.colunas(), 0);

    QString bloco;
    bloco.reserve(tamanhobloco + 1024);
    bloco.append(QLatin1String("<table border='2' align='center'>\r\n\r\n"));
    bloco.append(QLatin1String("<tr>\r\n"));
    for (int i = 1; i <= C; ++i) {
        bloco.append(QLatin1String("<TH nowrap bgcolor='#FFFFCC'>"));
        anexarhtml(bloco, ListView.cabecalho(i));
        bloco.append(QLatin1String("</th>\r\n"));
    }
    bloco.append(QLatin1String("</tr>\r\n"));

    int ultimo = -1;
    for (int r = 1; r <= R; ++r) {
        bloco.append(QLatin1String("<tr>\r\n"));
        for (int j = 0; j < C; ++j) {
            bloco.append(QLatin1String("<td nowrap>"));
            anexarhtml(bloco, j == 0 ? ListView.texto(r) : ListView.subitem(r, j));
            bloco.append(QLatin1String("&nbsp;</td>\r\n"));
        }
        bloco.append(QLatin1String("</tr>\r\n"));
        progresso(bloco, r, R, ultimo);
        if (bloco.size() >= tamanhobloco)
            escrever(bloco);
    }
    bloco.append(QLatin1String("</table>\r\n"));
    escrever(bloco);
    return true;
}
