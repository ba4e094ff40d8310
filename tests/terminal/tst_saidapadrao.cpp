// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/saidapadrao.h"

#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>

// Standard output as the report writers see it: CR LF becomes LF wherever the pieces it is handed are cut, a lone
// CR stays, and nothing is lost or repeated across the large pieces it writes out.
class tst_saidapadrao : public QObject {
    Q_OBJECT

private slots:
    void fimdelinha_data();
    void fimdelinha();
};

namespace {

// Lines of the given length, CR LF ended, up to the given size.
QByteArray linhas(int comprimento, int tamanho)
{
    QByteArray linha(comprimento - 2, 'x');
    linha += "\r\n";
    QByteArray tudo;
    while (tudo.size() < tamanho)
        tudo += linha;
    return tudo;
}

// Cuts the bytes into pieces of the given size.
QList<QByteArray> pedacos(const QByteArray& tudo, int tamanho)
{
    QList<QByteArray> lista;
    for (qsizetype i = 0; i < tudo.size(); i += tamanho)
        lista << tudo.mid(i, tamanho);
    return lista;
}

} // namespace

void tst_saidapadrao::fimdelinha_data()
{
    QTest::addColumn<QList<QByteArray>>("entrada");

    QTest::newRow("one piece") << QList<QByteArray>{"a\r\nb\r\n"};
    QTest::newRow("CR LF cut between pieces") << QList<QByteArray>{"a\r", "\nb\r", "\n"};
    QTest::newRow("lone CR at the end") << QList<QByteArray>{"a\r"};
    QTest::newRow("lone CR before a piece") << QList<QByteArray>{"a\r", "b"};
    QTest::newRow("lone CR inside") << QList<QByteArray>{"a\rb\r\r\n"};
    QTest::newRow("empty pieces") << QList<QByteArray>{"", "a\r", "", "\n"};
    // Large pieces are taken in 65,536 bytes at a time: between them these line lengths put a CR, an LF and
    // the middle of a line at the cut.
    for (int comprimento : {2, 3, 63, 64, 65, 100, 4097})
        QTest::addRow("one large piece, lines of %d", comprimento) << QList<QByteArray>{linhas(comprimento, 300000)};
    QTest::newRow("many pieces across the cut") << pedacos(linhas(97, 300000), 4093);
    QTest::newRow("pieces of the output's size") << pedacos(linhas(50, 200000), 65536);
}

void tst_saidapadrao::fimdelinha()
{
    QFETCH(QList<QByteArray>, entrada);

    QTemporaryFile arquivo;
    QVERIFY(arquivo.open());
    fflush(stdout);
    const int original = ::dup(STDOUT_FILENO);
    QVERIFY(original >= 0);
    QVERIFY(::dup2(arquivo.handle(), STDOUT_FILENO) >= 0);
    bool escrito = true;
    bool descarregado = false;
    {
        saidapadrao saida;
        for (const QByteArray& pedaco : entrada)
            escrito = escrito && saida.write(pedaco) == pedaco.size();
        descarregado = saida.descarregar();
    }
    ::dup2(original, STDOUT_FILENO);
    ::close(original);
    QVERIFY(escrito);
    QVERIFY(descarregado);

    QByteArray esperado = entrada.join();
    esperado.replace("\r\n", "\n");
    arquivo.seek(0);
    const QByteArray escrita = arquivo.readAll();
    QCOMPARE(escrita.size(), esperado.size());
    QVERIFY(escrita == esperado);
}

QTEST_GUILESS_MAIN(tst_saidapadrao)
#include "tst_saidapadrao.moc"
