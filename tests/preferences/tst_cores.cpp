// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambientenucleo.h"
#include "preferences/cores.h"

#include <QtTest>

// Reading the stored appearance texts: colours, palette indexes and font sizes.
class tst_cores : public QObject {
    Q_OBJECT

private slots:
    void lercor_data();
    void lercor();
    void corpadrao_data();
    void corpadrao();
    void lerindice_data();
    void lerindice();
    void lertamanho_data();
    void lertamanho();
    void paleta_data();
    void paleta();
};

void tst_cores::lercor_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("le");
    QTest::addColumn<int>("valor");

    QTest::newRow("decimal branco") << "16777215" << true << 16777215;
    QTest::newRow("decimal zero") << "0" << true << 0;
    QTest::newRow("decimal com zeros") << "000255" << true << 255;
    QTest::newRow("decimal com brancos") << " 33023 " << true << 33023;
    QTest::newRow("hex padrao") << "&HFFFFFF" << true << 16777215;
    QTest::newRow("hex minusculo") << "&hffffff" << true << 16777215;
    QTest::newRow("hex com & final") << "&HFF&" << true << 255;
    QTest::newRow("hex laranja") << "&H0080FF" << true << 33023;
    QTest::newRow("vazio") << "" << false << 0;
    QTest::newRow("letras") << "abc" << false << 0;
    QTest::newRow("so prefixo") << "&H" << false << 0;
    QTest::newRow("prefixo e &") << "&H&" << false << 0;
    QTest::newRow("hex invalido") << "&HFG" << false << 0;
    QTest::newRow("hex sem prefixo") << "FFFFFF" << false << 0;
    QTest::newRow("numero e lixo") << "12abc" << false << 0;
    QTest::newRow("espaco no meio") << "1 2" << false << 0;
    QTest::newRow("negativo") << "-1" << false << 0;
    QTest::newRow("sinal mais") << "+5" << false << 0;
    // 16777215 is 2^24 - 1, the largest colour taken, so 16777216 is the first number refused;
    // &H1000000 on the next row is the same number in hexadecimal.
    QTest::newRow("acima de 24 bits") << "16777216" << false << 0;
    QTest::newRow("hex acima de 24 bits") << "&H1000000" << false << 0;
    QTest::newRow("estouro decimal") << "99999999999999999999999999" << false << 0;
    QTest::newRow("estouro hex") << "&HFFFFFFFFFFFFFFFFFFFFFFFF" << false << 0;
    QTest::newRow("digitos largos") << QString::fromUtf8("\xEF\xBC\x91\xEF\xBC\x92") << false << 0;
}

void tst_cores::lercor()
{
    QFETCH(QString, texto);
    QFETCH(bool, le);
    QFETCH(int, valor);
    const std::optional<qint32> v = cores::lercor(texto);
    QCOMPARE(v.has_value(), le);
    // An empty optional must not be dereferenced, so the value is compared just for rows that
    // expect one.
    if (le)
        QCOMPARE(*v, valor);
}

void tst_cores::corpadrao_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("padrao");
    QTest::addColumn<int>("valor");

    QTest::newRow("lixo, fundo") << "lixo" << cores::padraocorfundo << 16777215;
    QTest::newRow("lixo, fonte") << "lixo" << cores::padraocorfonte << 0;
    QTest::newRow("vazio, fundo") << "" << cores::padraocorfundo << 16777215;
    QTest::newRow("valido, fundo") << "14737632" << cores::padraocorfundo << 14737632;
}

void tst_cores::corpadrao()
{
    QFETCH(QString, texto);
    QFETCH(QString, padrao);
    QFETCH(int, valor);
    // The array made by toLatin1() lives until the whole comparison ends, so the pointer from
    // constData() stays good for the call.
    QCOMPARE(cores::lercor(texto, padrao.toLatin1().constData()), valor);
}

