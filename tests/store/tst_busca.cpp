// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambientenucleo.h"
#include "store/busca.h"
#include "store/dobra.h"
#include "store/falhabanco.h"
#include "store/lembretes.h"
#include "store/modgeral.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <thread>

namespace {

// The headings of the reminders holding texto, in the order found, read to the end.
QStringList achados(const QString& texto, const QDate& primeiro = QDate(), const QDate& ultimo = QDate())
{
    busca::abrir(texto, primeiro, ultimo, false);
    QStringList r;
    conjuntoregistros& rs = *modgeral::registros;
    const qint64 total = rs.RecordCount();
    for (; !rs.fim(); rs.MoveNext())
        r.append(rs.campo(QStringLiteral("titulo")).toString());
    if (total != r.size())
        r.append(QStringLiteral("count %1 for %2 rows").arg(total).arg(r.size()));
    modgeral::registros.reset();
    return r;
}

// The same, searched away from the store's connection as the find bar does, the rows then opened by their keys.
QStringList alhures(const QString& texto, bool comindice, const QDate& primeiro = QDate(),
                    const QDate& ultimo = QDate())
{
    const std::atomic<bool> segue{false};
    const busca::resultado r = busca::buscar(busca::arquivoaberto(), texto, primeiro, ultimo, comindice, segue);
    if (!r.erro.isEmpty() || r.cancelada || r.indicefalhou)
        return {QStringLiteral("failed: ") + r.erro};
    busca::abrirchaves(r.chaves);
    QStringList t;
    for (conjuntoregistros& rs = *modgeral::registros; !rs.fim(); rs.MoveNext())
        t.append(rs.campo(QStringLiteral("titulo")).toString());
    modgeral::registros.reset();
    if (r.total != busca::contar(primeiro, ultimo))
        t.append(QStringLiteral("total %1").arg(r.total));
    return t;
}

// Runs SQL on the file with the sqlite3 shell, as a user's own tool would; false with its words in erro.
bool shell(const QString& arquivo, const QString& sql, QString* erro = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), arquivo, sql});
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (erro)
        *erro = QString::fromUtf8(p.readAllStandardError());
    return ok;
}

// The headings the index itself holds for a trigram, without the check against the table.
QStringList noindice(const QString& arquivo, const QString& trigrama)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {arquivo, QStringLiteral("SELECT l.titulo FROM lembrete_busca b JOIN lembrete l ON l.rowid = b.rowid "
                                     "WHERE lembrete_busca MATCH '\"%1\"' ORDER BY l.rowid")
                          .arg(trigrama)});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

const QStringList amostra = {
    QStringLiteral("Café da manhã"),        QStringLiteral("cafe"),
    QStringLiteral("CAFÉ com leite"),       QStringLiteral("Çebola e ção"),
    QStringLiteral("Reunião às 10h"),       QStringLiteral("日本語のテキスト"),
    QStringLiteral("Ελληνικά Σοφία"),       QStringLiteral("Москва ЁЛКА"),
    QStringLiteral("Festa 🎆 de ano novo"),  QStringLiteral("Ele disse \"olá\" e 'oi'"),
    QStringLiteral("Desconto de 50% hoje"), QStringLiteral("arquivo_final.txt"),
    QStringLiteral("Pagar conta"),
};

} // namespace

class tst_busca : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textos_data();
    void textos();
    void descricaoeintervalo();
    void mudancasdeoutraferramenta();
    void indicedanificado_data();
    void indicedanificado();
    void semindiceleitura();
    void semconstrucao();
    void amostrado_data();
    void amostrado();
    void muitosachados();
    void empartes();
    void empartesconcluidaporoutro();
    void empartescomleitores();
    void empartesdanificado();
    void dobrarapida_data();
    void dobrarapida();
    void dobrarapidatodos();

private:
    void preencher();
    bool encherindexado(const QString& insercao);
    std::unique_ptr<ambientenucleo> amb;
};

void tst_busca::init()
{
    amb = std::make_unique<ambientenucleo>();
    modgeral::definiresperabloqueio(200);
}

void tst_busca::cleanup()
{
    modgeral::liberar();
    modgeral::definiresperabloqueio(5000); // the store's own wait
    busca::definirconstrucao(true);
    busca::definirconstrucaoempartes();
    amb.reset();
}

void tst_busca::preencher()
{
    modgeral::conectarbanco();
    for (const QString& t : amostra)
        lembretes::adicionar({QStringLiteral("2026/03/20"), t, QString()});
}

// Fills the store with one statement, then has the index built from scratch at the next open, as it is for a file of
// this size; the store is open again when it returns true.
bool tst_busca::encherindexado(const QString& insercao)
{
    modgeral::conectarbanco();
    if (!QSqlQuery(modgeral::conexao()).exec(insercao))
        return false;
    modgeral::liberar();
    if (!shell(amb->banco(), QStringLiteral("DROP TABLE lembrete_busca")))
        return false;
    modgeral::conectarbanco();
    return true;
}

