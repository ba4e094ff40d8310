// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "app/barrastatus.h"
#include "app/frmprincipal.h"
#include "app/inicializacao.h"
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

// An unreadable file gives an empty array, which no real digest equals: even an empty file hashes
// to 32 bytes.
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
    bool integro = false;
    const QStringList lidos = apoioteste::lembretesdoarquivo(arquivo, &integro, QStringLiteral("titulo"));
    return integro ? lidos : QStringList{QStringLiteral("damaged")};
}

// Lists whatever files the folder holds, partial copies included, so a leftover makes a comparison
// fail. The year-month-day names make name order date order. A missing folder gives an empty list.
QStringList copias(const ambienteteste& amb)
{
    return QDir(amb.pasta() + QStringLiteral("/backups")).entryList(QDir::Files, QDir::Name);
}

// Builds the path a day's copy should have, without checking that it exists.
QString copia(const ambienteteste& amb, const QDate& dia)
{
    return amb.pasta() + QStringLiteral("/backups/dados-") + dia.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".mdb");
}

// The folder must already exist. An empty array also succeeds, since 0 bytes written equals size
// 0, and leaves a file of length zero; the emptied-file case below relies on that.
bool gravar(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// How the reminder file gets lost: removed from disk, or still there with length zero.
enum class Perda { Apagado, Esvaziado };
enum class Problema { PastaEmArquivo, NomeTemporarioOcupado, RelogioAtrasado };

} // namespace

// Test data columns store their values through Qt's metatype system. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Perda)
Q_DECLARE_METATYPE(Problema)

