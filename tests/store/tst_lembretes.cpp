// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambientenucleo.h"
#include "platform/pastas.h"
#include "store/esquema.h"
#include "store/falhabanco.h"
#include "store/lembretes.h"
#include "store/modgeral.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// The titles of the rows the current record set yields, read to the end.
QStringList titulos()
{
    // Starts at the current row and leaves the set at its end, so a second call without reopening
    // gives an empty list. Check positions or fields before calling it.
    QStringList r;
    conjuntoregistros& rs = *modgeral::registros;
    while (!rs.fim()) {
        r.append(rs.campo(QStringLiteral("titulo")).toString());
        rs.MoveNext();
    }
    return r;
}

} // namespace

class tst_lembretes : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void primeiraexecucaocriaarquivoetabela();
    void intervalo_data();
    void intervalo();
    void umdia_data();
    void umdia();
    void tabelavazia();
    void conjuntoderegistros();
    void titulossaotextocomum_data();
    void titulossaotextocomum();
    void chaveseparatitulosiguais();
    void textosguardadoscomodigitados();
    void atualizarlembreteremovidofalha();
    void conexaofalha_data();
    void conexaofalha();
    void arquivobloqueado();
    void transacaoesperaoutroescritor();
    void arquivoanteriorganhaindice();
    void ordemdeinsercao_data();
    void ordemdeinsercao();

private:
    std::unique_ptr<ambientenucleo> amb;
    // Joins title and text of the boxes shown so far, so that a failed check can print what the
    // store complained about.
    QStringList mensagens() const;
};

void tst_lembretes::init()
{
    amb = std::make_unique<ambientenucleo>();
}

void tst_lembretes::cleanup()
{
    // Qt Test runs this even after a failed check, so the environment's teardown does not wait for
    // the next init.
    amb.reset();
}

QStringList tst_lembretes::mensagens() const
{
    QStringList r;
    for (const auto& c : amb->relatos)
        r.append(c.titulo + QLatin1Char('|') + c.texto);
    return r;
}