void tst_busca::textos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperado");
    const auto s = [](std::initializer_list<int> i) {
        QStringList r;
        for (int n : i)
            r << amostra[n];
        return r;
    };
    QTest::newRow("no accent finds every accent") << "cafe" << s({0, 1, 2});
    QTest::newRow("an accent finds only accents") << "café" << s({0, 2});
    QTest::newRow("capitals with accent") << "CAFÉ" << s({0, 2});
    QTest::newRow("cedilla capital and small") << "çebola" << s({3});
    QTest::newRow("cedilla left out") << "cebola" << s({3});
    QTest::newRow("tilde") << "reuniao" << s({4});
    QTest::newRow("tilde typed") << "reunião" << s({4});
    QTest::newRow("wrong accent finds nothing") << "reuniâo" << QStringList();
    QTest::newRow("Japanese") << "テキスト" << s({5});
    QTest::newRow("Greek, final sigma and case") << "σοφία" << s({6});
    QTest::newRow("Greek without its accent") << "σοφια" << s({6});
    QTest::newRow("Cyrillic capitals") << "ёлка" << s({7});
    QTest::newRow("Cyrillic without its diaeresis") << "елка" << s({7});
    QTest::newRow("emoji") << "🎆" << s({8});
    QTest::newRow("emoji and text") << "🎆 de" << s({8});
    QTest::newRow("double quotes") << "\"olá\"" << s({9});
    QTest::newRow("single quote") << "'oi'" << s({9});
    QTest::newRow("percent is no wildcard") << "50%" << s({10});
    QTest::newRow("a lone percent") << "%" << s({10});
    QTest::newRow("underscore is no wildcard") << "o_f" << s({11});
    QTest::newRow("words side by side") << "cafe da manha" << s({0});
    QTest::newRow("words side by side, accents typed") << "café da manhã" << s({0});
    QTest::newRow("words side by side, an accent wrong") << "café da manhá" << QStringList();
    QTest::newRow("words side by side, not in this order") << "manha da cafe" << QStringList();
    QTest::newRow("Greek words side by side") << "ελληνικα σοφια" << s({6});
    QTest::newRow("words around an emoji") << "festa 🎆 de ano" << s({8});
    QTest::newRow("one letter") << "ç" << s({3});
    QTest::newRow("two letters") << "ao" << s({3, 4});
    QTest::newRow("longer than any heading") << QString(200, QLatin1Char('a')) << QStringList();
    QTest::newRow("nothing there") << "xyzzy" << QStringList();
    QTest::newRow("empty finds every one") << "" << amostra;
}

// The same table answered by the index and by reading every row.
void tst_busca::textos()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, esperado);
    preencher();
    QVERIFY(busca::emuso());
    QCOMPARE(achados(texto), esperado);
    QVERIFY2(busca::emuso(), "the index failed the search");
    QCOMPARE(alhures(texto, true), esperado);
    QCOMPARE(alhures(texto, false), esperado);

    // Without the index: the file locked by another writer, so that it cannot be built at the open.
    modgeral::liberar();
    QVERIFY(shell(amb->banco(), QStringLiteral("DROP TABLE lembrete_busca")));
    QSqlDatabase outra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trava"));
    outra.setDatabaseName(amb->banco());
    QVERIFY(outra.open());
    QSqlQuery(outra).exec(QStringLiteral("BEGIN IMMEDIATE"));
    modgeral::conectarbanco();
    QVERIFY(modgeral::conexao().isOpen());
    QVERIFY(!busca::emuso());
    QCOMPARE(achados(texto), esperado);
    outra.close();
    outra = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("trava"));
}

