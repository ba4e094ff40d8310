// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambientenucleo.h"
#include "store/datas.h"

class tst_datas : public QObject {
    Q_OBJECT

private slots:
    void lerexibicao_data();
    void lerexibicao();
    void textos_data();
    void textos();
    void lerarmazenado_data();
    void lerarmazenado();
    void contagemdias_data();
    void contagemdias();
    void partescomoqdate();
};

void tst_datas::lerexibicao_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("esperada");
    QTest::newRow("two digits") << "05/03/2006" << QDate(2006, 3, 5);
    QTest::newRow("one-digit day and month") << "1/3/2026" << QDate(2026, 3, 1);
    QTest::newRow("surrounding spaces") << "  15/12/2026 " << QDate(2026, 12, 15);
    QTest::newRow("29 February of a leap year") << "29/02/2024" << QDate(2024, 2, 29);
    // QDate turns an impossible day into an invalid date, so a reader that merely splits the
    // numbers still has to return QDate() here and not roll over to 1 March.
    QTest::newRow("29 February of another year") << "29/02/2026" << QDate();
    QTest::newRow("31 February") << "31/02/2026" << QDate();
    QTest::newRow("31 April") << "31/04/2026" << QDate();
    QTest::newRow("month 13") << "1/13/2026" << QDate();
    QTest::newRow("day 0") << "0/1/2026" << QDate();
    QTest::newRow("two-digit year") << "05/03/06" << QDate();
    QTest::newRow("letters") << "abc" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("stored form") << "2026/03/05" << QDate();
    QTest::newRow("trailing junk") << "05/03/2026x" << QDate();
    QTest::newRow("other separator") << "05-03-2026" << QDate();
}

void tst_datas::lerexibicao()
{
    QFETCH(QString, texto);
    QFETCH(QDate, esperada);
    QCOMPARE(datas::lerexibicao(texto), esperada);
}

void tst_datas::textos_data()
{
    QTest::addColumn<QDate>("dia");
    QTest::addColumn<QString>("exibicao");
    QTest::addColumn<QString>("armazenado");
    QTest::newRow("leading zeros") << QDate(2006, 3, 5) << "05/03/2006"
                                   << "2006/03/05";
    QTest::newRow("year end") << QDate(2006, 12, 31) << "31/12/2006"
                              << "2006/12/31";
    // Years below 1000 keep four digits. Stored text then stays ten characters wide, and comparing
    // it as text gives the same order as comparing the dates.
    QTest::newRow("small year") << QDate(5, 1, 2) << "02/01/0005"
                                << "0005/01/02";
    QTest::newRow("invalid") << QDate() << ""
                             << "";
}

void tst_datas::textos()
{
    QFETCH(QDate, dia);
    QFETCH(QString, exibicao);
    QFETCH(QString, armazenado);
    QCOMPARE(datas::textoexibicao(dia), exibicao);
    QCOMPARE(datas::textoarmazenado(dia), armazenado);
    // An invalid day is written as empty text; the round trip is checked for valid days, where
    // each reader must give back exactly the day that was written.
    if (dia.isValid()) {
        QCOMPARE(datas::lerexibicao(exibicao), dia);
        QCOMPARE(datas::lerarmazenado(armazenado), dia);
    }
}

void tst_datas::lerarmazenado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("esperada");
    QTest::newRow("valid") << "2006/03/05" << QDate(2006, 3, 5);
    QTest::newRow("one-digit month") << "2006/3/05" << QDate();
    QTest::newRow("display form") << "05/03/2006" << QDate();
    QTest::newRow("impossible day") << "2026/02/30" << QDate();
    QTest::newRow("dashes") << "2006-03-05" << QDate();
    QTest::newRow("empty") << "" << QDate();
    // Ten characters with slashes in the right places, but a number parser that accepts a sign
    // would read "+3" as 3. Each position has to be checked as a digit.
    QTest::newRow("signs inside") << "2006/+3/05" << QDate();
    QTest::newRow("year zero") << "0000/01/01" << QDate();
    QTest::newRow("last day") << "9999/12/31" << QDate(9999, 12, 31);
    QTest::newRow("trailing space") << "2006/03/05 " << QDate();
    // Ten characters but eleven bytes, since the accented letter takes two in UTF-8. The text and
    // byte readers therefore see different lengths and must both refuse it.
    QTest::newRow("ten characters, more bytes") << QString::fromUtf8("2006/03/0\u00e9") << QDate();
    QTest::newRow("letters in the year") << "2o06/03/05" << QDate();
}

void tst_datas::lerarmazenado()
{
    QFETCH(QString, texto);
    QFETCH(QDate, esperada);
    QCOMPARE(datas::lerarmazenado(texto), esperada);
    // Lists read the same text from its UTF-8 bytes.
    const QByteArray bytes = texto.toUtf8();
    QCOMPARE(datas::lerarmazenado(bytes.constData(), bytes.size()), esperada);
}

void tst_datas::contagemdias_data()
{
    // The rows wrap their numbers in qint64() because Qt Test requires the streamed type to match
    // the column's type exactly.
    QTest::addColumn<qint64>("dias");
    QTest::addColumn<QString>("texto");
    QTest::newRow("today") << qint64(0) << "0 Days";
    QTest::newRow("future") << qint64(5) << "5 Days";
    QTest::newRow("past") << qint64(-3) << "-3 Days";
    QTest::newRow("no thousands separator") << qint64(12345) << "12345 Days";
}

void tst_datas::contagemdias()
{
    QFETCH(qint64, dias);
    QFETCH(QString, texto);
    QCOMPARE(datas::contagemdias(dias), texto);
}

// Every day from before year 1 to the end of year 9999 splits into the same year, month and day as QDate gives.
void tst_datas::partescomoqdate()
{
    // Covers about 3.7 million consecutive days, among them the step from year -1 to year 1, as
    // QDate has no year 0.
    const qint64 primeiro = QDate(-200, 1, 1).toJulianDay();
    const qint64 ultimo = QDate(9999, 12, 31).toJulianDay();
    for (qint64 jd = primeiro; jd <= ultimo; ++jd) {
        int a, m, d, qa, qm, qd;
        datas::partes(jd, a, m, d);
        QDate::fromJulianDay(jd).getDate(&qa, &qm, &qd);
        // The message is built after a mismatch has been found, which keeps the long loop quick.
        // QFAIL returns from the function, so the first differing day is the one reported.
        if (a != qa || m != qm || d != qd)
            QFAIL(qPrintable(QStringLiteral("day %1: %2-%3-%4, QDate %5-%6-%7")
                                 .arg(jd)
                                 .arg(a)
                                 .arg(m)
                                 .arg(d)
                                 .arg(qa)
                                 .arg(qm)
                                 .arg(qd)));
    }
}

QUOPLA_TEST_MAIN_NUCLEO(tst_datas)
#include "tst_datas.moc"