void tst_cores::lerindice_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("indice"); // -1: names no swatch

    QTest::newRow("primeiro") << "0" << 0;
    // Twelve swatches give the indexes 0 to 11, so 11 is the last one taken and 12, further down,
    // is refused.
    QTest::newRow("ultimo") << "11" << 11;
    QTest::newRow("com zero a esquerda") << "09" << 9;
    QTest::newRow("espacos em volta") << " 3 " << 3;
    QTest::newRow("tabulacao e fim de linha") << "\t11\r\n" << 11;
    QTest::newRow("espaco no meio") << "1 1" << -1;
    QTest::newRow("so espacos") << "   " << -1;
    QTest::newRow("logo acima") << "12" << -1;
    QTest::newRow("letras") << "abc" << -1;
    QTest::newRow("vazio") << "" << -1;
    QTest::newRow("negativo") << "-1" << -1;
    QTest::newRow("fracao") << "3.0" << -1;
    QTest::newRow("enorme") << "99999999999999999999" << -1;
    // U+0663 is a digit to Unicode, and QChar::isDigit would take it, yet an index must be written
    // in ASCII digits.
    QTest::newRow("digito arabe") << QString(QChar(0x0663)) << -1;
}

void tst_cores::lerindice()
{
    QFETCH(QString, texto);
    QFETCH(int, indice);
    QCOMPARE(cores::lerindice(texto).value_or(-1), indice);
}

void tst_cores::lertamanho_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("pontos"); // what a reader with the default "11" uses

    QTest::newRow("inteiro") << "14" << 14.0;
    QTest::newRow("fracao") << "10.5" << 10.5;
    QTest::newRow("brancos") << " 22 " << 22.0;
    QTest::newRow("maximo") << "1000" << 1000.0;
    // The limit itself still counts, as the row above shows; past it the reader gives the default
    // 11 and does not clamp to 1000.
    QTest::newRow("acima do maximo") << "1001" << 11.0;
    QTest::newRow("zero") << "0" << 11.0;
    QTest::newRow("negativo") << "-12" << 11.0;
    QTest::newRow("letras") << "abc" << 11.0;
    QTest::newRow("vazio") << "" << 11.0;
    QTest::newRow("so ponto") << "." << 11.0;
    QTest::newRow("dois pontos") << "1.2.3" << 11.0;
    // Read as an exponent this would give 100, a size within the limits, so the 11 shows that the
    // notation itself is refused.
    QTest::newRow("expoente") << "1e2" << 11.0;
    QTest::newRow("infinito") << "inf" << 11.0;
    QTest::newRow("virgula") << "10,5" << 11.0;
}

void tst_cores::lertamanho()
{
    QFETCH(QString, texto);
    QFETCH(double, pontos);
    QCOMPARE(cores::lertamanho(texto, cores::padraotamanho), pontos);
}

void tst_cores::paleta_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("tela"); // #RRGGBB

    // Each pair holds one colour twice: as the stored decimal, with red in the lowest byte, and as
    // #RRGGBB, with red first. 33023 is 0x0080FF, so red is FF, green 80 and blue 00, which gives
    // #ff8000. The loop below indexes this table up to cores::quantidade without a check, so a
    // longer palette needs more pairs here.
    const char* valores[][2] = {{"16777215", "#ffffff"}, {"12648447", "#ffffc0"}, {"12640511", "#ffe0c0"},
                                {"16761024", "#c0c0ff"}, {"12632319", "#ffc0c0"}, {"14737632", "#e0e0e0"},
                                {"12648384", "#c0ffc0"}, {"16744576", "#8080ff"}, {"16777152", "#c0ffff"},
                                {"0", "#000000"},        {"33023", "#ff8000"},    {"8388608", "#000080"}};
    for (int i = 0; i < cores::quantidade; ++i)
        QTest::addRow("%d", i) << i << QString::fromLatin1(valores[i][0]) << QString::fromLatin1(valores[i][1]);
}

void tst_cores::paleta()
{
    QFETCH(int, indice);
    QFETCH(QString, decimal);
    QFETCH(QString, tela);
    const qint32 v = cores::paleta[size_t(indice)];
    QCOMPARE(QString::number(v), decimal);
    // Padding to six digits keeps the leading zeros: 0x80 becomes #000080 and black #000000.
    QCOMPARE(QStringLiteral("#%1").arg(cores::rgb(v), 6, 16, QLatin1Char('0')), tela);
}

QUOPLA_TEST_MAIN_NUCLEO(tst_cores)
#include "tst_cores.moc"
