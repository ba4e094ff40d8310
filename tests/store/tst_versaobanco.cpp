// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/versaobanco.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The reminder file's state as the main window compares it: every commit through any connection changes it,
// reading does not.
class tst_versaobanco : public QObject {
    Q_OBJECT

private slots:
    void mudancas_data();
    void mudancas();
};

namespace {

// Runs the statements in order on a connection opened just for them; after the first failure the
// rest are skipped and the result is false.
bool executar(const QString& arquivo, const QStringList& instrucoes)
{
    bool ok = true;
    {
        // q and db live in this inner scope so that both are gone before removeDatabase, which
        // complains about a connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("teste"));
        db.setDatabaseName(arquivo);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString& sql : instrucoes) {
            ok = ok && q.exec(sql);
            // Stepping through all rows makes a SELECT really read the table.
            while (ok && q.next()) {
            }
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("teste"));
    return ok;
}

} // namespace

void tst_versaobanco::mudancas_data()
{
    QTest::addColumn<QStringList>("instrucoes");
    QTest::addColumn<bool>("mudou");
    QTest::newRow("nothing") << QStringList() << false;
    QTest::newRow("a read") << QStringList{QStringLiteral("SELECT * FROM lembrete")} << false;
    QTest::newRow("a rolled back change")
        << QStringList{QStringLiteral("BEGIN"), QStringLiteral("DELETE FROM lembrete"), QStringLiteral("ROLLBACK")}
        << false;
    // Same length, same page: only the change counter tells (the file's time is put back below).
    QTest::newRow("a heading changed in place")
        << QStringList{QStringLiteral("UPDATE lembrete SET titulo = 'b' WHERE titulo = 'a'")} << true;
    QTest::newRow("a reminder added") << QStringList{QStringLiteral(
                                             "INSERT INTO lembrete VALUES (2, '2026/03/16', 'c', '')")}
                                      << true;
}

void tst_versaobanco::mudancas()
{
    QFETCH(QStringList, instrucoes);
    QFETCH(bool, mudou);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("dados.mdb"));
    QVERIFY(
        executar(arquivo, {QStringLiteral("CREATE TABLE lembrete (id INTEGER PRIMARY KEY, data, titulo, descricao)"),
                           QStringLiteral("INSERT INTO lembrete VALUES (1, '2026/03/15', 'a', '')")}));
    const versaobanco antes = versaobanco::de(arquivo);
    // A size above zero shows that the snapshot saw the file just written.
    QVERIFY(antes.tamanho > 0);

    QVERIFY(executar(arquivo, instrucoes));
    {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(antes.modificado, QFileDevice::FileModificationTime));
    }
    const versaobanco depois = versaobanco::de(arquivo);
    QCOMPARE(depois != antes, mudou);
    // With no write in between, a fresh snapshot must equal the last one.
    QCOMPARE(depois == versaobanco::de(arquivo), true);
}

QTEST_GUILESS_MAIN(tst_versaobanco)
#include "tst_versaobanco.moc"
