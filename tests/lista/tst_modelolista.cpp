// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambientenucleo.h"
#include "lista/modelolista.h"
#include "store/datas.h"

namespace {

// A fixed day instead of the clock, so that literal counts such as "292 Days" stay true whenever
// the tests run.
const QDate hoje(2026, 3, 15);

// One row as it is handed to acrescentar. The tests fill it by position, so the order of the
// fields matters. The date is in its stored form, 2026/03/15, or raw text where a test wants
// something that is no date.
struct linha {
    qint64 chave;
    QString data;
    QString titulo;
};

// Headings whose characters tell rows apart, of lengths that wander so the blocks fill unevenly.
QList<linha> muitas(int n, int semente)
{
    // Keys are i + 1 and dates run from 350 days before hoje to 349 after, starting over every 700
    // rows. Both depend on i alone, so two lists made with different seeds differ, row for row,
    // only in their headings.
    QList<linha> l;
    for (int i = 0; i < n; ++i) {
        // The prefix makes each heading unique by seed and row. The padding then brings it to
        // between 10 and 62 characters: with seed 1, row 0 starts as "1 0 ", aims at 10 + 1 = 11
        // and, since the first letter is 'a' + 4, ends as "1 0 efghijk".
        QString t = QStringLiteral("%1 %2 ").arg(semente).arg(i);
        while (t.size() < 10 + (i * 7 + semente) % 53)
            t += QChar(char16_t(u'a' + (i + t.size()) % 26));
        l.append({qint64(i + 1), datas::textoarmazenado(hoje.addDays(i % 700 - 350)), t});
    }
    return l;
}

// Tests that need a smaller reserve than rows, a larger one, or none call the four steps
// themselves.
void encher(modelolista& m, const QList<linha>& linhas)
{
    m.iniciarcarga(hoje);
    m.reservar(linhas.size());
    for (const linha& l : linhas)
        m.acrescentar(l.chave, l.data, l.titulo);
    m.concluircarga();
}

// Expects stored dates that can be read, since it works out the displayed date and the count from
// them. Rows with raw text for a date are checked cell by cell in their own tests.
bool iguais(const modelolista& m, const QList<linha>& linhas)
{
    // Must come first: the loop asks the model for as many rows as the list has.
    if (m.rowCount() != linhas.size())
        return false;
    for (int r = 0; r < linhas.size(); ++r) {
        const QDate dia = datas::lerarmazenado(linhas[r].data);
        if (m.chave(r) != linhas[r].chave || m.celula(r, 1) != linhas[r].titulo ||
            m.celula(r, 0) != datas::textoexibicao(dia) || m.celula(r, 2) != datas::contagemdias(hoje.daysTo(dia))) {
            // Stops at the first row that differs. The key is not printed, so a line whose three
            // cells look right points to a wrong key.
            qWarning() << "row" << r << m.celula(r, 0) << m.celula(r, 1) << m.celula(r, 2);
            return false;
        }
    }
    return true;
}

} // namespace

// The list's rows as the views and the exporter read them, across fills of very different sizes: the headings
// live in shared blocks that a new fill writes over, so what matters is that no row ever shows another's text.
class tst_modelolista : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot ending in _data with the slot of the same name and runs the latter once
    // for each row of data.
    void headings_are_kept_exactly_data();
    void headings_are_kept_exactly();
    void dates_and_counts_read_as_everywhere_data();
    void dates_and_counts_read_as_everywhere();
    void refills_replace_every_row();
    void fewer_rows_than_counted();
    void rows_read_into_the_same_texts();
    void longest_cells_as_the_texts_say_data();
    void longest_cells_as_the_texts_say();
};