void tst_busca::descricaoeintervalo()
{
    modgeral::conectarbanco();
    lembretes::adicionar({QStringLiteral("2026/03/20"), QStringLiteral("um"), QStringLiteral("leva o Guarda-chuva")});
    lembretes::adicionar({QStringLiteral("2026/03/21"), QStringLiteral("dois"), QStringLiteral("chuva")});
    lembretes::adicionar({QStringLiteral("2026/03/25"), QStringLiteral("três chuva"), QString()});
    // A text across the heading and the description is found in neither.
    lembretes::adicionar({QStringLiteral("2026/03/20"), QStringLiteral("guarda"), QStringLiteral("chuva")});
    QCOMPARE(achados(QStringLiteral("CHUVA")), (QStringList{QStringLiteral("um"), QStringLiteral("dois"),
                                                            QStringLiteral("três chuva"), QStringLiteral("guarda")}));
    QCOMPARE(achados(QStringLiteral("guarda-chuva")), QStringList{QStringLiteral("um")});
    QCOMPARE(achados(QStringLiteral("guardachuva")), QStringList());
    QCOMPARE(achados(QStringLiteral("chuva"), QDate(2026, 3, 21), QDate(2026, 3, 25)),
             (QStringList{QStringLiteral("dois"), QStringLiteral("três chuva")}));
    QCOMPARE(achados(QStringLiteral("chuva"), QDate(2026, 3, 20), QDate(2026, 3, 20)),
             (QStringList{QStringLiteral("um"), QStringLiteral("guarda")}));
    QCOMPARE(alhures(QStringLiteral("chuva"), true, QDate(2026, 3, 21), QDate(2026, 3, 25)),
             (QStringList{QStringLiteral("dois"), QStringLiteral("três chuva")}));
    QCOMPARE(alhures(QStringLiteral("chuva"), true, QDate(2026, 3, 20), QDate(2026, 3, 20)),
             (QStringList{QStringLiteral("um"), QStringLiteral("guarda")}));
    QCOMPARE(busca::contar(QDate(2026, 3, 20), QDate(2026, 3, 21)), 3);
    QCOMPARE(busca::contar(QDate(), QDate()), 4);

    // The program's own edit and removal reach the index in their own transaction.
    lembretes::atualizar(1, {QStringLiteral("2026/03/20"), QStringLiteral("um"), QStringLiteral("sol de verão")});
    lembretes::remover(2);
    QCOMPARE(achados(QStringLiteral("chuva")), (QStringList{QStringLiteral("três chuva"), QStringLiteral("guarda")}));
    QCOMPARE(achados(QStringLiteral("sol de verao")), QStringList{QStringLiteral("um")});
    QCOMPARE(achados(QStringLiteral("leva o guarda")), QStringList());
    QCOMPARE(noindice(amb->banco(), QStringLiteral("chu")),
             (QStringList{QStringLiteral("três chuva"), QStringLiteral("guarda")}));
}

// Another tool's insert, update and delete are indexed at the program's next open.
void tst_busca::mudancasdeoutraferramenta()
{
    preencher();
    modgeral::liberar();
    QVERIFY(shell(amb->banco(),
                  QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) VALUES ('2026/03/22', 'Pêra', '');"
                                 "UPDATE lembrete SET titulo = 'Pêssego' WHERE titulo = 'Pêra';"
                                 "UPDATE lembrete SET titulo = 'Conta a pagar' WHERE titulo = 'Pagar conta';"
                                 "UPDATE lembrete SET titulo = 'Conta paga' WHERE titulo = 'Conta a pagar';"
                                 "DELETE FROM lembrete WHERE titulo = 'cafe';")));
    modgeral::conectarbanco();
    QVERIFY(busca::emuso());
    QCOMPARE(achados(QStringLiteral("pessego")), QStringList{QStringLiteral("Pêssego")});
    QCOMPARE(achados(QStringLiteral("conta")), QStringList{QStringLiteral("Conta paga")});
    QCOMPARE(achados(QStringLiteral("conta paga")), QStringList{QStringLiteral("Conta paga")});
    QCOMPARE(achados(QStringLiteral("pagar conta")), QStringList());
    QCOMPARE(achados(QStringLiteral("pagar")), QStringList());
    QCOMPARE(achados(QStringLiteral("cafe")), (QStringList{amostra[0], amostra[2]}));
    // Found through the index, not only by the check: the index itself holds the new texts.
    QCOMPARE(noindice(amb->banco(), QStringLiteral("seg")), QStringList{QStringLiteral("Pêssego")});
    QCOMPARE(noindice(amb->banco(), QStringLiteral("gar")), QStringList());
    QCOMPARE(noindice(amb->banco(), QStringLiteral("per")), QStringList());
    QCOMPARE(noindice(amb->banco(), QStringLiteral("a a")), QStringList());
    QCOMPARE(noindice(amb->banco(), QStringLiteral("caf")), (QStringList{amostra[0], amostra[2]}));
}