void tst_lembretes::primeiraexecucaocriaarquivoetabela()
{
    QVERIFY(!QFile::exists(amb->banco()));
    modgeral::conectarbanco();
    QVERIFY(amb->relatos.isEmpty());
    QVERIFY(QFile::exists(amb->banco()));
    const qint64 chave = lembretes::adicionar({QStringLiteral("2026/03/15"), QStringLiteral("Dentist"), QString()});
    QVERIFY(chave > 0);
    QCOMPARE(amb->conteudo(), QStringList{QStringLiteral("2026/03/15|Dentist|")});

    // The views filter on the date column; from the first run on they are answered from its index alone.
    QSqlQuery q(modgeral::conexao());
    QVERIFY(q.exec(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT id, data, titulo FROM lembrete WHERE data BETWEEN '1' AND '2'")));
    QVERIFY(q.next());
    QVERIFY2(q.value(3).toString().contains(QLatin1String("COVERING INDEX ix_lembrete_datatitulo")),
             qPrintable(q.value(3).toString()));
}

void tst_lembretes::intervalo_data()
{
    QTest::addColumn<QDate>("primeiro");
    QTest::addColumn<QDate>("ultimo");
    QTest::addColumn<QStringList>("esperados");
    // Each reminder is titled with its own stored date.
    QTest::newRow("across the year end") << QDate(2006, 12, 28) << QDate(2007, 1, 4)
                                         << QStringList{"2006/12/28", "2006/12/31", "2007/01/01", "2007/01/04"};
    QTest::newRow("both ends included") << QDate(2006, 12, 31) << QDate(2007, 1, 1)
                                        << QStringList{"2006/12/31", "2007/01/01"};
    QTest::newRow("leap February") << QDate(2008, 2, 28) << QDate(2008, 3, 1)
                                   << QStringList{"2008/02/28", "2008/02/29", "2008/03/01"};
    // No reminder is planted for 2007/02/01, so only the first day of the range comes back;
    // 2007/03/01 must not slip in.
    QTest::newRow("month end") << QDate(2007, 1, 31) << QDate(2007, 2, 1) << QStringList{"2007/01/31"};
    QTest::newRow("nothing in range") << QDate(2010, 1, 1) << QDate(2010, 12, 31) << QStringList{};
}

void tst_lembretes::intervalo()
{
    QFETCH(QDate, primeiro);
    QFETCH(QDate, ultimo);
    QFETCH(QStringList, esperados);
    // Holds days just outside the ranges as well as inside: 2006/12/27 and 2007/01/05 flank the
    // year-end range, and 2008/03/02 follows the leap February one. An end that is off by one day
    // adds or loses a title.
    const QStringList todos{"2006/12/27", "2006/12/28", "2006/12/31", "2007/01/01", "2007/01/04", "2007/01/05",
                            "2007/01/31", "2007/03/01", "2008/02/28", "2008/02/29", "2008/03/01", "2008/03/02"};
    for (const QString& d : todos)
        QVERIFY(amb->inserir(d, d));
    modgeral::conectarbanco();
    lembretes::abririntervalo(primeiro, ultimo);
    QCOMPARE(modgeral::registros->RecordCount(), esperados.size());
    QStringList obtidos = titulos();
    // Year-first dates with padded months and days sort as text in calendar order, which matches
    // the expected lists. Sorting makes this a test of which rows are found; their order is
    // checked in ordemdeinsercao.
    obtidos.sort();
    QCOMPARE(obtidos, esperados);
}

void tst_lembretes::umdia_data()
{
    QTest::addColumn<QDate>("dia");
    QTest::addColumn<QStringList>("esperados");
    QTest::newRow("tomorrow across a month end") << QDate(2006, 3, 1) << QStringList{"a", "b"};
    QTest::newRow("29 February") << QDate(2008, 2, 29) << QStringList{"leap"};
    QTest::newRow("no reminder that day") << QDate(2006, 3, 2) << QStringList{};
}

void tst_lembretes::umdia()
{
    QFETCH(QDate, dia);
    QFETCH(QStringList, esperados);
    amb->inserir(QStringLiteral("2006/03/01"), QStringLiteral("a"));
    amb->inserir(QStringLiteral("2006/02/28"), QStringLiteral("before"));
    amb->inserir(QStringLiteral("2006/03/01"), QStringLiteral("b"));
    // Texts that begin like a day but are not that day must never match it.
    amb->inserir(QStringLiteral("2006/03/010"), QStringLiteral("longer"));
    // "2006/03/010" would pass a prefix match on 2006/03/01, and it sorts between that day and
    // 2006/03/02, so a range running up to the next day would take it too. "2006/03/0" is itself a
    // prefix of the day sought.
    amb->inserir(QStringLiteral("2006/03/0"), QStringLiteral("shorter"));
    amb->inserir(QStringLiteral("2008/02/29"), QStringLiteral("leap"));
    modgeral::conectarbanco();
    lembretes::abrirdia(dia);
    QCOMPARE(modgeral::registros->RecordCount(), esperados.size());
    // Not sorted first, unlike in intervalo: "a" must come before "b", the order they were
    // inserted in, with "before" planted between them.
    QCOMPARE(titulos(), esperados);
}

void tst_lembretes::tabelavazia()
{
    modgeral::conectarbanco();
    lembretes::abrirtodos();
    QCOMPARE(modgeral::registros->RecordCount(), 0);
    // An empty set starts at its end, so the usual loop on fim() reads no row.
    QVERIFY(modgeral::registros->fim());
    lembretes::abrirdia(QDate(2026, 3, 15));
    QCOMPARE(modgeral::registros->RecordCount(), 0);
    lembretes::abririntervalo(QDate(2026, 3, 15), QDate(2026, 3, 30));
    QCOMPARE(modgeral::registros->RecordCount(), 0);
    // A key that no row has gives an empty set, not an exception; callers must test fim() before
    // reading a field.
    lembretes::abrirchave(1);
    QVERIFY(modgeral::registros->fim());
}

void tst_lembretes::conjuntoderegistros()
{
    amb->inserir(QDate(2026, 3, 15), QStringLiteral("first"), QStringLiteral("one\r\ntwo"));
    amb->inserir(QDate(2026, 3, 16), QStringLiteral("second"));
    amb->inserir(QDate(2026, 3, 17), QStringLiteral("third"));
    modgeral::conectarbanco();
    lembretes::abrirtodos();
    conjuntoregistros& rs = *modgeral::registros;
    // The count is known before any row is read, and positions count from 1.
    QCOMPARE(rs.RecordCount(), 3);
    QCOMPARE(rs.AbsolutePosition(), 1);
    // Field names are matched without regard to case: "Data" and "DATA" reach the same column. The
    // date planted as a QDate reads back as year-first text.
    QCOMPARE(rs.campo(QStringLiteral("Data")).toString(), QStringLiteral("2026/03/15"));
    QCOMPARE(rs.campo(QStringLiteral("DATA")).toString(), QStringLiteral("2026/03/15"));
    QCOMPARE(rs.campo(QStringLiteral("Titulo")).toString(), QStringLiteral("first"));
    rs.MoveNext();
    rs.MoveNext();
    // Two moves from position 1 land on the last row, which is still readable. Only the move past
    // it turns fim() true.
    QCOMPARE(rs.AbsolutePosition(), 3);
    QVERIFY(!rs.fim());
    rs.MoveNext();
    QVERIFY(rs.fim());

    // The walk above used up the set, so the listing is opened again to stand on the first row and
    // take its key.
    const qint64 primeiro = [] {
        lembretes::abrirtodos();
        return modgeral::registros->campo(QStringLiteral("id")).toLongLong();
    }();
    lembretes::abrirchave(primeiro);
    // The line break inside the description must come back as the same CR LF pair.
    QCOMPARE(modgeral::registros->campo(QStringLiteral("descricao")).toString(), QStringLiteral("one\r\ntwo"));
}

void tst_lembretes::titulossaotextocomum_data()
{
    QTest::addColumn<QString>("titulo");
    // Quotes, SQL wildcards such as % and _, and pattern signs such as *, ?, # and [ ]: each would
    // change the meaning of a statement that had the title pasted into it or compared it as a
    // pattern. The text also serves as the row's name.
    for (const char* t : {"It's", "100%", "a_b", "star*", "why?", "#1", "[x]", "'; DROP TABLE lembrete; --"})
        QTest::newRow(t) << QString::fromUtf8(t);
}

void tst_lembretes::titulossaotextocomum()
{
    QFETCH(QString, titulo);
    modgeral::conectarbanco();
    // A neighbour made of near misses, "axb" for "a_b" and "1000" for "100%", on the same date as
    // the title under test, so a loose match has something wrong to hit.
    const QString semelhante = QStringLiteral("axb 1000 It s why! [y]");
    lembretes::adicionar({QStringLiteral("2026/03/15"), semelhante, QString()});
    const qint64 chave = lembretes::adicionar({QStringLiteral("2026/03/15"), titulo, QStringLiteral("d")});

    lembretes::abrirchave(chave);
    QCOMPARE(modgeral::registros->campo(QStringLiteral("titulo")).toString(), titulo);
    lembretes::atualizar(chave, {QStringLiteral("2026/03/16"), titulo, QStringLiteral("e")});
    lembretes::remover(chave);
    // Only the neighbour is left, still dated 2026/03/15: neither the update to 2026/03/16 nor the
    // removal touched it, and the table outlived the DROP TABLE title.
    QCOMPARE(amb->conteudo(), QStringList{QStringLiteral("2026/03/15|") + semelhante + QLatin1Char('|')});
}

void tst_lembretes::chaveseparatitulosiguais()
{
    modgeral::conectarbanco();
    const qint64 a =
        lembretes::adicionar({QStringLiteral("2026/03/15"), QStringLiteral("Dentist"), QStringLiteral("a")});
    const qint64 b =
        lembretes::adicionar({QStringLiteral("2026/04/15"), QStringLiteral("Dentist"), QStringLiteral("b")});
    lembretes::atualizar(b, {QStringLiteral("2026/04/16"), QStringLiteral("Dentist"), QStringLiteral("changed")});
    QCOMPARE(amb->conteudo(), (QStringList{"2026/03/15|Dentist|a", "2026/04/16|Dentist|changed"}));
    lembretes::remover(a);
    QCOMPARE(amb->conteudo(), QStringList{"2026/04/16|Dentist|changed"});
}

void tst_lembretes::textosguardadoscomodigitados()
{
    modgeral::conectarbanco();
    // Spaces at both ends, accents, a long dash and a symbol: trimming or a narrower text encoding
    // on the way in or out would show up as a difference.
    const QString titulo = QStringLiteral("  Reunião às 9h — café ☕  ");
    lembretes::adicionar({QStringLiteral("2026/03/15"), titulo, QString()});
    QCOMPARE(amb->conteudo(), QStringList{QStringLiteral("2026/03/15|") + titulo + QLatin1Char('|')});
}

void tst_lembretes::atualizarlembreteremovidofalha()
{
    modgeral::conectarbanco();
    const qint64 a = lembretes::adicionar({QStringLiteral("2026/03/15"), QStringLiteral("gone"), QString()});
    lembretes::adicionar({QStringLiteral("2026/03/16"), QStringLiteral("other"), QString()});
    lembretes::remover(a);
    // To SQL, an UPDATE that matches no row is a success, so the exception depends on atualizar
    // noticing that nothing was changed. Otherwise an edit to a reminder removed meanwhile would
    // vanish silently.
    QVERIFY_THROWS_EXCEPTION(falhabanco,
                             lembretes::atualizar(a, {QStringLiteral("2026/03/17"), QStringLiteral("x"), QString()}));
    // The failed update neither brought the removed row back nor landed on the other one.
    QCOMPARE(amb->conteudo(), QStringList{"2026/03/16|other|"});
}

void tst_lembretes::conexaofalha_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("descricao");
    QTest::newRow("missing folder") << "pasta"
                                    << "unable to open database file";
    QTest::newRow("not a database") << "lixo"
                                    << "file is not a database";
}

void tst_lembretes::conexaofalha()
{
    QFETCH(QString, caso);
    QFETCH(QString, descricao);
    QByteArray lixo(4096, 'x');
    if (caso == QLatin1String("pasta")) {
        pastas::definirprograma(amb->pasta() + QStringLiteral("/missing"));
    } else {
        QFile f(amb->banco());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(lixo);
    }

    modgeral::conectarbanco();
    QCOMPARE(amb->relatos.size(), 1);
    QCOMPARE(amb->relatos[0].falha, true);
    QCOMPARE(amb->relatos[0].titulo, QStringLiteral("Erro"));
    QCOMPARE(amb->relatos[0].texto,
             QStringLiteral("Ocorreu o seguinte erro ao tentar abrir o banco de dados: ") + descricao);
    // The caller goes on; its operations fail on the unopened connection instead of crashing.
    QVERIFY_THROWS_EXCEPTION(falhabanco, lembretes::abrirtodos());
    QVERIFY_THROWS_EXCEPTION(falhabanco, lembretes::adicionar({"2026/03/15", "x", ""}));

    // A missing folder is reported at every open; a file that is no database was damaged, which is said once a run.
    modgeral::conectarbanco();
    QCOMPARE(amb->relatos.size(), caso == QLatin1String("lixo") ? 1 : 2);
    if (caso == QLatin1String("lixo")) {
        QFile f(amb->banco());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), lixo); // never repaired, truncated or overwritten
    } else {
        QVERIFY(!QFile::exists(amb->pasta() + QStringLiteral("/missing")));
    }
}

