// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambientenucleo.h"
#include "lista/modelolista.h"
#include "lista/utf8.h"
#include "reports/c_relatorios.h"
#include "reports/tabelamemoria.h"
#include "store/datas.h"

#include <QBuffer>
#include <QRegularExpression>

using Linhas = QList<QStringList>;

namespace {

QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

QString rep(QChar c, int n)
{
    return QString(n, c);
}

// A text whose characters tell their positions apart, so a cut in the wrong place shows.
QString marcado(int n)
{
    // The letters repeat every 26, so marcado(35) is also the start of marcado(40) and ends in
    // 'i', the letter at index 34 % 26 = 8; one character more or less ends in another letter.
    QString s;
    for (int i = 0; i < n; ++i)
        s.append(QChar(u'a' + i % 26));
    return s;
}

// Each line gets its line end, the last one too, so an export has to finish with CR LF to match.
QByteArray juntar(const QStringList& linhas)
{
    QByteArray b;
    for (const QString& l : linhas)
        b += l.toUtf8() + "\r\n";
    return b;
}

tabelamemoria tabela(const QStringList& cabecalhos, const Linhas& linhas)
{
    tabelamemoria t(cabecalhos);
    for (const QStringList& l : linhas)
        t.acrescentar(l);
    return t;
}

// Takes at most porvez bytes a call and refuses everything past limite (none when negative), keeping what it
// took.
class saidacontida : public QIODevice {
public:
    saidacontida(qint64 limite, qint64 porvez) : m_limite(limite), m_porvez(porvez)
    {
        // With Unbuffered, nothing waits between write() and writeData(), so recebido() is what
        // the exporter has handed over so far. saidalimitada() reads it in the middle of an
        // export.
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    const QByteArray& recebido() const { return m_dados; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // May take just part of the data, as QIODevice allows, so the exporter has to offer the rest
    // again. With limite 100 and 96 bytes kept, a write of 50 takes 4; the next one finds no room
    // and gets -1, the error value.
    qint64 writeData(const char* dados, qint64 n) override
    {
        qint64 k = std::min(n, m_porvez);
        if (m_limite >= 0)
            k = std::min(k, m_limite - m_dados.size());
        if (k <= 0)
            return -1;
        m_dados.append(dados, k);
        return k;
    }

private:
    QByteArray m_dados;
    qint64 m_limite;
    qint64 m_porvez;
};

// The headings are 4, 23 and 14 characters long; the expected texts below pad to these widths
// unless a cell is longer.
const QStringList colunaslista = {QStringLiteral("Date"), QStringLiteral("Heading of the reminder"),
                                  QStringLiteral("Remaining days")};

} // namespace

class tst_c_relatorios : public QObject {
    Q_OBJECT

private slots:
    void texto_data();
    void texto();
    void html_data();
    void html();
    void contagemdecaracteres();
    void utf8valido_data();
    void utf8valido();
    void utf8validocomoqt();
    void htmldeutf8();
    void codificacao_data();
    void codificacao();
    void listasemlinhas();
    void saidaausente();
    void listaprincipal();
    void listaprincipalcomotabela_data();
    void listaprincipalcomotabela();
    void listagrande();
    void saidalimitada_data();
    void saidalimitada();
    void progresso_data();
    void progresso();
    void percentuais_data();
    void percentuais();
    void somentebarradeprogresso();
};

// A column is as wide as its longest text, heading or cell, up to a cap, and each column is
// followed by two blanks, the last one too. The rows show a default cap of 35 characters for the
// first column and of 200 for the second, and a smaller one set through maxletra.
void tst_c_relatorios::texto_data()
{
    QTest::addColumn<QStringList>("cabecalhos");
    QTest::addColumn<Linhas>("linhas");
    QTest::addColumn<bool>("encabezado");
    QTest::addColumn<int>("maxletra");  // 0 keeps the default
    QTest::addColumn<QString>("letra"); // null keeps the default
    QTest::addColumn<QStringList>("esperado");

    const QString letraspadrao;

    // The date is wider than its heading, so column one takes 10 from the cell; the other two keep
    // 23 and 14 from the headings. "Dentist" is 7 long and gets 16 blanks of padding and the two
    // that end the column, hence sp(18).
    QTest::newRow("larguras 10 23 14")
        << colunaslista << Linhas{{"15/03/2026", "Dentist", "5 Days"}} << true << 0 << letraspadrao
        << QStringList{"Date" + sp(6) + sp(2) + "Heading of the reminder" + sp(2) + "Remaining days" + sp(2),
                       rep('*', 10) + sp(2) + rep('*', 23) + sp(2) + rep('*', 14) + sp(2),
                       "15/03/2026" + sp(2) + "Dentist" + sp(18) + "5 Days" + sp(10)};

    // Leaving the heading out drops its line and the line of asterisks but not its part in the
    // widths.
    QTest::newRow("sem encabezado, ainda na largura do cabecalho")
        << colunaslista << Linhas{{"15/03/2026", "Dentist", "5 Days"}} << false << 0 << letraspadrao
        << QStringList{"15/03/2026" + sp(2) + "Dentist" + sp(18) + "5 Days" + sp(10)};

    // The long cell is cut at 35 and also sets the width, so "A" is padded with 34 blanks and
    // "short" with 30.
    QTest::newRow("primeira coluna limitada a 35")
        << QStringList{"A", "B"} << Linhas{{marcado(40), "b"}, {"short", "c"}} << true << 0 << letraspadrao
        << QStringList{"A" + sp(34) + sp(2) + "B" + sp(2), rep('*', 35) + sp(2) + "*" + sp(2),
                       marcado(35) + sp(2) + "b" + sp(2), "short" + sp(30) + sp(2) + "c" + sp(2)};

    // The lengths 199, 200 and 250 stand on both sides of the cap: the first two come out whole
    // and the third loses its last 50 characters.
    QTest::newRow("199 caracteres inteiros")
        << QStringList{"A", "B"} << Linhas{{"1", marcado(199)}, {"2", "x"}} << false << 0 << letraspadrao
        << QStringList{"1" + sp(2) + marcado(199) + sp(2), "2" + sp(2) + "x" + sp(198) + sp(2)};

    QTest::newRow("200 caracteres inteiros")
        << QStringList{"A", "B"} << Linhas{{"1", marcado(200)}, {"2", "x"}} << false << 0 << letraspadrao
        << QStringList{"1" + sp(2) + marcado(200) + sp(2), "2" + sp(2) + "x" + sp(199) + sp(2)};

    QTest::newRow("250 cortados em 200") << QStringList{"A", "B"} << Linhas{{"1", marcado(250)}, {"2", "x"}} << false
                                         << 0 << letraspadrao
                                         << QStringList{"1" + sp(2) + marcado(200) + sp(2),
                                                        "2" + sp(2) + "x" + sp(199) + sp(2)};

    // With the cap at 5 the third column is 5 wide because "abcdef" reaches it, so "xyz" gets two
    // blanks of padding before the two that end the column.
    QTest::newRow("Max_LetraForFields menor")
        << QStringList{"A", "B", "C"} << Linhas{{"1", "abcdefgh", "xyz"}, {"2", "ab", "abcdef"}} << false << 5
        << letraspadrao
        << QStringList{"1" + sp(2) + "abcde" + sp(2) + "xyz" + sp(2) + sp(2),
                       "2" + sp(2) + "ab" + sp(3) + sp(2) + "abcde" + sp(2)};

    // The cap holds for headings as well: "Heading" is cut to "Headi" and its line of asterisks is
    // 5 long.
    QTest::newRow("cabecalho maior que a coluna limitada")
        << QStringList{"Date", "Heading"} << Linhas{{"1", "abcdefgh"}} << true << 5 << letraspadrao
        << QStringList{"Date" + sp(2) + "Headi" + sp(2), rep('*', 4) + sp(2) + rep('*', 5) + sp(2),
                       "1" + sp(3) + sp(2) + "abcde" + sp(2)};

    // An empty cell and a cell missing from a short row come out alike, as blanks over the full
    // width; the second row has just two cells.
    QTest::newRow("subitem vazio") << colunaslista << Linhas{{"15/03/2026", "", "5 Days"}, {"16/03/2026", "Dentist"}}
                                   << false << 0 << letraspadrao
                                   << QStringList{"15/03/2026" + sp(2) + sp(23) + sp(2) + "5 Days" + sp(8) + sp(2),
                                                  "16/03/2026" + sp(2) + "Dentist" + sp(16) + sp(2) + sp(14) + sp(2)};

    // A column of width 0 still writes the two blanks that end a column, in the headings, in the
    // asterisks and in the row alike.
    QTest::newRow("coluna sem cabecalho e vazia tem largura 0")
        << QStringList{"A", "", "C"} << Linhas{{"a", "", "c"}} << true << 0 << letraspadrao
        << QStringList{"A" + sp(2) + sp(2) + "C" + sp(2), "*" + sp(2) + sp(2) + "*" + sp(2),
                       "a" + sp(2) + sp(2) + "c" + sp(2)};

    // Just the first character of the text draws the line, repeated to the width of each column.
    QTest::newRow("mLetraTXT de duas letras")
        << QStringList{"Ab", "Cde"} << Linhas{{"1", "2"}} << true << 0 << QStringLiteral("=#")
        << QStringList{"Ab" + sp(2) + "Cde" + sp(2), "==" + sp(2) + "===" + sp(2), "1" + sp(1) + sp(2) + "2" + sp(4)};

    // QStringLiteral("") is empty but not null, so it does replace the default; with no character
    // to draw, the line is made of blanks.
    QTest::newRow("mLetraTXT vazio") << QStringList{"Ab", "Cde"} << Linhas{{"1", "2"}} << true << 0
                                     << QStringLiteral("")
                                     << QStringList{"Ab" + sp(2) + "Cde" + sp(2), sp(2) + sp(2) + sp(3) + sp(2),
                                                    "1" + sp(1) + sp(2) + "2" + sp(4)};

    QTest::newRow("marcacao escrita sem mudanca")
        << QStringList{"<b>", "A & B"} << Linhas{{"<&>", "Buy <milk> & bread"}} << true << 0 << letraspadrao
        << QStringList{"<b>" + sp(2) + "A & B" + sp(13) + sp(2), rep('*', 3) + sp(2) + rep('*', 18) + sp(2),
                       "<&>" + sp(2) + "Buy <milk> & bread" + sp(2)};

    // Widths count characters: an accented letter is one, and so is a character outside the basic plane,
    // which a cut never splits.
    const QString clave = QStringLiteral("\U0001D11E");
    // The 34 letters and clave make 35 characters though they take 36 UTF-16 units, so a cap
    // counted in units would split the pair. The "zzzzz" after them is cut off.
    QTest::newRow("caracteres e nao unidades")
        << QStringList{"Dia", "Título"} << Linhas{{marcado(34) + clave + "zzzzz", "ação"}, {"1", "é"}} << true << 0
        << letraspadrao
        << QStringList{"Dia" + sp(32) + sp(2) + "Título" + sp(2), rep('*', 35) + sp(2) + rep('*', 6) + sp(2),
                       marcado(34) + clave + sp(2) + "ação" + sp(2) + sp(2),
                       "1" + sp(34) + sp(2) + "é" + sp(5) + sp(2)};
}

void tst_c_relatorios::texto()
{
    QFETCH(QStringList, cabecalhos);
    QFETCH(Linhas, linhas);
    QFETCH(bool, encabezado);
    QFETCH(int, maxletra);
    QFETCH(QString, letra);
    QFETCH(QStringList, esperado);

    const tabelamemoria lista = tabela(cabecalhos, linhas);
    QBuffer saida;
    QVERIFY(saida.open(QIODevice::WriteOnly));
    c_relatorios relatorio(&saida);
    if (maxletra)
        relatorio.Max_LetraForFields(qint16(maxletra));
    if (!letra.isNull())
        relatorio.mLetraTXT(letra);

    QVERIFY(relatorio.Exportar_listaparaTXT(lista, encabezado));
    QCOMPARE(QString::fromUtf8(saida.data()), QString::fromUtf8(juntar(esperado)));
}

void tst_c_relatorios::html_data()
{
    QTest::addColumn<QStringList>("cabecalhos");
    QTest::addColumn<Linhas>("linhas");
    QTest::addColumn<QStringList>("esperado");

    const QString th = QStringLiteral("<TH nowrap bgcolor='#FFFFCC'>");
    // Each cell ends in &nbsp;, so an empty one still has content. The empty line after the
    // opening tag belongs to the expected output.
    QTest::newRow("tres colunas, celula vazia")
        << colunaslista << Linhas{{"15/03/2026", "Dentist", "0 Days"}, {"16/03/2026", "", "1 Days"}}
        << QStringList{"<table border='2' align='center'>",
                       "",
                       "<tr>",
                       th + "Date</th>",
                       th + "Heading of the reminder</th>",
                       th + "Remaining days</th>",
                       "</tr>",
                       "<tr>",
                       "<td nowrap>15/03/2026&nbsp;</td>",
                       "<td nowrap>Dentist&nbsp;</td>",
                       "<td nowrap>0 Days&nbsp;</td>",
                       "</tr>",
                       "<tr>",
                       "<td nowrap>16/03/2026&nbsp;</td>",
                       "<td nowrap>&nbsp;</td>",
                       "<td nowrap>1 Days&nbsp;</td>",
                       "</tr>",
                       "</table>"};

    QTest::newRow("uma coluna")
        << QStringList{"Date"} << Linhas{{"a"}, {"b"}}
        << QStringList{
               "<table border='2' align='center'>", "",      "<tr>", th + "Date</th>",          "</tr>", "<tr>",
               "<td nowrap>a&nbsp;</td>",           "</tr>", "<tr>", "<td nowrap>b&nbsp;</td>", "</tr>", "</table>"};

    // The HTML report applies no column cap, so the cell of more than 300 characters stays whole
    // where the text report would cut it at 200.
    QTest::newRow("textos escapados e nao cortados")
        << QStringList{"<b>", "\"Q\" & A"} << Linhas{{"<&>", "Buy <milk> & bread " + marcado(300)}}
        << QStringList{"<table border='2' align='center'>",
                       "",
                       "<tr>",
                       th + "&lt;b&gt;</th>",
                       th + "&quot;Q&quot; &amp; A</th>",
                       "</tr>",
                       "<tr>",
                       "<td nowrap>&lt;&amp;&gt;&nbsp;</td>",
                       "<td nowrap>Buy &lt;milk&gt; &amp; bread " + marcado(300) + "&nbsp;</td>",
                       "</tr>",
                       "</table>"};
}

void tst_c_relatorios::html()
{
    QFETCH(QStringList, cabecalhos);
    QFETCH(Linhas, linhas);
    QFETCH(QStringList, esperado);

    const tabelamemoria lista = tabela(cabecalhos, linhas);
    QBuffer saida;
    QVERIFY(saida.open(QIODevice::WriteOnly));
    c_relatorios relatorio(&saida);
    QVERIFY(relatorio.Exportar_listaparaHTML(lista));
    QCOMPARE(QString::fromUtf8(saida.data()), QString::fromUtf8(juntar(esperado)));
}

// Lengths count a surrogate pair as one character and a lone half as one, wherever they fall in a text of any
// length: the same count as the UCS-4 form, over texts built from every kind of unit. Written as UTF-8, the text's
// first k characters are the bytes of its first k characters written alone.
void tst_c_relatorios::contagemdecaracteres()
{
    // The list holds characters of one to three bytes, both halves of a pair as separate units and
    // markup, so random picks give whole pairs, lone halves and halves in the wrong order.
    const char16_t unidades[] = {u'a', u'\xE9', u'\x65E5', 0xD83C, 0xDF82, u'<'};
    const auto emutf8 = [](QStringView t) {
        // One UTF-16 unit needs at most three bytes, and a pair, which is two units, needs four,
        // so three bytes a unit are enough. escrever() returns the end of what it wrote, and
        // truncate() cuts the rest off.
        QByteArray b(3 * t.size(), Qt::Uninitialized);
        qsizetype pares = 0;
        b.truncate(utf8::escrever(b.data(), t, pares) - b.constData());
        return b;
    };
    // A fixed seed makes the same texts in each run, so a failure can be repeated. The sequence
    // wraps at 32 bits, and the upper half is used because the low bits of such a generator repeat
    // after few steps.
    quint32 semente = 12345;
    for (int caso = 0; caso < 3000; ++caso) {
        QString t;
        // Sizes 0 to 40 come round again and again; the last ten cases are long, from 7990 to 7999
        // units.
        const int tamanho = caso < 2990 ? caso % 41 : 5000 + caso;
        for (int i = 0; i < tamanho; ++i) {
            semente = semente * 1103515245u + 12345u;
            t.append(QChar(unidades[(semente >> 16) % 6]));
        }
        const qsizetype n = fontelista::caracteres(t);
        const QByteArray b = emutf8(t);
        if (n != t.toUcs4().size())
            QFAIL(qPrintable(QStringLiteral("%1 characters counted in %2")
                                 .arg(n)
                                 .arg(QString::fromLatin1(
                                     QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2).toHex(' ')))));
        // The loop below encodes the start of the text again for each k, so long texts stop here.
        if (tamanho > 40)
            continue;
        qsizetype unidadesvistas = 0;
        // k runs to one past the count: asking for more characters than there are must give the
        // whole text. For 'a' followed by a pair, unidadesvistas goes 0, 1, 3 and the expected
        // sizes are 0, 1, 5 and again 5 bytes.
        for (qsizetype k = 0; k <= n + 1; ++k) {
            const qsizetype esperado = emutf8(QStringView(t).first(unidadesvistas)).size();
            QCOMPARE(utf8::prefixo(b.constData(), b.size(), k), esperado);
            if (unidadesvistas < t.size())
                unidadesvistas += (t[unidadesvistas].isHighSurrogate() && unidadesvistas + 1 < t.size() &&
                                   t[unidadesvistas + 1].isLowSurrogate())
                                      ? 2
                                      : 1;
        }
    }
}

void tst_c_relatorios::utf8valido_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("caracteres"); // -1: not taken as it is
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("ascii") << QByteArray("dentist") << 7;
    // The length is given, because a QByteArray made from the literal alone would end at the NUL.
    QTest::newRow("NUL inside") << QByteArray("a\0b", 3) << 3;
    QTest::newRow("two bytes") << QByteArray("Reuni\xC3\xA3o") << 7;
    QTest::newRow("three bytes") << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC") << 2;
    QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x8E\x82!") << 2;
    QTest::newRow("last code point") << QByteArray("\xF4\x8F\xBF\xBF") << 1;
    QTest::newRow("U+FFFD") << QByteArray("\xEF\xBF\xBD") << 1;
    // Sixteen ASCII bytes put the wider character at the start of a second block of sixteen, and
    // the row ending in FF puts a bad byte there.
    QTest::newRow("after sixteen ascii") << QByteArray("0123456789abcdef\xC3\xA9") << 17;
    // U+FFFE and U+FFFF are well formed as UTF-8, yet valido() refuses them.
    QTest::newRow("U+FFFE") << QByteArray("x\xEF\xBF\xBE") << -1;
    QTest::newRow("U+FFFF") << QByteArray("\xEF\xBF\xBFx") << -1;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << -1;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << -1;
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << -1;
    QTest::newRow("overlong four bytes") << QByteArray("\xF0\x80\x80\xAF") << -1;
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << -1;
    QTest::newRow("F5 lead") << QByteArray("\xF5\x80\x80\x80") << -1;
    QTest::newRow("lone continuation") << QByteArray("a\x80") << -1;
    QTest::newRow("cut at the end") << QByteArray("ab\xE6\x97") << -1;
    QTest::newRow("cut before ascii") << QByteArray("\xE6\x97z") << -1;
    QTest::newRow("latin-1") << QByteArray("caf\xE9") << -1;
    QTest::newRow("bad byte after sixteen ascii") << QByteArray("0123456789abcdef\xFF") << -1;
}