void tst_busca::indicedanificado_data()
{
    QTest::addColumn<QString>("dano");
    QTest::newRow("its pages overwritten") << "UPDATE lembrete_busca_data SET block = randomblob(length(block)) "
                                              "WHERE id > 10";
    QTest::newRow("its first records overwritten")
        << "UPDATE lembrete_busca_data SET block = randomblob(length(block)) WHERE id <= 10";
    QTest::newRow("a row taken out of it") << "INSERT INTO lembrete_busca (lembrete_busca, rowid, titulo, descricao) "
                                              "VALUES ('delete', 1, 'cafe da manha', '')";
    QTest::newRow("a row added to it")
        << "INSERT INTO lembrete_busca (rowid, titulo, descricao) VALUES (99, 'cafe', '')";
    QTest::newRow("a row taken out of the words' index")
        << "INSERT INTO lembrete_busca_juntas (lembrete_busca_juntas, rowid, juntas) VALUES ('delete', 1, '')";
    QTest::newRow("the words' index dropped") << "DROP TABLE lembrete_busca_juntas";
    QTest::newRow("the words' index overwritten")
        << "UPDATE lembrete_busca_juntas_data SET block = randomblob(length(block))";
    QTest::newRow("its triggers dropped") << "DROP TRIGGER lembrete_busca_insercao";
    QTest::newRow("its table dropped") << "DROP TABLE lembrete_busca";
    QTest::newRow("made in another form")
        << "DROP TABLE lembrete_busca; CREATE VIRTUAL TABLE lembrete_busca USING fts5(titulo, descricao, "
           "tokenize = 'trigram', detail = none); INSERT INTO lembrete_busca (rowid, titulo, descricao) "
           "SELECT rowid, titulo, descricao FROM lembrete";
}

// An index in any state is never trusted over the table: the search answers what the table holds, the file is
// never taken for damaged, and the index is whole again after the next open.
void tst_busca::indicedanificado()
{
    QFETCH(QString, dano);
    preencher();
    const QStringList esperado{amostra[0], amostra[1], amostra[2]};
    modgeral::liberar();
    QString erro;
    QVERIFY2(shell(amb->banco(), dano, &erro), qPrintable(erro));
    modgeral::conectarbanco();
    QCOMPARE(achados(QStringLiteral("cafe")), esperado);
    QCOMPARE(achados(QStringLiteral("CAFÉ")), (QStringList{amostra[0], amostra[2]}));
    QCOMPARE(achados(QStringLiteral("cafe da manha")), QStringList{amostra[0]});
    QCOMPARE(alhures(QStringLiteral("cafe da manha"), busca::emuso()), QStringList{amostra[0]});
    // Still written to, and the new row found.
    lembretes::adicionar({QStringLiteral("2026/03/20"), QStringLiteral("cafezinho"), QString()});
    QCOMPARE(achados(QStringLiteral("cafe")), esperado + QStringList{QStringLiteral("cafezinho")});
    modgeral::conectarbanco();
    QVERIFY(busca::emuso());
    QCOMPARE(achados(QStringLiteral("cafe")), esperado + QStringList{QStringLiteral("cafezinho")});
    QCOMPARE(noindice(amb->banco(), QStringLiteral("caf")), esperado + QStringList{QStringLiteral("cafezinho")});
    QCOMPARE(achados(QStringLiteral("cafe da manha")), QStringList{amostra[0]});
    QVERIFY(amb->relatos.isEmpty());
}

// A file another program made, with the three columns alone and no index, is listed and found without one while
// it cannot be written.
void tst_busca::semindiceleitura()
{
    QVERIFY(shell(amb->banco(), QStringLiteral("CREATE TABLE lembrete (data TEXT, titulo TEXT, descricao TEXT);"
                                               "INSERT INTO lembrete VALUES ('2026/03/20', 'Maçã', 'verde');"
                                               "INSERT INTO lembrete VALUES ('2026/03/21', 'pera', 'MAÇÃ não');")));
    QFile::setPermissions(amb->banco(), QFileDevice::ReadOwner);
    if (QFileInfo(amb->banco()).isWritable())
        QSKIP("running as root: file permissions do not stop writing");
    modgeral::conectarbanco();
    QVERIFY(modgeral::conexao().isOpen());
    QVERIFY(!busca::emuso());
    QCOMPARE(achados(QStringLiteral("maca")), (QStringList{QStringLiteral("Maçã"), QStringLiteral("pera")}));
}

// With building off, as the windows set it, a large file without the index is searched and written without one;
// the next open with building on builds it, and a small file gets it at once.
void tst_busca::semconstrucao()
{
    modgeral::conectarbanco();
    {
        QSqlQuery q(modgeral::conexao());
        QVERIFY(q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20001) "
                                      "INSERT INTO lembrete (data, titulo, descricao) SELECT '2026/03/19', "
                                      "'linha ' || i, '' FROM n")));
    }
    preencher();
    modgeral::liberar();
    QVERIFY(shell(amb->banco(), QStringLiteral("DROP TABLE lembrete_busca")));
    busca::definirconstrucao(false);
    modgeral::conectarbanco();
    QVERIFY(!busca::emuso());
    const QStringList esperado{amostra[0], amostra[1], amostra[2], QStringLiteral("cafezinho")};
    lembretes::adicionar({QStringLiteral("2026/03/20"), QStringLiteral("cafezinho"), QString()});
    QCOMPARE(achados(QStringLiteral("cafe")), esperado);
    QCOMPARE(alhures(QStringLiteral("cafe"), busca::emuso()), esperado);
    modgeral::conectarbanco();
    QVERIFY(!busca::emuso());

    busca::definirconstrucao(true);
    modgeral::conectarbanco();
    QVERIFY(busca::emuso());
    QCOMPARE(achados(QStringLiteral("cafe")), esperado);

    // Small enough, the file is indexed at the open whichever way building is set.
    modgeral::liberar();
    QVERIFY(shell(amb->banco(), QStringLiteral("DELETE FROM lembrete WHERE titulo LIKE 'linha %'; "
                                               "DROP TABLE lembrete_busca")));
    busca::definirconstrucao(false);
    modgeral::conectarbanco();
    QVERIFY(busca::emuso());
    QCOMPARE(achados(QStringLiteral("cafe")), esperado);
}