void tst_lembretes::arquivobloqueado()
{
    amb->inserir(QDate(2026, 3, 15), QStringLiteral("kept"));
    // Another program holds an exclusive lock on the file.
    QSqlDatabase outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
    outro.setDatabaseName(amb->banco());
    QVERIFY(outro.open());
    {
        QSqlQuery q(outro);
        QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO lembrete (data, titulo) VALUES ('2026/03/16', 'pending')")));

        modgeral::conectarbanco();
        QCOMPARE(amb->relatos.size(), 1);
        QCOMPARE(amb->relatos[0].texto,
                 QStringLiteral("Ocorreu o seguinte erro ao tentar abrir o banco de dados: database is locked"));
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
    }
    outro.close();
    outro = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    QCOMPARE(amb->conteudo(), QStringList{"2026/03/15|kept|"});
}

// A transaction that reads before it writes, begun while another program holds the write lock, waits for it and
// saves. (The engine refuses at once the write of a transaction already reading while another holds the lock, so
// the lock must be asked for before the first read.)
void tst_lembretes::transacaoesperaoutroescritor()
{
    amb->inserir(QDate(2026, 3, 15), QStringLiteral("kept"));
    modgeral::definiresperabloqueio(10000);
    modgeral::conectarbanco();
    QString erro;
    {
        apoioteste::outroescritor outro(amb->banco(), 1000);
        QVERIFY(outro.obtido());
        try {
            lembretes::numatransacao([] {
                lembretes::abrirtodos();
                modgeral::registros.reset();
                lembretes::adicionar({QStringLiteral("2026/03/16"), QStringLiteral("new"), QString()});
            });
        } catch (const falhabanco& e) {
            erro = e.descricao();
        }
    }
    QCOMPARE(erro, QString());
    QCOMPARE(amb->conteudo(), (QStringList{"2026/03/15|kept|", "2026/03/16|new|"}));
}

