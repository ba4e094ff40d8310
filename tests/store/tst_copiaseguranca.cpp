#include "apoio/ambienteteste.h"
#include "platform/relogio.h"
#include "store/copiaseguranca.h"
#include "store/lembretes.h"
#include "store/modgeral.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QByteArray resumo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The titles in a copy, in key order, after its integrity check; "damaged" when the check fails.
QStringList titulos(const QString& arquivo)
{
    QStringList saida;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitura"));
        db.setDatabaseName(arquivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next() || q.value(0).toString() != "ok")
                saida.append(QStringLiteral("damaged"));
            else if (q.exec(QStringLiteral("SELECT titulo FROM lembrete ORDER BY id")))
                while (q.next())
                    saida.append(q.value(0).toString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("leitura"));
    return saida;
}

QStringList copias(const ambienteteste& amb)
{
    return QDir(amb.pasta() + QStringLiteral("/backups")).entryList(QDir::Files, QDir::Name);
}

} // namespace

class tst_copiaseguranca : public QObject {
    Q_OBJECT

private slots:
    void init() { m_amb = std::make_unique<ambienteteste>(QDate(2026, 3, 15)); }
    void cleanup() { m_amb.reset(); }

    void copiaoarquivosemalteralo()
    {
        m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("dentist"));
        m_amb->inserir(QDate(2026, 4, 1), QStringLiteral("it's 100% [tax] day"));
        const QByteArray antes = resumo(m_amb->banco());