void tst_modelolista::headings_are_kept_exactly_data()
{
    QTest::addColumn<QString>("titulo");
    QTest::newRow("empty") << QString();
    QTest::newRow("one letter") << QStringLiteral("a");
    QTest::newRow("quotes and accents") << QStringLiteral("Reunião d'água \"urgente\" às 10h");
    // The cake lies outside the 16-bit range and takes two QChars, so a heading cut or counted by
    // character would show here.
    QTest::newRow("surrogate pair") << QStringLiteral("🎂 festa da avó 日本語");
    QTest::newRow("line break") << QStringLiteral("a\r\nb");
    // 300003 characters, with a different ending so that a heading cut short fails even if its
    // start is right.
    QTest::newRow("longer than a block") << QString(300000, QLatin1Char('x')) + QStringLiteral("fim");
}

void tst_modelolista::headings_are_kept_exactly()
{
    QFETCH(QString, titulo);
    modelolista m(
        {QStringLiteral("Date"), QStringLiteral("Heading of the reminder"), QStringLiteral("Remaining days")});
    // Neighbours on both sides, so a heading that spilled into the next one shows.
    const QList<linha> linhas{{7, QStringLiteral("2026/03/14"), QStringLiteral("before")},
                              {8, QStringLiteral("2026/03/15"), titulo},
                              {9, QStringLiteral("2026/03/20"), QStringLiteral("after")}};
    encher(m, linhas);
    QVERIFY(iguais(m, linhas));
    // The same middle row through both numberings: row 2 for texto and subitem is row 1 for index.
    QCOMPARE(m.texto(2), QStringLiteral("15/03/2026"));
    QCOMPARE(m.subitem(2, 1), titulo);
    QCOMPARE(m.subitem(2, 2), QStringLiteral("0 Days"));
    QCOMPARE(m.data(m.index(1, 1)).toString(), titulo);
}

void tst_modelolista::dates_and_counts_read_as_everywhere_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("exibida");
    QTest::addColumn<QString>("dias");
    QTest::newRow("today") << QStringLiteral("2026/03/15") << QStringLiteral("15/03/2026") << QStringLiteral("0 Days");
    QTest::newRow("yesterday") << QStringLiteral("2026/03/14") << QStringLiteral("14/03/2026")
                               << QStringLiteral("-1 Days");
    QTest::newRow("next year") << QStringLiteral("2027/01/01") << QStringLiteral("01/01/2027")
                               << QStringLiteral("292 Days");
    // Years below 1000 must keep their leading zeros in the displayed date.
    QTest::newRow("year 1") << QStringLiteral("0001/01/01") << QStringLiteral("01/01/0001")
                            << QStringLiteral("-739689 Days");
    QTest::newRow("year 999") << QStringLiteral("0999/12/31") << QStringLiteral("31/12/0999")
                              << QStringLiteral("-374813 Days");
    QTest::newRow("year 9999") << QStringLiteral("9999/12/31") << QStringLiteral("31/12/9999")
                               << QStringLiteral("2912369 Days");
    QTest::newRow("leap day 2000") << QStringLiteral("2000/02/29") << QStringLiteral("29/02/2000")
                                   << QStringLiteral("-9511 Days");
    // 1900 has no 29 February while 1600 and 2000 do, so the counts across these dates catch a
    // leap rule that forgets centuries.
    QTest::newRow("after 1900's february")
        << QStringLiteral("1900/03/01") << QStringLiteral("01/03/1900") << QStringLiteral("-46035 Days");
    QTest::newRow("leap day 1600") << QStringLiteral("1600/02/29") << QStringLiteral("29/02/1600")
                                   << QStringLiteral("-155608 Days");
    QTest::newRow("end of 2100's february")
        << QStringLiteral("2100/02/28") << QStringLiteral("28/02/2100") << QStringLiteral("27013 Days");
    QTest::newRow("new year's eve") << QStringLiteral("2024/12/31") << QStringLiteral("31/12/2024")
                                    << QStringLiteral("-439 Days");
}