void tst_busca::amostrado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("esperados");
    // Every row holds "conta de luz" or "luz da conta"; one in a thousand "conta de água".
    QTest::newRow("a word of every row") << "conta" << 9000;
    QTest::newRow("a phrase of half the rows") << "conta de luz" << 4500;
    QTest::newRow("a phrase of a few, its words everywhere") << "conta de agua" << 9;
    QTest::newRow("across the words of the other half") << "luz da" << 4491;
    QTest::newRow("its accent typed") << "de água" << 9;
    QTest::newRow("none, its trigrams everywhere") << "luz de conta" << 0;
}

// In a file too large to sample whole, the index is asked for a few of the text's trigrams; the rows found are
// still every row that holds the text.
void tst_busca::amostrado()
{
    QFETCH(QString, texto);
    QFETCH(int, esperados);
    QVERIFY(encherindexado(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9000) INSERT INTO lembrete "
        "(data, titulo, descricao) SELECT '2026/03/19', 'linha ' || i, CASE WHEN i % 1000 = 7 THEN "
        "'conta de água' WHEN i % 2 = 0 THEN 'conta de luz' ELSE 'luz da conta' END FROM n")));
    QVERIFY(busca::emuso());
    QCOMPARE(achados(texto).size(), esperados);
    QCOMPARE(alhures(texto, true).size(), esperados);
    QVERIFY(busca::emuso());
}

// A search the index answers with more rows than are kept in memory lists them as one with few does.
void tst_busca::muitosachados()
{
    QVERIFY(encherindexado(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) INSERT INTO lembrete "
        "(data, titulo, descricao) SELECT CASE WHEN i % 2 THEN '2026/03/19' ELSE '2026/03/20' END, "
        "'linha ' || i, CASE WHEN i % 3 = 0 THEN 'três' ELSE NULL END FROM n")));
    QVERIFY(busca::emuso());
    for (const bool comdescricao : {false, true}) {
        busca::abrir(QStringLiteral("linha"), QDate(2026, 3, 20), QDate(2026, 3, 20), comdescricao);
        conjuntoregistros& rs = *modgeral::registros;
        QCOMPARE(rs.RecordCount(), 30000);
        QCOMPARE(rs.campo(QStringLiteral("titulo")).toString(), QStringLiteral("linha 2"));
        if (comdescricao)
            QVERIFY(rs.campo(QStringLiteral("descricao")).isNull());
        for (int i = 0; i < 2; ++i)
            rs.MoveNext();
        QCOMPARE(rs.campo(QStringLiteral("titulo")).toString(), QStringLiteral("linha 6"));
        if (comdescricao)
            QCOMPARE(rs.campo(QStringLiteral("descricao")).toString(), QStringLiteral("três"));
        modgeral::registros.reset();
    }
    QCOMPARE(achados(QStringLiteral("linha")).size(), 60000);
    QCOMPARE(achados(QStringLiteral("linha 5999")),
             (QStringList{QStringLiteral("linha 5999"), QStringLiteral("linha 59990"), QStringLiteral("linha 59991"),
                          QStringLiteral("linha 59992"), QStringLiteral("linha 59993"), QStringLiteral("linha 59994"),
                          QStringLiteral("linha 59995"), QStringLiteral("linha 59996"), QStringLiteral("linha 59997"),
                          QStringLiteral("linha 59998"), QStringLiteral("linha 59999")}));
}

namespace {

// A file of 60 reminders, "linha 1" to "linha 60", whose index is missing, open as a window opens it: too large
// (by the bound set here) to be indexed at the open, so left for a build in pieces of five rows.
bool semindiceparaapartes(const QString& arquivo, const std::function<void()>& entre)
{
    busca::definirconstrucaoempartes(5, entre, 10);
    modgeral::conectarbanco();
    if (!QSqlQuery(modgeral::conexao())
             .exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
                                  "INSERT INTO lembrete (data, titulo, descricao) SELECT '2026/03/20', 'linha ' || i, "
                                  "'' FROM n")))
        return false;
    modgeral::liberar();
    if (!shell(arquivo, QStringLiteral("DROP TABLE lembrete_busca")))
        return false;
    busca::definirconstrucao(false);
    modgeral::conectarbanco();
    return modgeral::conexao().isOpen() && !busca::emuso() && busca::porconstruir();
}

} // namespace