void tst_c_relatorios::utf8valido()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, caracteres);
    // -7 is no possible count, so a valido() that accepts the bytes without setting contados fails
    // the comparison. For refused bytes the count is not looked at.
    qsizetype contados = -7;
    const bool valido = utf8::valido(bytes.constData(), bytes.size(), contados);
    QCOMPARE(valido, caracteres >= 0);
    if (valido)
        QCOMPARE(contados, qsizetype(caracteres));
}

// Over random bytes, mostly near UTF-8: a text is taken as it is exactly when it decodes and encodes back to the
// same bytes without U+FFFE or U+FFFF in it, and then it holds as many characters as it decodes to.
void tst_c_relatorios::utf8validocomoqt()
{
    // Lead bytes, continuation bytes and bytes that never occur in UTF-8 are mixed, so many texts
    // come close to valid. 0xBB is not in the list: with it a text could start with a byte order
    // mark, which QString::fromUtf8 drops, and the round trip below would then differ.
    const unsigned char pecas[] = {'a',  ' ',  0x00, 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xC3, 0xA9, 0xDF, 0xE0,
                                   0xE6, 0xED, 0xEF, 0xBE, 0xA0, 0x9F, 0xF0, 0xF4, 0x8F, 0x90, 0xF5, 0xFF};
    quint32 semente = 777;
    const auto sorteio = [&semente](quint32 n) {
        semente = semente * 1103515245u + 12345u;
        return (semente >> 16) % n;
    };
    for (int caso = 0; caso < 20000; ++caso) {
        QByteArray b;
        const int tamanho = int(sorteio(caso % 10 == 0 ? 60 : 8));
        for (int i = 0; i < tamanho; ++i)
            b.append(char(sorteio(4) == 0 ? 'x' : pecas[sorteio(sizeof pecas)]));
        const QString t = QString::fromUtf8(b);
        const QList<uint> pontos = t.toUcs4();
        // fromUtf8() puts U+FFFD in place of what it cannot decode, and encoding that back gives
        // other bytes than the broken ones. A real U+FFFD in the input survives the round trip and
        // counts as valid.
        const bool esperado = t.toUtf8() == b && !pontos.contains(0xFFFE) && !pontos.contains(0xFFFF);
        qsizetype contados = -1;
        if (utf8::valido(b.constData(), b.size(), contados) != esperado)
            QFAIL(qPrintable(QStringLiteral("taken wrongly: ") + QString::fromLatin1(b.toHex(' '))));
        if (esperado && contados != pontos.size())
            QFAIL(qPrintable(QStringLiteral("miscounted: ") + QString::fromLatin1(b.toHex(' '))));
    }
}