void tst_modelolista::dates_and_counts_read_as_everywhere()
{
    QFETCH(QString, data);
    QFETCH(QString, exibida);
    QFETCH(QString, dias);
    modelolista m(
        {QStringLiteral("Date"), QStringLiteral("Heading of the reminder"), QStringLiteral("Remaining days")});
    encher(m, {{1, data, QStringLiteral("x")}});
    QCOMPARE(m.celula(0, 0), exibida);
    QCOMPARE(m.celula(0, 2), dias);
    // The literals above fix the expected text; these two comparisons tie the model to the datas
    // functions, so a change on one side only is noticed.
    const QDate dia = datas::lerarmazenado(data);
    QCOMPARE(m.celula(0, 0), datas::textoexibicao(dia));
    QCOMPARE(m.celula(0, 2), datas::contagemdias(hoje.daysTo(dia)));
}

void tst_modelolista::refills_replace_every_row()
{
    modelolista m(
        {QStringLiteral("Date"), QStringLiteral("Heading of the reminder"), QStringLiteral("Remaining days")});
    // Enough rows to span several blocks, then fewer, then many again, then none.
    const QList<linha> grande = muitas(40000, 1);
    // Keys and dates repeat those of the first 25 rows of the large list, so a row left from the
    // earlier fill is given away by its heading, "1 0 ..." where "2 0 ..." belongs.
    const QList<linha> pequena = muitas(25, 2);
    const QList<linha> outra = muitas(30000, 3);
    // Headings average about 36 characters, so this fill holds some 1.4 million, and the next one
    // at most 25 * 62 = 1550.
    encher(m, grande);
    QVERIFY(iguais(m, grande));
    encher(m, pequena);
    QVERIFY(iguais(m, pequena));
    encher(m, outra);
    QVERIFY(iguais(m, outra));
    m.limpar();
    QCOMPARE(m.rowCount(), 0);
    QCOMPARE(m.linhas(), 0);
    // Clearing must leave the model able to take another load.
    encher(m, pequena);
    QVERIFY(iguais(m, pequena));
}

void tst_modelolista::fewer_rows_than_counted()
{
    // The count is taken before the rows are read; a row removed meanwhile leaves room unused and no trace.
    modelolista m(
        {QStringLiteral("Date"), QStringLiteral("Heading of the reminder"), QStringLiteral("Remaining days")});
    m.iniciarcarga(hoje);
    m.reservar(1000);
    m.acrescentar(5, QStringLiteral("2026/03/16"), QStringLiteral("só um"));
    m.acrescentar(6, QStringLiteral("não é data"), QStringLiteral("texto cru"));
    m.concluircarga();
    // The size is the number of rows appended, not the 1000 reserved.
    QCOMPARE(m.linhas(), 2);
    QCOMPARE(m.celula(0, 1), QStringLiteral("só um"));
    QCOMPARE(m.celula(0, 2), QStringLiteral("1 Days"));
    // Text that is no date is shown as it was stored and has no count, not even "0 Days".
    QCOMPARE(m.celula(1, 0), QStringLiteral("não é data"));
    QCOMPARE(m.celula(1, 1), QStringLiteral("texto cru"));
    QCOMPARE(m.celula(1, 2), QString());
}