// Built a piece at a time, as a window builds a large file's index: the program's own writes and another tool's,
// made between pieces to rows the build has passed and to rows it has not reached, are all in the index once it is
// whole; a build stopped midway leaves the file searched without the index, and the next one goes on from there.
void tst_busca::empartes()
{
    std::atomic<bool> parar{false};
    int pecas = 0;
    QString erro;
    const auto entre = [&] {
        ++pecas;
        if (pecas == 1) {
            // Rows 1 to 5 are indexed by now; after the next piece, rows 1 to 10.
            lembretes::atualizar(2, {QStringLiteral("2026/03/20"), QStringLiteral("Pêssego maduro"), QString()});
            lembretes::atualizar(50, {QStringLiteral("2026/03/20"), QStringLiteral("Ameixa seca"), QString()});
            lembretes::remover(3);
            lembretes::remover(45);
            lembretes::adicionar({QStringLiteral("2026/03/20"), QStringLiteral("Kiwi verde"), QString()});
        } else if (pecas == 2) {
            if (!shell(amb->banco(),
                       QStringLiteral("UPDATE lembrete SET titulo = 'Figo roxo' WHERE titulo = 'linha 4';"
                                      "UPDATE lembrete SET titulo = 'Caju doce' WHERE titulo = 'linha 55';"
                                      "UPDATE lembrete SET titulo = 'Romã' WHERE titulo = 'linha 12';"
                                      "DELETE FROM lembrete WHERE titulo = 'linha 6';"
                                      "INSERT INTO lembrete (data, titulo, descricao) VALUES ('2026/03/20', "
                                      "'Manga rosa', '');"),
                       &erro))
                parar = true;
        } else if (pecas == 3) {
            parar = true;
        }
    };
    QVERIFY(semindiceparaapartes(amb->banco(), entre));
    QVERIFY(!busca::construirempartes(busca::arquivoaberto(), parar));
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    QCOMPARE(pecas, 3);

    // Stopped midway: the file is searched by reading every row, and still written to.
    modgeral::conectarbanco();
    QVERIFY(!busca::emuso());
    QVERIFY(busca::porconstruir());
    lembretes::adicionar({QStringLiteral("2026/03/20"), QStringLiteral("Uva passa"), QString()});
    const QList<QPair<QString, QStringList>> esperados{
        {QStringLiteral("pessego"), {QStringLiteral("Pêssego maduro")}},
        {QStringLiteral("ameixa"), {QStringLiteral("Ameixa seca")}},
        {QStringLiteral("figo"), {QStringLiteral("Figo roxo")}},
        {QStringLiteral("caju doce"), {QStringLiteral("Caju doce")}},
        {QStringLiteral("roma"), {QStringLiteral("Romã")}},
        {QStringLiteral("kiwi"), {QStringLiteral("Kiwi verde")}},
        {QStringLiteral("manga rosa"), {QStringLiteral("Manga rosa")}},
        {QStringLiteral("uva"), {QStringLiteral("Uva passa")}},
        {QStringLiteral("linha 5"),
         {QStringLiteral("linha 5"), QStringLiteral("linha 51"), QStringLiteral("linha 52"), QStringLiteral("linha 53"),
          QStringLiteral("linha 54"), QStringLiteral("linha 56"), QStringLiteral("linha 57"),
          QStringLiteral("linha 58"), QStringLiteral("linha 59")}},
        {QStringLiteral("linha 4"),
         {QStringLiteral("linha 40"), QStringLiteral("linha 41"), QStringLiteral("linha 42"),
          QStringLiteral("linha 43"), QStringLiteral("linha 44"), QStringLiteral("linha 46"),
          QStringLiteral("linha 47"), QStringLiteral("linha 48"), QStringLiteral("linha 49")}},
        {QStringLiteral("linha 3"),
         {QStringLiteral("linha 30"), QStringLiteral("linha 31"), QStringLiteral("linha 32"),
          QStringLiteral("linha 33"), QStringLiteral("linha 34"), QStringLiteral("linha 35"),
          QStringLiteral("linha 36"), QStringLiteral("linha 37"), QStringLiteral("linha 38"),
          QStringLiteral("linha 39")}},
    };
    for (const auto& [texto, titulos] : esperados)
        QCOMPARE(achados(texto), titulos);

    parar = false;
    QVERIFY(busca::construirempartes(busca::arquivoaberto(), parar));
    // Gone on from the rows up to 15: the 47 rows after them, in ten pieces.
    QCOMPARE(pecas, 13);
    modgeral::conectarbanco();
    QVERIFY(busca::emuso());
    QVERIFY(!busca::porconstruir());
    for (const auto& [texto, titulos] : esperados) {
        QCOMPARE(achados(texto), titulos);
        QCOMPARE(alhures(texto, true), titulos);
    }
    // The index itself holds the texts as they are now, and none of those they replaced or of the rows removed.
    QCOMPARE(noindice(amb->banco(), QStringLiteral("sse")), QStringList{QStringLiteral("Pêssego maduro")});
    QCOMPARE(noindice(amb->banco(), QStringLiteral("fig")), QStringList{QStringLiteral("Figo roxo")});
    QCOMPARE(noindice(amb->banco(), QStringLiteral("caj")), QStringList{QStringLiteral("Caju doce")});
    QCOMPARE(noindice(amb->banco(), QStringLiteral("lin")).size(), 52);
}