// A file made before the views' index held the heading: it is brought up to date on an open that can write,
// and used as it is, every row listed, while another program keeps it from being written.
void tst_lembretes::arquivoanteriorganhaindice()
{
    QSqlDatabase outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
    outro.setDatabaseName(amb->banco());
    QVERIFY(outro.open());
    const auto indices = [&outro] {
        QSqlQuery q(outro);
        q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"));
        QStringList r;
        while (q.next())
            r.append(q.value(0).toString());
        return r;
    };
    {
        QSqlQuery q(outro);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE lembrete (id INTEGER PRIMARY KEY, data TEXT, titulo TEXT, "
                                      "descricao TEXT)")));
        QVERIFY(q.exec(QStringLiteral("CREATE INDEX ix_lembrete_data ON lembrete (data)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) VALUES "
                                      "('2026/03/20', 'late', ''), ('2026/03/15', 'early', ''), "
                                      "('2026/03/17', 'middle', '')")));
        QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
    }
    modgeral::definiresperabloqueio(50);
    modgeral::conectarbanco();
    QVERIFY2(amb->relatos.isEmpty(), qPrintable(mensagens().join(u'\n')));
    lembretes::abririntervalo(QDate(2026, 3, 15), QDate(2026, 3, 20));
    QCOMPARE(titulos(), (QStringList{"late", "early", "middle"}));
    QCOMPARE(indices(), QStringList{"ix_lembrete_data"});

    QVERIFY(QSqlQuery(outro).exec(QStringLiteral("ROLLBACK")));
    modgeral::conectarbanco();
    QVERIFY(amb->relatos.isEmpty());
    QCOMPARE(indices(), QStringList{"ix_lembrete_datatitulo"});
    // Every listing keeps the order the reminders were added in, not the index's.
    lembretes::abrirtodos();
    QCOMPARE(titulos(), (QStringList{"late", "early", "middle"}));
    lembretes::abririntervalo(QDate(2026, 3, 15), QDate(2026, 3, 20));
    QCOMPARE(titulos(), (QStringList{"late", "early", "middle"}));

    outro.close();
    outro = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
}