// Markup escaped from UTF-8 bytes, as the main list's cells are written, matches markup escaped while encoding,
// wherever the characters fall around the sixteen-byte steps.
void tst_c_relatorios::htmldeutf8()
{
    const char16_t unidades[] = {u'a', u'\xE9', u'\x65E5', 0xD83C, 0xDF82, u'<', u'>', u'&', u'"', u' '};
    quint32 semente = 777;
    for (int caso = 0; caso < 4000; ++caso) {
        QString t;
        const int tamanho = caso % 70;
        for (int i = 0; i < tamanho; ++i) {
            semente = semente * 1103515245u + 12345u;
            // Mostly plain letters, so long clean runs occur as well as crowded markup.
            const quint32 sorteio = (semente >> 16) % 40;
            // A quarter of the picks come from the list above and the rest are letters: of the
            // values 0 to 39, 0 to 9 index unidades.
            t.append(QChar(sorteio < 10 ? unidades[sorteio] : u'a' + char16_t(sorteio % 26)));
        }
        QByteArray bytes(3 * t.size(), Qt::Uninitialized);
        qsizetype pares = 0;
        bytes.truncate(utf8::escrever(bytes.data(), t, pares) - bytes.constData());
        // The longest escape is &quot;, six bytes for one, so six times the input is enough room.
        QByteArray copiado(6 * bytes.size(), Qt::Uninitialized);
        copiado.truncate(utf8::copiarhtml(copiado.data(), bytes.constData(), bytes.size()) - copiado.constData());
        QByteArray esperado(6 * t.size(), Qt::Uninitialized);
        esperado.truncate(utf8::escreverhtml(esperado.data(), t) - esperado.constData());
        QCOMPARE(copiado, esperado);
    }
}