class tst_copiaseguranca : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row, so no row sees files or dates left by another.
    void init() { m_amb = std::make_unique<ambienteteste>(QDate(2026, 3, 15)); }
    // Destroys the environment here rather than in init, where the new one would be built before
    // the assignment released the old one.
    void cleanup() { m_amb.reset(); }

    void copiaoarquivosemalteralo()
    {
        m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("dentist"));
        // The quote, percent sign and brackets have special meanings in SQL text or patterns, so
        // they show that titles come through unchanged.
        m_amb->inserir(QDate(2026, 4, 1), QStringLiteral("it's 100% [tax] day"));
        // Taken after the last insert, so any later difference could only come from making the
        // copy.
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

        // A new date is what allows a new copy, and this one holds both reminders.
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
        // Retention goes by number of copies, not by age. With mantidas at 7 the loop starts at
        // index 10 - 7 = 3, so 29 March is the oldest kept, although it is eight days before 6
        // April. The list of days must be at least mantidas long or the index would go negative.
        QStringList esperadas;
        for (qsizetype i = dias.size() - copiaseguranca::mantidas; i < dias.size(); ++i)
            esperadas.append(QStringLiteral("dados-") + dias[i].toString(QStringLiteral("yyyy-MM-dd")) + ".mdb");
        QCOMPARE(copias(*m_amb), esperadas);
    }

    // Having no reminder file is not an error. Opening a missing database with SQLite would
    // normally create it, hence the check that the file still does not exist.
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
        // The explicit length keeps the closing zero byte, giving SQLite's full 16-byte signature
        // with nothing after it. A check of the signature alone would accept this file.
        QTest::newRow("truncated header") << QByteArray("SQLite format 3\0", 16);
    }

    void arquivodanificadonaoecopiado()
    {
        QFETCH(QByteArray, conteudo);
        // A week of good copies exists; a damaged file must not push any of them out.
        m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("good"));
        // Fills the folder exactly to its limit, so one more accepted copy would push out the
        // oldest.
        for (int d = 1; d <= copiaseguranca::mantidas; ++d) {
            m_amb->fixarhoje(QDate(2026, 3, d));
            QCOMPARE(copiaseguranca::diaria(), QString());
        }
        const QStringList antes = copias(*m_amb);
        {
            // The inner block closes the file, which flushes the bytes to disk before diaria reads
            // it.
            QFile f(m_amb->banco());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(conteudo);
        }
        m_amb->fixarhoje(QDate(2026, 3, 15));
        QVERIFY(!copiaseguranca::diaria().isEmpty());
        QCOMPARE(copias(*m_amb), antes);
        // The damaged file must also stay byte for byte as it was, with no repair or replacement.
        QFile f(m_amb->banco());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), conteudo);
    }

    void copiaignoragravacaonaoconfirmada()
    {
        m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("committed"));
        // Another copy of the program is in the middle of a save when the copy is taken.
        QSqlDatabase outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
        // The connection has its own name, so it does not replace the default one.
        outro.setDatabaseName(m_amb->banco());
        QVERIFY(outro.open());
        QSqlQuery q(outro);
        // IMMEDIATE takes the write lock at once, while SQLite still lets others read the last
        // committed state.
        QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(q.exec(
            QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) VALUES ('2026/03/21', 'pending', '')")));

        // Must run before the COMMIT: the pending row is then in an open transaction and may not
        // reach the copy.
        QCOMPARE(copiaseguranca::diaria(), QString());
        QVERIFY(q.exec(QStringLiteral("COMMIT")));
        q.finish();
        outro.close();
        // Qt warns if a connection is removed while a handle to it exists, so the handle is
        // emptied first.
        outro = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("outro"));

        QCOMPARE(titulos(m_amb->pasta() + QStringLiteral("/backups/dados-2026-03-15.mdb")),
                 QStringList{QStringLiteral("committed")});
    }

    void copiainterrompidaeretomada()
    {
        m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("kept"));
        // The partial file is written before diaria has had a chance to create the folder.
        QDir().mkpath(m_amb->pasta() + QStringLiteral("/backups"));
        const QString parcial = m_amb->pasta() + QStringLiteral("/backups/dados-2026-03-15.mdb.parcial");
        {
            QFile f(parcial);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("half a copy");
        }
        QCOMPARE(copiaseguranca::diaria(), QString());
        QVERIFY(!QFileInfo::exists(parcial));
        // The leftover was not a database, so a readable title shows the copy was made afresh
        // rather than continued.
        QCOMPARE(titulos(m_amb->pasta() + QStringLiteral("/backups/dados-2026-03-15.mdb")),
                 QStringList{QStringLiteral("kept")});
    }

    void restauracaoabreacopia()
    {
        // Restoring is putting a copy in the place of dados.mdb: the program then opens it as its own.
        m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("from the copy"));
        QCOMPARE(copiaseguranca::diaria(), QString());
        // QFile::copy refuses to overwrite, so the original has to go first.
        QVERIFY(QFile::remove(m_amb->banco()));
        QVERIFY(QFile::copy(m_amb->pasta() + QStringLiteral("/backups/dados-2026-03-15.mdb"), m_amb->banco()));
        modgeral::conectarbanco();
        QVERIFY(m_amb->caixas.isEmpty());
        lembretes::abrirtodos();
        QCOMPARE(modgeral::registros->RecordCount(), 1);
        QCOMPARE(modgeral::registros->campo(QStringLiteral("titulo")).toString(), QStringLiteral("from the copy"));
        // Reading alone would not show that the restored file also accepts saves.
        lembretes::adicionar({QStringLiteral("2026/03/22"), QStringLiteral("after restore"), QString()});
        QCOMPARE(m_amb->conteudo().size(), 2);
    }

    // The reminder file is lost after a week of good copies: the user is told once that a new, empty file took its
    // place and where the copies are, and the copies of the lost file that hold reminders are never pushed out,
    // whether the new file stays empty or gets reminders of its own.
    void arquivonovonaoempurracopias_data()
    {
        QTest::addColumn<Perda>("perda");
        QTest::addColumn<int>("novos"); // reminders added to the new file
        QTest::newRow("file deleted, new one left empty") << Perda::Apagado << 0;
        QTest::newRow("file emptied, new one left empty") << Perda::Esvaziado << 0;
        QTest::newRow("file deleted, new one used") << Perda::Apagado << 2;
    }

    void arquivonovonaoempurracopias()
    {
        QFETCH(Perda, perda);
        QFETCH(int, novos);
        m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("good"));
        QStringList boas;
        // One copy per day from 1 March fills the retention limit; their paths are kept to check
        // each one later.
        for (int d = 1; d <= copiaseguranca::mantidas; ++d) {
            m_amb->fixarhoje(QDate(2026, 3, d));
            QCOMPARE(copiaseguranca::diaria(), QString());
            boas.append(copia(*m_amb, QDate(2026, 3, d)));
        }
        if (perda == Perda::Apagado)
            QVERIFY(QFile::remove(m_amb->banco()));
        else
            QVERIFY(gravar(m_amb->banco(), QByteArray()));

        // The start that finds it gone.
        m_amb->fixarhoje(QDate(2026, 3, 8));
        // Runs before conectarbanco, so diaria meets the file in its lost state, not yet replaced
        // by the new one.
        copiaseguranca::diaria();
        modgeral::conectarbanco();
        QCOMPARE(m_amb->caixas.size(), 1);
        QCOMPARE(m_amb->caixas[0].icone, mensagem::Icone::Aviso);
        QVERIFY2(m_amb->caixas[0].texto.contains(QStringLiteral("a new, empty one was created")) &&
                     m_amb->caixas[0].texto.contains(m_amb->pasta() + QStringLiteral("/backups")),
                 qPrintable(m_amb->caixas[0].texto));
        for (int i = 0; i < novos; ++i)
            lembretes::adicionar({QStringLiteral("2026/04/0%1").arg(i + 1), QStringLiteral("new"), QString()});
        // Connecting again must not repeat the warning; the count of boxes is checked again after
        // the two weeks.
        modgeral::conectarbanco();
        modgeral::liberar();

        // Two weeks of starts on the new file.
        for (int d = 9; d <= 22; ++d) {
            m_amb->fixarhoje(QDate(2026, 3, d));
            QCOMPARE(copiaseguranca::diaria(), QString());
        }
        QCOMPARE(m_amb->caixas.size(), 1);
        for (const QString& c : boas)
            QCOMPARE(titulos(c), QStringList{QStringLiteral("good")});
        // Protecting the old copies must not stop new ones from being made.
        QVERIFY(QFileInfo::exists(copia(*m_amb, QDate(2026, 3, 22))));

        // The note left beside the copies protects them; once the user removes it they rotate out like any other,
        // except that copies of an empty file still never push out copies that hold reminders.
        const QStringList notas =
            QDir(m_amb->pasta() + QStringLiteral("/backups")).entryList({QStringLiteral("recriado-*.txt")});
        QCOMPARE(notas, QStringList{QStringLiteral("recriado-2026-03-08.txt")});
        QVERIFY(QFile::remove(m_amb->pasta() + QStringLiteral("/backups/") + notas[0]));
        // A single start after the note is gone settles it: with two new reminders all the good
        // copies must go at once, with none they must all stay.
        m_amb->fixarhoje(QDate(2026, 3, 23));
        QCOMPARE(copiaseguranca::diaria(), QString());
        for (const QString& c : boas)
            QCOMPARE(QFileInfo::exists(c), novos == 0);
    }

    // Partial copies left by starts killed on earlier days go at the next start, whatever else it does.
    void parciaisantigasremovidas_data()
    {
        QTest::addColumn<bool>("comarquivo");
        QTest::addColumn<bool>("copiadehoje");
        QTest::newRow("the day's first start") << true << false;
        QTest::newRow("a later start of the day") << true << true;
        QTest::newRow("no reminder file") << false << false;
    }

    void parciaisantigasremovidas()
    {
        QFETCH(bool, comarquivo);
        QFETCH(bool, copiadehoje);
        const QString pasta = m_amb->pasta() + QStringLiteral("/backups/");
        QVERIFY(QDir().mkpath(pasta));
        if (comarquivo)
            m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("kept"));
        if (copiadehoje)
            QCOMPARE(copiaseguranca::diaria(), QString());
        QVERIFY(
            QFile::copy(apoioteste::caminho("QUOPLA_FONTES_TESTE") + QStringLiteral("/store/tst_copiaseguranca.cpp"),
                        pasta + QStringLiteral("dados-2026-03-11.mdb")));
        const QStringList sobras = {
            QStringLiteral("dados-2026-03-10.mdb.parcial"), QStringLiteral("dados-2026-03-10.mdb.parcial-journal"),
            QStringLiteral("dados-2026-03-12.mdb.parcial"), QStringLiteral("dados-2026-03-15.mdb.parcial")};
        for (const QString& nome : sobras)
            QVERIFY(gravar(pasta + nome, QByteArray(4096, 'p')));
        const QStringList antes = copias(*m_amb);

        QCOMPARE(copiaseguranca::diaria(), QString());
        QStringList esperadas;
        for (const QString& nome : antes)
            if (!sobras.contains(nome))
                esperadas.append(nome);
        if (comarquivo && !copiadehoje)
            esperadas.append(QStringLiteral("dados-2026-03-15.mdb"));
        esperadas.sort();
        QCOMPARE(copias(*m_amb), esperadas);
    }

    // A copy that cannot be made, or a clock set behind the newest copy, is told in the main window's status bar at
    // the first start of the day; the copy just made is never the one removed.
    void problemanabarradestatus_data()
    {
        QTest::addColumn<Problema>("problema");
        QTest::addColumn<QString>("texto");
        QTest::newRow("a file in the backups folder's place")
            << Problema::PastaEmArquivo
            << QStringLiteral(">  Today's backup of the reminders was not made: cannot create the folder ");
        QTest::newRow("a folder under the copy's temporary name")
            << Problema::NomeTemporarioOcupado
            << QStringLiteral(">  Today's backup of the reminders was not made: cannot remove ");
        // The %1 is filled in with the date of each start when the bar is compared.
        QTest::newRow("the clock set behind the newest copy")
            << Problema::RelogioAtrasado
            << QStringLiteral(">  The computer's date, %1, is earlier than that of the newest backup, 22/03/2026: "
                              "check the clock.");
    }

    void problemanabarradestatus()
    {
        QFETCH(Problema, problema);
        QFETCH(QString, texto);
        const QString saudacao = QStringLiteral(">  Hello, welcome to the software Quopla");
        m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("x"));
        const QString pasta = m_amb->pasta() + QStringLiteral("/backups");
        if (problema == Problema::PastaEmArquivo) {
            QVERIFY(gravar(pasta, "not a folder"));
        } else if (problema == Problema::NomeTemporarioOcupado) {
            // A plain file under this name would just be deleted as a leftover. A folder with
            // something inside cannot be, so the copy fails. Both dates are blocked because the
            // starts below cover two days.
            QVERIFY(QDir().mkpath(pasta + QStringLiteral("/dados-2026-03-15.mdb.parcial/x")));
            QVERIFY(QDir().mkpath(pasta + QStringLiteral("/dados-2026-03-16.mdb.parcial/x")));
        } else {
            // Makes copies for 16 to 22 March, then sets the date back to the 15th, behind all of
            // them.
            for (int d = 16; d <= 22; ++d) {
                m_amb->fixarhoje(QDate(2026, 3, d));
                QCOMPARE(copiaseguranca::diaria(), QString());
            }
            m_amb->fixarhoje(QDate(2026, 3, 15));
        }

        // The day's first start, a later one, and the next day's first.
        const QList<QPair<QDate, bool>> partidas = {
            {QDate(2026, 3, 15), true}, {QDate(2026, 3, 15), false}, {QDate(2026, 3, 16), true}};
        for (const auto& [dia, avisa] : partidas) {
            // The expected message is registered before the program starts, and the test fails if
            // it never arrives. mid(3, 20) skips the ">  " prefix and stops before any %1: the
            // clock text gives "The computer's date,".
            m_amb->fixarhoje(dia);
            // Every start also says it on the standard error output.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Quopla: ") +
                                                                  QRegularExpression::escape(texto.mid(3, 20))));
            frmprincipal* principal = abrirprograma();
            QVERIFY(QTest::qWaitForWindowExposed(principal));
            // Compared by its beginning, because some messages go on with a path or a reason.
            const QString barra = principal->StatusBar()->texto();
            if (avisa)
                QVERIFY2(barra.startsWith(texto.contains(QStringLiteral("%1"))
                                              ? texto.arg(dia.toString(QStringLiteral("dd/MM/yyyy")))
                                              : texto),
                         qPrintable(barra));
            else
                QCOMPARE(barra, saudacao);
            // Closing the windows and releasing the database lets the next pass act as a new start
            // within the same process.
            QVERIFY(m_amb->fecharjanelas());
            modgeral::liberar();
            // The copy of the 15th is the oldest by name, so plain rotation would remove the one
            // just made. It and the seven later ones must all remain.
            if (problema == Problema::RelogioAtrasado) {
                QVERIFY(QFileInfo::exists(copia(*m_amb, QDate(2026, 3, 15))));
                for (int d = 16; d <= 22; ++d)
                    QVERIFY(QFileInfo::exists(copia(*m_amb, QDate(2026, 3, d))));
            }
        }
        // These problems belong in the status bar only; no message box may have opened.
        QVERIFY(m_amb->caixas.isEmpty());
    }

private:
    std::unique_ptr<ambienteteste> m_amb;
};

QUOPLA_TEST_MAIN(tst_copiaseguranca)
#include "tst_copiaseguranca.moc"