// A build in pieces that another program's open finished meanwhile (an open that may build does what is left at
// once) stops at its next piece, with the index whole.
void tst_busca::empartesconcluidaporoutro()
{
    std::atomic<bool> parar{false};
    int pecas = 0;
    QVERIFY(semindiceparaapartes(amb->banco(), [&] {
        if (++pecas == 2) {
            busca::definirconstrucao(true);
            modgeral::conectarbanco();
            if (!busca::emuso())
                parar = true;
        }
    }));
    QVERIFY(busca::construirempartes(busca::arquivoaberto(), parar));
    QCOMPARE(pecas, 2);
    modgeral::conectarbanco();
    QVERIFY(busca::emuso());
    QCOMPARE(noindice(amb->banco(), QStringLiteral("lin")).size(), 60);
    QCOMPARE(achados(QStringLiteral("linha 6")), (QStringList{QStringLiteral("linha 6"), QStringLiteral("linha 60")}));
}

// An index built in pieces that then fails a search is built anew by the next build in pieces, from its first row,
// though it still counts as whole.
void tst_busca::empartesdanificado()
{
    const std::atomic<bool> segue{false};
    QVERIFY(semindiceparaapartes(amb->banco(), {}));
    QVERIFY(busca::construirempartes(busca::arquivoaberto(), segue));
    modgeral::liberar();
    QVERIFY(shell(amb->banco(),
                  QStringLiteral("UPDATE lembrete_busca_data SET block = randomblob(length(block)) WHERE id > 10")));
    modgeral::conectarbanco();
    QVERIFY(busca::emuso());
    const QStringList seis{QStringLiteral("linha 6"), QStringLiteral("linha 60")};
    QCOMPARE(achados(QStringLiteral("linha 6")), seis);
    QVERIFY(!busca::emuso());
    modgeral::conectarbanco();
    QVERIFY(!busca::emuso());
    QVERIFY(busca::porconstruir());

    QVERIFY(busca::construirempartes(busca::arquivoaberto(), segue));
    modgeral::conectarbanco();
    QVERIFY(busca::emuso());
    QCOMPARE(achados(QStringLiteral("linha 6")), seis);
    QVERIFY(busca::emuso());
    QCOMPARE(noindice(amb->banco(), QStringLiteral("lin")).size(), 60);
    QVERIFY(amb->relatos.isEmpty());
}

// While another connection reads, a piece cannot be committed; the build then gives the file back to new readers at
// once rather than shut them out while it waits, and finishes once the reading is over.
void tst_busca::empartescomleitores()
{
    QVERIFY(semindiceparaapartes(amb->banco(), {}));
    const auto ler = [this](const QString& nome, const QString& antes) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(amb->banco());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        QSqlQuery q(db);
        return db.open() && (antes.isEmpty() || q.exec(antes)) &&
               q.exec(QStringLiteral("SELECT count(*) FROM lembrete")) && q.next() && q.value(0).toInt() == 60;
    };
    QVERIFY(ler(QStringLiteral("leitor"), QStringLiteral("BEGIN")));
    std::atomic<bool> parar{false};
    std::atomic<bool> pronto{false};
    std::thread construcao([&] { pronto = busca::construirempartes(amb->banco(), parar); });
    QTest::qWait(300);
    // Another reader gets in within its wait of 2 s, which a build holding the file until the first reader ends
    // would outlast.
    const bool outro = ler(QStringLiteral("outro"), QString());
    const bool antesdofim = !pronto;
    QSqlDatabase::database(QStringLiteral("leitor")).close();
    QTRY_VERIFY_WITH_TIMEOUT(pronto || !outro, 10000);
    parar = !pronto;
    construcao.join();
    QSqlDatabase::removeDatabase(QStringLiteral("leitor"));
    QSqlDatabase::database(QStringLiteral("outro")).close();
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    QVERIFY(outro);
    QVERIFY(antesdofim);
    QVERIFY(pronto);
    modgeral::conectarbanco();
    QVERIFY(busca::emuso());
    QCOMPARE(achados(QStringLiteral("linha 60")), QStringList{QStringLiteral("linha 60")});
}