void tst_c_relatorios::codificacao_data()
{
    QTest::addColumn<QString>("celula");
    QTest::addColumn<QByteArray>("texto");
    QTest::addColumn<QByteArray>("html");
    QTest::newRow("one to four bytes") << QStringLiteral("aé日🎂") << QByteArray("a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x8E\x82")
                                       << QByteArray("a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x8E\x82");
    QTest::newRow("markup beside other scripts")
        << QStringLiteral("é<日>&\"🎂\"") << QByteArray("\xC3\xA9<\xE6\x97\xA5>&\"\xF0\x9F\x8E\x82\"")
        << QByteArray("\xC3\xA9&lt;\xE6\x97\xA5&gt;&amp;&quot;\xF0\x9F\x8E\x82&quot;");
    // Half of a pair cannot be written as UTF-8; the replacement character stands for it.
    QTest::newRow("lone high surrogate at the end")
        << QString::fromUtf16(u"ab\xD83C") << QByteArray("ab\xEF\xBF\xBD") << QByteArray("ab\xEF\xBF\xBD");
    QTest::newRow("lone low surrogate") << QString::fromUtf16(u"\xDF82x") << QByteArray("\xEF\xBF\xBDx")
                                        << QByteArray("\xEF\xBF\xBDx");
    // The lone half must not swallow the character after it: the "<" is still written, and still
    // escaped in HTML.
    QTest::newRow("high surrogate before a letter")
        << QString::fromUtf16(u"\xD83C<") << QByteArray("\xEF\xBF\xBD<") << QByteArray("\xEF\xBF\xBD&lt;");
    // 07FF is the last unit that takes two bytes and 0800 the first that takes three. FFFF is
    // written as it stands, although valido() refuses its bytes.
    QTest::newRow("last units of the plane")
        << QString::fromUtf16(u"\x07FF\x0800\xFFFF") << QByteArray("\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF")
        << QByteArray("\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF");
}