void tst_modelolista::rows_read_into_the_same_texts()
{
    // Rows of every shape one after another through the same three texts: a long cell followed by a short one,
    // a raw data with no count, an empty heading. Copies taken of an earlier row must keep their texts.
    modelolista m(
        {QStringLiteral("Date"), QStringLiteral("Heading of the reminder"), QStringLiteral("Remaining days")});
    m.iniciarcarga(hoje);
    m.acrescentar(1, QStringLiteral("0001/01/01"), QStringLiteral("um título bem comprido 😀 com \"aspas\""));
    m.acrescentar(2, QStringLiteral("2026/03/15"), QString());
    m.acrescentar(3, QStringLiteral("não é data 🎂"), QStringLiteral("texto cru"));
    m.acrescentar(4, QStringLiteral("2026/03/16"), QStringLiteral("b"));
    m.acrescentar(5, QStringLiteral("9999/12/31"), QStringLiteral("c"));
    m.concluircarga();

    QString textos[3];
    QList<QStringList> copias;
    for (int r = 1; r <= m.linhas(); ++r) {
        m.lerlinha(r - 1, textos);
        copias.append({textos[0], textos[1], textos[2]});
    }
    QCOMPARE(copias.size(), m.linhas());
    for (int r = 1; r <= m.linhas(); ++r)
        QCOMPARE(copias[r - 1], (QStringList{m.texto(r), m.subitem(r, 1), m.subitem(r, 2)}));
    QCOMPARE(copias[2], (QStringList{QStringLiteral("não é data 🎂"), QStringLiteral("texto cru"), QString()}));

    // A row outside the list reads as empty cells, as its cells do one by one.
    m.lerlinha(m.linhas(), textos);
    QCOMPARE((QStringList{textos[0], textos[1], textos[2]}), (QStringList{QString(), QString(), QString()}));
}

void tst_modelolista::longest_cells_as_the_texts_say_data()
{
    QTest::addColumn<QList<linha>>("linhas");
    QTest::newRow("no rows") << QList<linha>{};
    // "-739689 Days" and "2912369 Days" are both 12 characters long, the first because of its
    // sign. The raw date is past the 10 of a displayed date before its cakes are counted.
    QTest::newRow("counts longest at both ends, a raw data longer than a date")
        << QList<linha>{{1, QStringLiteral("2026/03/16"), QStringLiteral("um título 😀 com \"aspas\"")},
                        {2, QStringLiteral("0001/01/01"), QString()},
                        {3, QStringLiteral("não é data 🎂🎂"), QStringLiteral("texto cru")},
                        {4, QStringLiteral("9999/12/31"), QStringLiteral("c")}};
    QTest::newRow("future days only") << QList<linha>{{1, QStringLiteral("2026/03/20"), QStringLiteral("a")},
                                                      {2, QStringLiteral("2026/06/20"), QStringLiteral("bb")},
                                                      {3, QStringLiteral("2026/03/15"), QStringLiteral("c")}};
    // The sign counts: the longest here is "-360 Days", with 9 characters.
    QTest::newRow("past days only") << QList<linha>{{1, QStringLiteral("2025/03/20"), QStringLiteral("a")},
                                                    {2, QStringLiteral("2026/03/14"), QStringLiteral("b")}};
    QTest::newRow("no stored date") << QList<linha>{{1, QStringLiteral("amanhã"), QStringLiteral("a")},
                                                    {2, QString(), QStringLiteral("🎂")}};
    // The longest heading, 62 characters, first comes at i = 7, where (7 * 7 + 3) % 53 = 52.
    QTest::newRow("many rows") << muitas(5000, 3);
}

// What the list answers about its longest cells is what its texts, read row by row, say.
void tst_modelolista::longest_cells_as_the_texts_say()
{
    QFETCH(QList<linha>, linhas);
    modelolista m(
        {QStringLiteral("Date"), QStringLiteral("Heading of the reminder"), QStringLiteral("Remaining days")});
    encher(m, linhas);
    qsizetype esperados[3] = {0, 0, 0};
    QString textos[3];
    for (int r = 1; r <= m.linhas(); ++r) {
        m.lerlinha(r - 1, textos);
        for (int j = 0; j < 3; ++j)
            esperados[j] = std::max(esperados[j], fontelista::caracteres(textos[j]));
    }
    qsizetype maiores[3] = {-1, -1, -1};
    m.maiorescomprimentos(maiores);
    QCOMPARE((QList<qsizetype>{maiores[0], maiores[1], maiores[2]}),
             (QList<qsizetype>{esperados[0], esperados[1], esperados[2]}));
}

QUOPLA_TEST_MAIN_NUCLEO(tst_modelolista)
#include "tst_modelolista.moc"