namespace {

// The full routine's fold of a text, as UTF-8.
std::string completa(const QString& t, bool semacentos)
{
    const QByteArray b = (semacentos ? busca::semacentos(t) : busca::dobrado(t)).toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

// The fast fold of some bytes, or why it does not match the full routine's; empty when it matches or declines.
QString diferenca(const QByteArray& bytes, bool semacentos)
{
    std::string rapida;
    if (!dobra::utf8(bytes.constData(), bytes.size(), semacentos, rapida))
        return QString();
    const std::string esperada = completa(QString::fromUtf8(bytes), semacentos);
    if (rapida == esperada)
        return QString();
    return QStringLiteral("%1 (%2): %3 for %4")
        .arg(QString::fromLatin1(bytes.toHex(' ')), semacentos ? QStringLiteral("no accents") : QStringLiteral("case"),
             QString::fromLatin1(QByteArray::fromStdString(rapida).toHex(' ')),
             QString::fromLatin1(QByteArray::fromStdString(esperada).toHex(' ')));
}

} // namespace

void tst_busca::dobrarapida_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("ASCII") << QByteArray("Pagar CONTA 50% _x_") << true;
    QTest::newRow("Latin, Greek, Cyrillic") << QStringLiteral("Çebola ÅNGSTRÖM Σοφία ЁЛКА").toUtf8() << true;
    QTest::newRow("dotted capital I") << QStringLiteral("İstanbul").toUtf8() << true;
    QTest::newRow("sharp s and ligature") << QStringLiteral("Straße ﬁm").toUtf8() << true;
    QTest::newRow("emoji") << QStringLiteral("🎂 festa 🎆").toUtf8() << true;
    QTest::newRow("Japanese with a voiced kana") << QStringLiteral("がっこう 日本語").toUtf8() << true;
    QTest::newRow("a decomposed accent") << QStringLiteral("cafe\u0301").toUtf8() << false;
    QTest::newRow("kana and a lone voicing mark") << QStringLiteral("か\u3099").toUtf8() << false;
    QTest::newRow("Hangul jamo") << QStringLiteral("\u1100\u1161").toUtf8() << false;
    QTest::newRow("a syllable and a trailing jamo") << QStringLiteral("\uAC00\u11A8").toUtf8() << false;
    QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF") << false;
    QTest::newRow("encoded surrogate") << QByteArray("a\xED\xA0\x80") << false;
    QTest::newRow("cut sequence") << QByteArray("caf\xC3") << false;
    QTest::newRow("stray continuation") << QByteArray("\x80"
                                                      "abc")
                                        << false;
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("noncharacter") << QByteArray("\xEF\xBF\xBE") << false;
    QTest::newRow("another plane") << QStringLiteral("\U0001D400").toUtf8() << false;
}

// Texts of each kind: folded as the full routine folds them, or left to it.
void tst_busca::dobrarapida()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, aceita);
    for (const bool semacentos : {false, true}) {
        std::string r;
        QCOMPARE(dobra::utf8(bytes.constData(), bytes.size(), semacentos, r), aceita);
        QVERIFY2(diferenca(bytes, semacentos).isEmpty(), qPrintable(diferenca(bytes, semacentos)));
    }
}

// Every character the fast fold takes, alone, between letters, doubled and beside others drawn at random, folds
// as the full routine folds it.
void tst_busca::dobrarapidatodos()
{
    QList<char32_t> aceitos;
    for (char32_t c = 1; c < 0x20000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QByteArray b = QString::fromUcs4(&c, 1).toUtf8();
        for (const bool semacentos : {false, true}) {
            for (const QByteArray& t : {b, QByteArray("A") + b + "z", b + b, QByteArray("\xC3\xA9") + b})
                QVERIFY2(diferenca(t, semacentos).isEmpty(), qPrintable(diferenca(t, semacentos)));
        }
        std::string r;
        if (dobra::utf8(b.constData(), b.size(), false, r))
            aceitos.append(c);
    }
    QVERIFY(aceitos.size() > 1000);
    quint64 estado = 20260315;
    const auto sortear = [&] {
        estado = estado * 6364136223846793005ull + 1442695040888963407ull;
        return aceitos[qsizetype((estado >> 33) % quint64(aceitos.size()))];
    };
    for (int i = 0; i < 200000; ++i) {
        char32_t t[3] = {sortear(), sortear(), sortear()};
        const QByteArray b = QString::fromUcs4(t, 1 + i % 3).toUtf8();
        for (const bool semacentos : {false, true})
            QVERIFY2(diferenca(b, semacentos).isEmpty(), qPrintable(diferenca(b, semacentos)));
    }
}

QUOPLA_TEST_MAIN_NUCLEO(tst_busca)
#include "tst_busca.moc"