// The bytes of a cell in both reports, read back byte for byte rather than through a decoder that would
// forgive a wrong sequence.
void tst_c_relatorios::codificacao()
{
    QFETCH(QString, celula);
    QFETCH(QByteArray, texto);
    QFETCH(QByteArray, html);
    const tabelamemoria lista = tabela({QStringLiteral("A")}, {{celula}});

    QBuffer txt;
    QVERIFY(txt.open(QIODevice::WriteOnly));
    c_relatorios(&txt).Exportar_listaparaTXT(lista, false);
    QVERIFY2(txt.data().startsWith(texto), txt.data().toHex(' ').constData());
    QVERIFY(txt.data().mid(texto.size()).trimmed().isEmpty());

    QBuffer pagina;
    QVERIFY(pagina.open(QIODevice::WriteOnly));
    c_relatorios(&pagina).Exportar_listaparaHTML(lista);
    QVERIFY2(pagina.data().contains("<td nowrap>" + html + "&nbsp;</td>"), pagina.data().toHex(' ').constData());
}

void tst_c_relatorios::listasemlinhas()
{
    const tabelamemoria lista(colunaslista);
    QBuffer saida;
    QVERIFY(saida.open(QIODevice::WriteOnly));
    QList<int> valores;
    c_relatorios relatorio(&saida);
    relatorio.Progresbar([&](int v) { valores.append(v); });

    QVERIFY(!relatorio.Exportar_listaparaTXT(lista, true));
    QVERIFY(!relatorio.Exportar_listaparaHTML(lista));
    QCOMPARE(saida.data(), QByteArray());
    QCOMPARE(valores, QList<int>());
}

void tst_c_relatorios::saidaausente()
{
    // With no open output the table goes nowhere, and the export still counts as done.
    const tabelamemoria lista = tabela(colunaslista, {{"15/03/2026", "Dentist", "0 Days"}});
    c_relatorios semsaida;
    QVERIFY(semsaida.Exportar_listaparaTXT(lista, true));
    QVERIFY(semsaida.Exportar_listaparaHTML(lista));

    QBuffer fechado;
    c_relatorios relatorio(&fechado);
    QVERIFY(relatorio.Exportar_listaparaTXT(lista, true));
    QCOMPARE(fechado.data(), QByteArray());
}

