// SPDX-License-Identifier: GPL-3.0-or-later
// The list exporter over random tables: it never crashes; the text table keeps every line the same width and
// one line per row; the HTML table escapes what the cells hold, so their texts never add markup. The main list,
// which hands the exporter its cells as UTF-8, makes the same bytes as a plain table holding the same cells.
#include "lista/modelolista.h"
#include "reports/c_relatorios.h"
#include "reports/tabelamemoria.h"
#include "store/datas.h"
#include "verificar.h"

#include <QBuffer>
#include <cstdint>

namespace {

struct entrada {
    QStringList cabecalhos;
    QList<QStringList> linhas;
    qint16 maxletra = 200;
    QString letra;
    bool encabezado = true;
};

// Layout of the input: 4 bytes of settings, then the cells, separated by 0x1F, rows by 0x1E.
entrada ler(const uint8_t* dados, size_t tamanho)
{
    entrada e;
    if (tamanho < 4)
        return e;
    const int colunas = 1 + dados[0] % 5;
    e.maxletra = qint16((dados[1] | (dados[2] << 8)) % 400 - 40);
    e.encabezado = dados[3] & 1;
    e.letra = (dados[3] & 2) ? QString() : QString(QChar(u'!' + (dados[3] >> 2)));
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(dados + 4), qsizetype(tamanho - 4));
    const QStringList blocos = texto.split(QChar(0x1E));
    e.cabecalhos = blocos.value(0).split(QChar(0x1F));
    while (e.cabecalhos.size() < colunas)
        e.cabecalhos.append(QString());
    e.cabecalhos = e.cabecalhos.mid(0, colunas);
    for (qsizetype i = 1; i < blocos.size() && i < 200; ++i)
        e.linhas.append(blocos[i].split(QChar(0x1F)).mid(0, colunas));
    return e;
}

tabelamemoria tabela(const entrada& e, bool neutro)
{
    const auto limpar = [neutro](QStringList l) {
        if (neutro)
            for (QString& s : l)
                for (QChar& c : s)
                    if (c == u'<' || c == u'>' || c == u'&' || c == u'"')
                        c = u'x';
        return l;
    };
    tabelamemoria t(limpar(e.cabecalhos));
    for (const QStringList& l : e.linhas)
        t.acrescentar(limpar(l));
    return t;
}

QByteArray exportar(const entrada& e, const fontelista& lista, bool html)
{
    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    c_relatorios r(&saida);
    r.Max_LetraForFields(e.maxletra);
    r.mLetraTXT(e.letra);
    const bool escrito = html ? r.Exportar_listaparaHTML(lista) : r.Exportar_listaparaTXT(lista, e.encabezado);
    VERIFICAR(escrito == (lista.linhas() > 0));
    VERIFICAR(r.escritacompleta());
    return saida.data();
}

QByteArray exportar(const entrada& e, bool html, bool neutro)
{
    return exportar(e, tabela(e, neutro), html);
}

// The rows as the main list holds them: the first cell as the stored date (a day drawn from it when the cell
// is short, so real dates and raw texts both occur), the second as the heading.
void compararlistaprincipal(const entrada& e)
{
    const QStringList cabecalhos{e.cabecalhos.value(0), e.cabecalhos.value(1), e.cabecalhos.value(2)};
    const QDate hoje(2026, 3, 15);
    modelolista modelo(cabecalhos);
    tabelamemoria plana(cabecalhos);
    modelo.iniciarcarga(hoje);
    qint64 chave = 0;
    for (const QStringList& l : e.linhas) {
        QString data = l.value(0);
        if (data.size() < 3)
            data = datas::textoarmazenado(hoje.addDays(qint64(qHash(data) % 40000) - 20000));
        modelo.acrescentar(++chave, data, l.value(1));
    }
    modelo.concluircarga();
    for (int r = 0; r < modelo.linhas(); ++r)
        plana.acrescentar({modelo.celula(r, 0), modelo.celula(r, 1), modelo.celula(r, 2)});
    VERIFICAR(exportar(e, modelo, false) == exportar(e, plana, false));
    VERIFICAR(exportar(e, modelo, true) == exportar(e, plana, true));
}