        QCOMPARE(copiaseguranca::diaria(), QString());
        QCOMPARE(copiaseguranca::pasta(), m_amb->pasta() + QStringLiteral("/backups"));
        QCOMPARE(copias(*m_amb), QStringList{QStringLiteral("dados-2026-03-15.mdb")});
        QCOMPARE(titulos(m_amb->pasta() + QStringLiteral("/backups/dados-2026-03-15.mdb")),
                 (QStringList{QStringLiteral("dentist"), QStringLiteral("it's 100% [tax] day")}));
        QCOMPARE(resumo(m_amb->banco()), antes);
    }

    void umacopiapordia()
    {
        m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("first"));
        QCOMPARE(copiaseguranca::diaria(), QString());
        m_amb->inserir(QDate(2026, 3, 21), QStringLiteral("second"));
        QCOMPARE(copiaseguranca::diaria(), QString());
        // The later start of the same day leaves the morning's copy alone.
        QCOMPARE(titulos(m_amb->pasta() + QStringLiteral("/backups/dados-2026-03-15.mdb")),
                 QStringList{QStringLiteral("first")});

        m_amb->fixarhoje(QDate(2026, 3, 16));
        QCOMPARE(copiaseguranca::diaria(), QString());
        QCOMPARE(titulos(m_amb->pasta() + QStringLiteral("/backups/dados-2026-03-16.mdb")),
                 (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    }

    void guardaassetemaisrecentes()
    {
        m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("x"));
        // Ten days across a month end, with a few days skipped (the program was not started on them).
        const QList<QDate> dias = {QDate(2026, 3, 25), QDate(2026, 3, 26), QDate(2026, 3, 28), QDate(2026, 3, 29),
                                   QDate(2026, 3, 30), QDate(2026, 3, 31), QDate(2026, 4, 1),  QDate(2026, 4, 2),
                                   QDate(2026, 4, 5),  QDate(2026, 4, 6)};
        for (const QDate& d : dias) {
            m_amb->fixarhoje(d);
            QCOMPARE(copiaseguranca::diaria(), QString());
        }
        QStringList esperadas;
        for (qsizetype i = dias.size() - copiaseguranca::mantidas; i < dias.size(); ++i)
            esperadas.append(QStringLiteral("dados-") + dias[i].toString(QStringLiteral("yyyy-MM-dd")) + ".mdb");
        QCOMPARE(copias(*m_amb), esperadas);
    }

    void semarquivonadafaz()
    {
        QCOMPARE(copiaseguranca::diaria(), QString());
        QVERIFY(!QFileInfo::exists(m_amb->banco()));
        QVERIFY(!QFileInfo::exists(m_amb->pasta() + QStringLiteral("/backups")));
    }

    void arquivodanificadonaoecopiado_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::newRow("junk bytes") << QByteArray(8192, 'z');
        QTest::newRow("truncated header") << QByteArray("SQLite format 3\0", 16);
    }

    void arquivodanificadonaoecopiado()
    {
        QFETCH(QByteArray, conteudo);
        // A week of good copies exists; a damaged file must not push any of them out.
        m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("good"));
        for (int d = 1; d <= copiaseguranca::mantidas; ++d) {
            m_amb->fixarhoje(QDate(2026, 3, d));
            QCOMPARE(copiaseguranca::diaria(), QString());
        }
        const QStringList antes = copias(*m_amb);
        {
            QFile f(m_amb->banco());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(conteudo);
        }
        m_amb->fixarhoje(QDate(2026, 3, 15));
        QVERIFY(!copiaseguranca::diaria().isEmpty());
        QCOMPARE(copias(*m_amb), antes);
        QFile f(m_amb->banco());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), conteudo);
    }

    void copiaignoragravacaonaoconfirmada()
    {
        m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("committed"));
        // Another copy of the program is in the middle of a save when the copy is taken.
        QSqlDatabase outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
        outro.setDatabaseName(m_amb->banco());
        QVERIFY(outro.open());
        QSqlQuery q(outro);
        QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(q.exec(
            QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) VALUES ('2026/03/21', 'pending', '')")));

        QCOMPARE(copiaseguranca::diaria(), QString());
        QVERIFY(q.exec(QStringLiteral("COMMIT")));
        q.finish();
        outro.close();
        outro = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("outro"));

        QCOMPARE(titulos(m_amb->pasta() + QStringLiteral("/backups/dados-2026-03-15.mdb")),
                 QStringList{QStringLiteral("committed")});
    }

    void copiainterrompidaeretomada()
    {
        m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("kept"));
        QDir().mkpath(m_amb->pasta() + QStringLiteral("/backups"));
        const QString parcial = m_amb->pasta() + QStringLiteral("/backups/dados-2026-03-15.mdb.parcial");
        {
            QFile f(parcial);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("half a copy");
        }
        QCOMPARE(copiaseguranca::diaria(), QString());
        QVERIFY(!QFileInfo::exists(parcial));
        QCOMPARE(titulos(m_amb->pasta() + QStringLiteral("/backups/dados-2026-03-15.mdb")),
                 QStringList{QStringLiteral("kept")});
    }

    void restauracaoabreacopia()
    {
        // Restoring is putting a copy in the place of dados.mdb: the program then opens it as its own.
        m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("from the copy"));
        QCOMPARE(copiaseguranca::diaria(), QString());
        QVERIFY(QFile::remove(m_amb->banco()));
        QVERIFY(QFile::copy(m_amb->pasta() + QStringLiteral("/backups/dados-2026-03-15.mdb"), m_amb->banco()));
        modgeral::conectarbanco();
        QVERIFY(m_amb->caixas.isEmpty());
        lembretes::abrirtodos();
        QCOMPARE(modgeral::registros->RecordCount(), 1);
        QCOMPARE(modgeral::registros->campo(QStringLiteral("titulo")).toString(), QStringLiteral("from the copy"));
        lembretes::adicionar({QStringLiteral("2026/03/22"), QStringLiteral("after restore"), QString()});
        QCOMPARE(m_amb->conteudo().size(), 2);
    }

private:
    std::unique_ptr<ambienteteste> m_amb;
};

QUOPLA_TEST_MAIN(tst_copiaseguranca)
#include "tst_copiaseguranca.moc"