void tst_lembretes::ordemdeinsercao_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::newRow("the program's table") << QString::fromLatin1(esquema::criartabela);
    // As another tool, or an older copy, may have written the file: no key column, no index.
    QTest::newRow("three columns only") << QStringLiteral("CREATE TABLE lembrete (data, titulo, descricao)");
}

// Every listing gives the reminders in the order they were added, whatever their dates and whatever the table's
// shape; the key the listings give reaches the same reminder for the lookup, the update and the removal.
void tst_lembretes::ordemdeinsercao()
{
    QFETCH(QString, tabela);
    {
        QSqlDatabase outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
        outro.setDatabaseName(amb->banco());
        QVERIFY(outro.open());
        QSqlQuery q(outro);
        QVERIFY(q.exec(tabela));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) VALUES "
                                      "('2026/03/20', 'late', 'l'), ('2026/03/15', 'early', 'e'), "
                                      "('2026/03/17', 'middle', 'm'), ('2026/03/15', 'also early', NULL)")));
        outro.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));

    modgeral::conectarbanco();
    QVERIFY2(amb->relatos.isEmpty(), qPrintable(mensagens().join(u'\n')));
    lembretes::abrirtodos();
    QCOMPARE(modgeral::registros->RecordCount(), 4);
    QCOMPARE(titulos(), (QStringList{"late", "early", "middle", "also early"}));
    lembretes::abririntervalo(QDate(2026, 3, 15), QDate(2026, 3, 20));
    QCOMPARE(modgeral::registros->RecordCount(), 4);
    QCOMPARE(titulos(), (QStringList{"late", "early", "middle", "also early"}));
    lembretes::abririntervalo(QDate(2026, 3, 15), QDate(2026, 3, 17));
    QCOMPARE(titulos(), (QStringList{"early", "middle", "also early"}));
    lembretes::abrirdia(QDate(2026, 3, 15));
    QCOMPARE(titulos(), (QStringList{"early", "also early"}));

    // The views' index was added on this open, as to any older file, and answers them.
    QSqlQuery plano(modgeral::conexao());
    QVERIFY(plano.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + modgeral::registros->instrucao()));
    for (const QVariant& v : modgeral::registros->valores())
        plano.addBindValue(v);
    QVERIFY(plano.exec());
    QVERIFY(plano.next());
    QVERIFY2(plano.value(3).toString().contains(QLatin1String("COVERING INDEX ix_lembrete_datatitulo")),
             qPrintable(plano.value(3).toString()));
    plano.finish();

    const auto chavede = [](const QString& titulo) {
        lembretes::abrirtodos();
        for (conjuntoregistros& r = *modgeral::registros; !r.fim(); r.MoveNext())
            if (r.campo(QStringLiteral("titulo")).toString() == titulo)
                return r.campo(QStringLiteral("id")).toLongLong();
        return qint64(0);
    };
    const qint64 meio = chavede(QStringLiteral("middle"));
    QVERIFY(meio > 0);
    lembretes::abrirchave(meio);
    QCOMPARE(modgeral::registros->campo(QStringLiteral("descricao")).toString(), QStringLiteral("m"));
    const qint64 novo = lembretes::adicionar({QStringLiteral("2026/03/16"), QStringLiteral("new"), QString()});
    QCOMPARE(chavede(QStringLiteral("new")), novo);
    lembretes::atualizar(meio, {QStringLiteral("2026/03/18"), QStringLiteral("middle"), QStringLiteral("changed")});
    lembretes::remover(chavede(QStringLiteral("early")));
    QCOMPARE(amb->conteudo(), (QStringList{"2026/03/20|late|l", "2026/03/18|middle|changed", "2026/03/15|also early|",
                                           "2026/03/16|new|"}));
}

QUOPLA_TEST_MAIN_NUCLEO(tst_lembretes)
#include "tst_lembretes.moc"