// The raw input as the file's own bytes for a heading, and its start for a date: the main list takes them as they
// are exactly when they are well-formed text without U+FFFE or U+FFFF, and then shows and reports what the same
// texts decoded would give, byte for byte.
void compararbytes(const uint8_t* dados, size_t tamanho)
{
    const char* s = reinterpret_cast<const char*>(dados);
    const qsizetype n = qsizetype(std::min<size_t>(tamanho, 4096));
    const qsizetype ndata = std::min<qsizetype>(n, 10);
    const QDate hoje(2026, 3, 15);
    const QStringList cabecalhos{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const auto tomado = [](const QString& t, const char* b, qsizetype k) {
        return t.toUtf8() == QByteArray(b, k) && !t.contains(QChar(0xFFFE)) && !t.contains(QChar(0xFFFF));
    };
    const QString titulo = QString::fromUtf8(s, n);
    const QString data = QString::fromUtf8(s, ndata);
    modelolista direta(cabecalhos);
    modelolista decodificada(cabecalhos);
    direta.iniciarcarga(hoje);
    decodificada.iniciarcarga(hoje);
    const bool aceita = direta.acrescentarutf8(7, s, ndata, s, n);
    VERIFICAR(aceita == (tomado(titulo, s, n) && tomado(data, s, ndata)));
    decodificada.acrescentar(7, data, titulo);
    direta.concluircarga();
    decodificada.concluircarga();
    if (!aceita) {
        VERIFICAR(direta.linhas() == 0);
        return;
    }
    VERIFICAR(direta.linhas() == 1 && direta.chave(0) == 7);
    fontelista::celulautf8 a[3], b[3];
    VERIFICAR(direta.lerlinhautf8(0, a) && decodificada.lerlinhautf8(0, b));
    for (int c = 0; c < 3; ++c) {
        VERIFICAR(direta.celula(0, c) == decodificada.celula(0, c));
        VERIFICAR(QByteArray(a[c].dados, a[c].bytes) == QByteArray(b[c].dados, b[c].bytes));
        VERIFICAR(a[c].caracteres == b[c].caracteres);
    }
}

bool semquebras(const entrada& e)
{
    const auto tem = [](const QString& s) {
        for (QChar c : s)
            if (c == u'\r' || c == u'\n' || c.category() == QChar::Separator_Line ||
                c.category() == QChar::Separator_Paragraph || c.isSurrogate())
                return true;
        return false;
    };
    for (const QString& s : e.cabecalhos)
        if (tem(s))
            return false;
    for (const QStringList& l : e.linhas)
        for (const QString& s : l)
            if (tem(s))
                return false;
    return !tem(e.letra);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const entrada e = ler(dados, tamanho);

    const QByteArray txt = exportar(e, false, false);
    if (!e.linhas.isEmpty() && e.maxletra > 0 && semquebras(e)) {
        QList<QByteArray> linhas = txt.split('\n');
        VERIFICAR(linhas.takeLast().isEmpty()); // ends with a line end
        VERIFICAR(linhas.size() == e.linhas.size() + (e.encabezado ? 2 : 0));
        const qsizetype largura = QString::fromUtf8(linhas[0]).toUcs4().size();
        for (const QByteArray& l : linhas) {
            VERIFICAR(l.endsWith('\r'));
            VERIFICAR(QString::fromUtf8(l).toUcs4().size() == largura);
        }
    }

    const QByteArray html = exportar(e, true, false);
    const QByteArray neutro = exportar(e, true, true);
    VERIFICAR(html.count('<') == neutro.count('<'));
    VERIFICAR(html.count('>') == neutro.count('>'));

    compararlistaprincipal(e);
    compararbytes(dados, tamanho);
    return 0;
}