void tst_c_relatorios::listaprincipal()
{
    // The main list's model is read through the same interface as the in-memory table.
    modelolista modelo(colunaslista);
    modelo.iniciarcarga(QDate(2026, 3, 15));
    modelo.acrescentar(7, QStringLiteral("2026/03/20"), QStringLiteral("Dentist"));
    modelo.acrescentar(8, QStringLiteral("2026/03/12"), QStringLiteral("Pay the rent"));
    modelo.concluircarga();

    QBuffer saida;
    QVERIFY(saida.open(QIODevice::WriteOnly));
    c_relatorios relatorio(&saida);
    QVERIFY(relatorio.Exportar_listaparaTXT(modelo, false));
    QCOMPARE(QString::fromUtf8(saida.data()),
             QString::fromUtf8(
                 juntar({"20/03/2026" + sp(2) + "Dentist" + sp(16) + sp(2) + "5 Days" + sp(8) + sp(2),
                         "12/03/2026" + sp(2) + "Pay the rent" + sp(11) + sp(2) + "-3 Days" + sp(7) + sp(2)})));
}

void tst_c_relatorios::listaprincipalcomotabela_data()
{
    QTest::addColumn<int>("maxletra");
    QTest::newRow("default cap") << 0;
    QTest::newRow("cap inside the headings") << 7;
    QTest::newRow("cap of one") << 1;
    QTest::newRow("no cap left") << -3;
}

// The main list hands the exporter its cells as UTF-8, the plain table as texts: the same cells make the same
// bytes, cuts at the caps included, whatever the characters.
void tst_c_relatorios::listaprincipalcomotabela()
{
    QFETCH(int, maxletra);
    const QString clave = QStringLiteral("\U0001D11E");
    const QList<std::pair<QString, QString>> linhas{
        {QStringLiteral("2026/03/20"), QStringLiteral("Dentist")},
        {QStringLiteral("0001/01/01"), QStringLiteral("ação <b> & \"aspas\" 日本語 ") + clave},
        {QStringLiteral("9999/12/31"), QString()},
        {QStringLiteral("não é <data> & \"bem\" mais comprida que trinta e cinco ") + clave, QStringLiteral("x")},
        {QStringLiteral("2026/03/15"), marcado(6) + clave + marcado(300)},
        {QStringLiteral("2026/02/29"), clave + clave + QStringLiteral("é")},
    };
    // Days 1024 apart alternate, and a second fill counts from another day: no row may show another day's texts.
    QList<std::pair<QString, QString>> todas = linhas;
    for (int i = 0; i < 6; ++i)
        todas.append({datas::textoarmazenado(QDate(2026, 3, 15).addDays(i % 2 ? 1024 : 0)), QStringLiteral("d")});

    const auto exportar = [maxletra](const fontelista& lista, int tipo) {
        QBuffer saida;
        saida.open(QIODevice::WriteOnly);
        c_relatorios relatorio(&saida);
        if (maxletra)
            relatorio.Max_LetraForFields(qint16(maxletra));
        if (tipo == 2)
            relatorio.Exportar_listaparaHTML(lista);
        else
            relatorio.Exportar_listaparaTXT(lista, tipo == 1);
        return saida.data();
    };
    modelolista modelo(colunaslista);
    for (const QDate& hoje : {QDate(2026, 3, 15), QDate(2027, 1, 2)}) {
        modelo.iniciarcarga(hoje);
        tabelamemoria tabela(colunaslista);
        qint64 chave = 0;
        for (const auto& [data, titulo] : todas) {
            modelo.acrescentar(++chave, data, titulo);
            const QDate dia = datas::lerarmazenado(data);
            tabela.acrescentar({dia.isValid() ? datas::textoexibicao(dia) : data, titulo,
                                dia.isValid() ? datas::contagemdias(hoje.daysTo(dia)) : QString()});
        }
        modelo.concluircarga();
        for (int tipo : {0, 1, 2}) {
            const QByteArray esperado = exportar(tabela, tipo);
            QVERIFY(!esperado.isEmpty());
            QCOMPARE(exportar(modelo, tipo), esperado);
        }
    }
}

void tst_c_relatorios::listagrande()
{
    // Many rows go out in several pieces; none may be lost, doubled or reordered at a piece's edge.
    const int total = 30000;
    tabelamemoria lista({QStringLiteral("Row"), QStringLiteral("Text")});
    for (int r = 1; r <= total; ++r)
        lista.acrescentar({QString::number(r), QStringLiteral("ção %1").arg(r)});

    QBuffer saida;
    QVERIFY(saida.open(QIODevice::WriteOnly));
    c_relatorios relatorio(&saida);
    QVERIFY(relatorio.Exportar_listaparaTXT(lista, false));
    const QStringList linhas = QString::fromUtf8(saida.data()).split(QStringLiteral("\r\n"));
    QCOMPARE(linhas.size(), total + 1);
    QCOMPARE(linhas.last(), QString());
    for (int r = 1; r <= total; ++r) {
        const QString esperada =
            QString::number(r).leftJustified(5) + sp(2) + QStringLiteral("ção %1").arg(r).leftJustified(9) + sp(2);
        if (linhas[r - 1] != esperada)
            QFAIL(qPrintable(QStringLiteral("row %1: '%2'").arg(r).arg(linhas[r - 1])));
    }
}

// A long table goes out in many pieces. Whatever the device takes per call, it ends with the bytes the plain
// table of the same cells makes, in order, from the main list as well; a device that stops taking leaves a flagged
// prefix; the bar still gets every percent once, in order, each only after its row is out.
void tst_c_relatorios::saidalimitada_data()
{
    QTest::addColumn<bool>("principal");
    QTest::addColumn<bool>("html");
    QTest::addColumn<qint64>("limite");
    QTest::addColumn<qint64>("porvez");
    QTest::addColumn<bool>("barra");
    const qint64 tudo = std::numeric_limits<qint64>::max();
    QTest::newRow("texto inteiro") << false << false << qint64(-1) << tudo << false;
    QTest::newRow("html em pedacos de 7 bytes, com barra") << false << true << qint64(-1) << qint64(7) << true;
    QTest::newRow("texto em pedacos de 1000 bytes, com barra") << false << false << qint64(-1) << qint64(1000) << true;
    // A row with a limit needs one below the full size of its output, as the test expects exactly
    // that many bytes and an incomplete write.
    QTest::newRow("texto recusado nos primeiros 100 bytes") << false << false << qint64(100) << tudo << false;
    QTest::newRow("texto recusado depois de 300 KB") << false << false << qint64(300000) << tudo << false;
    QTest::newRow("html recusado depois de 1 MB, com barra")
        << false << true << qint64(1 << 20) << qint64(4096) << true;
    QTest::newRow("lista principal, texto inteiro") << true << false << qint64(-1) << tudo << false;
    QTest::newRow("lista principal, html inteiro") << true << true << qint64(-1) << tudo << false;
    QTest::newRow("lista principal, texto em pedacos de 1000 bytes, com barra")
        << true << false << qint64(-1) << qint64(1000) << true;
    QTest::newRow("lista principal, html em pedacos de 7 bytes, com barra")
        << true << true << qint64(-1) << qint64(7) << true;
    QTest::newRow("lista principal, texto recusado depois de 300 KB")
        << true << false << qint64(300000) << tudo << false;
    QTest::newRow("lista principal, html recusado depois de 3 MB, com barra")
        << true << true << qint64(3 << 20) << qint64(4096) << true;
}

void tst_c_relatorios::saidalimitada()
{
    QFETCH(bool, principal);
    QFETCH(bool, html);
    QFETCH(qint64, limite);
    QFETCH(qint64, porvez);
    QFETCH(bool, barra);

    const int total = 30000;
    const QDate hoje(2026, 3, 15);
    tabelamemoria tabela(principal ? colunaslista : QStringList{QStringLiteral("Row"), QStringLiteral("Text")});
    modelolista modelo(colunaslista);
    modelo.iniciarcarga(hoje);
    const QString enchimento(40, QLatin1Char('x'));
    for (int r = 1; r <= total; ++r) {
        const QString marca = QStringLiteral("L%1.").arg(r, 5, 10, QLatin1Char('0'));
        const QString texto = QStringLiteral("ção %1 ").arg(r) + enchimento;
        if (!principal) {
            tabela.acrescentar({marca, texto});
            continue;
        }
        // Days thousands apart share the room the list keeps by day; now and then a data text is no date; the last
        // headings run far past the column's cap.
        const QDate dia = hoje.addDays(qint64(r) * 7919 % 4001 - 2000);
        const QString data = r % 997 ? datas::textoarmazenado(dia) : QStringLiteral("sem data, ") + marca;
        const QString titulo = marca + (r > total - 200 ? QString(4000, QChar(0x65E5)) : texto);
        modelo.acrescentar(r, data, titulo);
        tabela.acrescentar({r % 997 ? datas::textoexibicao(dia) : data, titulo,
                            r % 997 ? datas::contagemdias(hoje.daysTo(dia)) : QString()});
    }
    modelo.concluircarga();
    const fontelista& lista = principal ? static_cast<const fontelista&>(modelo) : tabela;
    const auto exportar = [&](c_relatorios& relatorio, const fontelista& origem) {
        return html ? relatorio.Exportar_listaparaHTML(origem) : relatorio.Exportar_listaparaTXT(origem, true);
    };

    QBuffer referencia;
    QVERIFY(referencia.open(QIODevice::WriteOnly));
    c_relatorios semlimite(&referencia);
    QVERIFY(exportar(semlimite, tabela));
    const QByteArray completo = referencia.data();
    QVERIFY(completo.size() > 1000000);

    saidacontida saida(limite, porvez);
    c_relatorios relatorio(&saida);
    QList<int> valores;
    bool foraderdem = false;
    if (barra) {
        relatorio.Progresbar([&](int v) {
            valores.append(v);
            // The last row the percent stands for, whole, must be out already (unless the device refused it).
            int r = 1;
            while (qint64(r) * 100 / total < v)
                ++r;
            const QByteArray marca = QStringLiteral("L%1.").arg(r, 5, 10, QLatin1Char('0')).toUtf8();
            const qsizetype fimlinha = completo.indexOf("\r\n", completo.indexOf(marca)) + 2;
            if (saida.recebido().size() < fimlinha && (limite < 0 || fimlinha <= limite))
                foraderdem = true;
        });
    }
    QVERIFY(exportar(relatorio, lista));
    const QByteArray& recebido = saida.recebido();
    if (limite < 0) {
        QVERIFY(relatorio.escritacompleta());
        QVERIFY(recebido == completo);
    } else {
        QVERIFY(!relatorio.escritacompleta());
        QCOMPARE(recebido.size(), limite);
        QVERIFY(recebido == completo.left(limite));
    }
    if (barra) {
        QList<int> todos;
        for (int v = 0; v <= 100; ++v)
            todos.append(v);
        QCOMPARE(valores, todos);
        QVERIFY(!foraderdem);
    }
}

void tst_c_relatorios::progresso_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QList<int>>("valores");

    QTest::newRow("texto, 4 linhas") << false << 4 << QList<int>{25, 50, 75, 100};
    QTest::newRow("html, 4 linhas") << true << 4 << QList<int>{25, 50, 75, 100};
    // The percent is rounded down: 1 * 100 / 3 = 33 and 2 * 100 / 3 = 66.
    QTest::newRow("texto, 3 linhas") << false << 3 << QList<int>{33, 66, 100};
    QTest::newRow("texto, 1 linha") << false << 1 << QList<int>{100};
}

void tst_c_relatorios::progresso()
{
    QFETCH(bool, html);
    QFETCH(int, linhas);
    QFETCH(QList<int>, valores);

    tabelamemoria lista({QStringLiteral("A")});
    for (int r = 1; r <= linhas; ++r)
        lista.acrescentar({QStringLiteral("row%1").arg(r)});

    QBuffer saida;
    QVERIFY(saida.open(QIODevice::WriteOnly));
    c_relatorios relatorio(&saida);
    // Each value must come only once its row has reached the output.
    QList<int> vistos;
    QStringList ultimaslinhas;
    relatorio.Progresbar([&](int v) {
        vistos.append(v);
        const QString escrito = QString::fromUtf8(saida.data());
        const qsizetype fim = escrito.lastIndexOf(QStringLiteral("row"));
        ultimaslinhas.append(fim < 0 ? QString() : escrito.mid(fim).section(QRegularExpression("[ &]"), 0, 0));
    });
    QVERIFY(relatorio.TemBarraProgresso());

    if (html)
        QVERIFY(relatorio.Exportar_listaparaHTML(lista));
    else
        QVERIFY(relatorio.Exportar_listaparaTXT(lista, true));
    QCOMPARE(vistos, valores);
    QStringList esperadas;
    for (int r = 1; r <= linhas; ++r)
        if (r * 100 / linhas != (r - 1) * 100 / linhas)
            esperadas.append(QStringLiteral("row%1").arg(r));
    QCOMPARE(ultimaslinhas, esperadas);
}

void tst_c_relatorios::percentuais_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<int>("linhas");
    QTest::newRow("texto, 1 linha") << false << 1;
    QTest::newRow("texto, 7 linhas") << false << 7;
    QTest::newRow("html, 99 linhas") << true << 99;
    QTest::newRow("texto, 100 linhas") << false << 100;
    QTest::newRow("html, 101 linhas") << true << 101;
    QTest::newRow("texto, 30000 linhas") << false << 30000;
}

// What is told the progress gets each whole percent the rows reach, once and in order, ending at 100, each
// only after the row it stands for is out; a second export on the same exporter tells it all again.
void tst_c_relatorios::percentuais()
{
    QFETCH(bool, html);
    QFETCH(int, linhas);

    tabelamemoria lista({QStringLiteral("A")});
    for (int r = 1; r <= linhas; ++r)
        lista.acrescentar({QStringLiteral("L%1.").arg(r)});
    QList<int> esperados;
    QList<int> linhaesperada; // the row each value stands for: the first that reaches it
    for (int r = 1; r <= linhas; ++r)
        if (esperados.isEmpty() || qint64(r) * 100 / linhas != esperados.last()) {
            esperados.append(int(qint64(r) * 100 / linhas));
            linhaesperada.append(r);
        }

    QBuffer saida;
    QVERIFY(saida.open(QIODevice::WriteOnly));
    c_relatorios relatorio(&saida);
    QList<int> vistos;
    QList<int> semlinha; // values told before their row was written
    relatorio.Progresbar([&](int v) {
        const qsizetype i = vistos.size() % esperados.size();
        vistos.append(v);
        const QByteArray marca = QStringLiteral("L%1.").arg(linhaesperada.value(i)).toUtf8();
        if (!saida.data().contains(html ? "<td nowrap>" + marca : "\n" + marca) &&
            !(i == 0 && !html && saida.data().startsWith(marca)))
            semlinha.append(v);
    });
    for (int vez = 0; vez < 2; ++vez) {
        saida.buffer().clear();
        saida.seek(0);
        QVERIFY(html ? relatorio.Exportar_listaparaHTML(lista) : relatorio.Exportar_listaparaTXT(lista, false));
    }

    QCOMPARE(vistos, esperados + esperados);
    QCOMPARE(esperados.last(), 100);
    QVERIFY2(semlinha.isEmpty(), qPrintable(QString::number(semlinha.value(0))));
}

void tst_c_relatorios::somentebarradeprogresso()
{
    const tabelamemoria lista = tabela({QStringLiteral("A")}, {{"1"}, {"2"}});
    QBuffer saida;
    QVERIFY(saida.open(QIODevice::WriteOnly));
    c_relatorios relatorio(&saida);

    // An empty one attaches nothing.
    relatorio.Progresbar({});
    QVERIFY(!relatorio.TemBarraProgresso());
    QVERIFY(relatorio.Exportar_listaparaTXT(lista, true));

    QList<int> valores;
    relatorio.Progresbar([&](int v) { valores.append(v); });
    QVERIFY(relatorio.TemBarraProgresso());
    QVERIFY(relatorio.Exportar_listaparaTXT(lista, true));
    QCOMPARE(valores, (QList<int>{50, 100}));

    // Giving an empty one afterwards lets the first go again.
    relatorio.Progresbar({});
    QVERIFY(!relatorio.TemBarraProgresso());
    QVERIFY(relatorio.Exportar_listaparaTXT(lista, true));
    QCOMPARE(valores, (QList<int>{50, 100}));
    relatorio.Progresbar(nullptr);
    QVERIFY(!relatorio.TemBarraProgresso());
}

QUOPLA_TEST_MAIN_NUCLEO(tst_c_relatorios)
#include "tst_c_relatorios.moc"
