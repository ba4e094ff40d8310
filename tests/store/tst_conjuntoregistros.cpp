// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "store/conjuntoregistros.h"
#include "store/esquema.h"
#include "store/falhabanco.h"
#include "store/motor.h"

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

const QString nomeconexao = QStringLiteral("tst_conjuntoregistros");

// A private connection on a file of the test's own, closed and removed at the end of the scope.
class conexaoteste {
public:
    explicit conexaoteste(const QString& arquivo)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeconexao);
        db.setDatabaseName(arquivo);
        db.open();
    }
    ~conexaoteste()
    {
        QSqlDatabase::database(nomeconexao, false).close();
        QSqlDatabase::removeDatabase(nomeconexao);
    }
    QSqlDatabase banco() const { return QSqlDatabase::database(nomeconexao, false); }
    bool executar(const QString& sql, const QVariantList& valores = {}) const
    {
        QSqlQuery q(banco());
        if (!q.prepare(sql))
            return false;
        for (const QVariant& v : valores)
            q.addBindValue(v);
        return q.exec();
    }
};

// The two ways a record set reads its rows, for a loop over both.
struct caminho {
    const char* nome;
    bool pelodriver;
};
constexpr caminho caminhos[] = {{"direct", false}, {"through the driver", true}};

QStringList linhas(const modelolista& m)
{
    QStringList saida;
    for (int r = 0; r < m.rowCount(); ++r)
        saida.append(QString::number(m.chave(r)) + QLatin1Char('|') + m.celula(r, 0) + QLatin1Char('|') +
                     m.celula(r, 1) + QLatin1Char('|') + m.celula(r, 2));
    return saida;
}

} // namespace

// A record set steps the engine's statements on the driver's own handle only when the driver runs on this
// program's SQLite library; otherwise it reads through the driver's queries. Both ways give the same rows.
class tst_conjuntoregistros : public QObject {
    Q_OBJECT

private slots:
    void init() { m_amb = std::make_unique<ambienteteste>(QDate(2026, 3, 15)); }
    void cleanup()
    {
        conjuntoregistros::simularbibliotecadiferente(false);
        QVERIFY(m_amb->fecharjanelas());
        m_amb.reset();
    }

    void mesmabiblioteca();
    void campos_data();
    void campos();
    void linhasevalores();
    void falhas_data();
    void falhas();
    void listaprincipal();

private:
    std::unique_ptr<ambienteteste> m_amb;
};

void tst_conjuntoregistros::mesmabiblioteca()
{
    // Debian's driver is built on the shared library this program links.
    conexaoteste c(m_amb->pasta() + QStringLiteral("/versao.db"));
    QVERIFY(c.banco().isOpen());
    QVERIFY(motor::mesmabiblioteca(c.banco()));
    c.banco().close();
    QVERIFY(!motor::mesmabiblioteca(c.banco()));
}

void tst_conjuntoregistros::campos_data()
{
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<QVariantList>("valores");
    QTest::addColumn<bool>("texto"); // stored as text, so the direct way hands out its bytes

    QTest::newRow("text") << QStringLiteral("'Dentist'") << QVariantList{} << true;
    QTest::newRow("text beyond ascii") << QStringLiteral("?") << QVariantList{QStringLiteral("ação 🎂 日本")} << true;
    QTest::newRow("empty text") << QStringLiteral("''") << QVariantList{} << true;
    QTest::newRow("integer") << QStringLiteral("?") << QVariantList{qlonglong(1) << 40} << false;
    QTest::newRow("integer as text") << QStringLiteral("'42'") << QVariantList{} << true;
    QTest::newRow("real") << QStringLiteral("2.5") << QVariantList{} << false;
    QTest::newRow("blob") << QStringLiteral("?") << QVariantList{QByteArray("a\0\xff", 3)} << false;
    QTest::newRow("null") << QStringLiteral("NULL") << QVariantList{} << false;
    QTest::newRow("null bound") << QStringLiteral("?") << QVariantList{QVariant(QMetaType::fromType<QString>())}
                                << false;
    QTest::newRow("invalid utf-8") << QStringLiteral("CAST(x'61ff62' AS TEXT)") << QVariantList{} << true;
}

// A field reads as the connection's own query reads it, either way.
void tst_conjuntoregistros::campos()
{
    QFETCH(QString, expressao);
    QFETCH(QVariantList, valores);
    QFETCH(bool, texto);

    conexaoteste c(m_amb->pasta() + QStringLiteral("/campos.db"));
    QVERIFY(c.banco().isOpen());
    const QString sql = QStringLiteral("SELECT ") + expressao + QStringLiteral(" AS Valor");
    QSqlQuery q(c.banco());
    QVERIFY(q.prepare(sql));
    for (const QVariant& v : valores)
        q.addBindValue(v);
    QVERIFY(q.exec() && q.next());
    const QVariant esperado = q.value(0);
    q.finish();

    for (const caminho& k : caminhos) {
        conjuntoregistros::simularbibliotecadiferente(k.pelodriver);
        conjuntoregistros r(c.banco(), QStringLiteral("SELECT count(*) FROM (") + sql + QLatin1Char(')'), sql, valores);
        QVERIFY2(!r.fim(), k.nome);
        const QVariant lido = r.valor(r.indice(QStringLiteral("valor")));
        QVERIFY2(lido.metaType() == esperado.metaType(), k.nome);
        QVERIFY2(lido == esperado && lido.isNull() == esperado.isNull(), k.nome);
        QVERIFY2(r.inteiro(0) == esperado.toLongLong(), k.nome);
        const char* bytes = nullptr;
        qsizetype tamanho = -1;
        const bool bruto = r.textobruto(0, bytes, tamanho);
        QVERIFY2(bruto == (texto && !k.pelodriver), k.nome);
        if (bruto)
            QVERIFY2(QString::fromUtf8(bytes, tamanho) == esperado.toString(), k.nome);
    }
}

void tst_conjuntoregistros::linhasevalores()
{
    conexaoteste c(m_amb->pasta() + QStringLiteral("/linhas.db"));
    QVERIFY(c.executar(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, nome TEXT)")));
    for (const char* nome : {"um", "dois", "três", "quatro"})
        QVERIFY(c.executar(QStringLiteral("INSERT INTO t (nome) VALUES (?)"), {QString::fromUtf8(nome)}));

    for (const caminho& k : caminhos) {
        conjuntoregistros::simularbibliotecadiferente(k.pelodriver);
        conjuntoregistros r(c.banco(), QStringLiteral("SELECT count(*) FROM t WHERE id BETWEEN ? AND ?"),
                            QStringLiteral("SELECT id AS Id, nome FROM t WHERE id BETWEEN ? AND ? ORDER BY id"),
                            {2, qlonglong(3)});
        QVERIFY2(r.RecordCount() == 2, k.nome);
        QVERIFY2(r.indice(QStringLiteral("ID")) == 0 && r.indice(QStringLiteral("Nome")) == 1, k.nome);
        QVERIFY2(r.indice(QStringLiteral("outro")) == -1, k.nome);
        QStringList lidas;
        for (; !r.fim(); r.MoveNext())
            lidas << QString::number(r.AbsolutePosition()) + QLatin1Char(':') +
                         QString::number(r.inteiro(r.indice(QStringLiteral("id")))) + QLatin1Char(':') +
                         r.campo(QStringLiteral("NOME")).toString();
        QVERIFY2(lidas == (QStringList{QStringLiteral("1:2:dois"), QStringLiteral("2:3:três")}), k.nome);
        QVERIFY2(!r.valor(0).isValid(), k.nome);
        r.MoveNext();
        QVERIFY2(r.fim() && r.AbsolutePosition() == 2, k.nome);

        conjuntoregistros fechado(c.banco(), QStringLiteral("SELECT count(*) FROM t"),
                                  QStringLiteral("SELECT id FROM t"), {});
        QVERIFY2(!fechado.fim(), k.nome);
        fechado.fechar();
        QVERIFY2(fechado.fim() && !fechado.valor(0).isValid(), k.nome);
    }
}

void tst_conjuntoregistros::falhas_data()
{
    QTest::addColumn<QString>("contagem");
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QVariantList>("valores");
    QTest::addColumn<QString>("motivo");

    QTest::newRow("no such table") << QStringLiteral("SELECT count(*) FROM nada") << QStringLiteral("SELECT 1")
                                   << QVariantList{} << QStringLiteral("no such table: nada");
    QTest::newRow("query's own error") << QStringLiteral("SELECT 1") << QStringLiteral("SELECT nada FROM t")
                                       << QVariantList{} << QStringLiteral("no such column: nada");
    QTest::newRow("values missing") << QStringLiteral("SELECT count(*) FROM t WHERE id = ?")
                                    << QStringLiteral("SELECT id FROM t WHERE id = ?") << QVariantList{}
                                    << QStringLiteral("Parameter count mismatch");
}

// A failing statement throws with the engine's reason, either way.
void tst_conjuntoregistros::falhas()
{
    QFETCH(QString, contagem);
    QFETCH(QString, consulta);
    QFETCH(QVariantList, valores);
    QFETCH(QString, motivo);

    conexaoteste c(m_amb->pasta() + QStringLiteral("/falhas.db"));
    QVERIFY(c.executar(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY)")));
    for (const caminho& k : caminhos) {
        conjuntoregistros::simularbibliotecadiferente(k.pelodriver);
        QString texto;
        try {
            conjuntoregistros r(c.banco(), contagem, consulta, valores);
        } catch (const falhabanco& f) {
            texto = f.descricao();
        }
        QVERIFY2(texto.contains(motivo), qPrintable(QLatin1String(k.nome) + QStringLiteral(": ") + texto));
    }
}

// The main list shows the same rows read either way, stored classes of every kind included.
void tst_conjuntoregistros::listaprincipal()
{
    QVERIFY(m_amb->inserir(QStringLiteral("2026/03/20"), QStringLiteral("Dentist")));
    QVERIFY(m_amb->inserir(QStringLiteral("2026/03/15"), QStringLiteral("Café com pão 🎂")));
    QString mendado; // what the engine makes of a text that is not UTF-8
    {
        conexaoteste c(m_amb->banco());
        QVERIFY(c.executar(QLatin1String(esquema::criartabela)));
        const QString inserir = QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) VALUES (?, ?, '')");
        QVERIFY(c.executar(inserir, {qlonglong(20260320), 7}));
        QVERIFY(c.executar(inserir, {QStringLiteral("2026/03/16"), QVariant(QMetaType::fromType<QString>())}));
        QVERIFY(c.executar(inserir, {QStringLiteral("2026/03/17"), QByteArray("blob")}));
        QVERIFY(c.executar(QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) "
                                          "VALUES ('2026/03/18', CAST(x'61ff62' AS TEXT), '')")));
        QSqlQuery q(c.banco());
        QVERIFY(q.exec(QStringLiteral("SELECT titulo FROM lembrete WHERE rowid = 6")) && q.next());
        mendado = q.value(0).toString();
        QVERIFY(mendado.startsWith(QLatin1Char('a')) && mendado.endsWith(QLatin1Char('b')));
    }

    const QStringList esperadas{QStringLiteral("1|20/03/2026|Dentist|5 Days"),
                                QStringLiteral("2|15/03/2026|Café com pão 🎂|0 Days"),
                                QStringLiteral("3|20260320|7|"),
                                QStringLiteral("4|16/03/2026||1 Days"),
                                QStringLiteral("5|17/03/2026|blob|2 Days"),
                                QStringLiteral("6|18/03/2026|") + mendado + QStringLiteral("|3 Days")};
    for (const caminho& k : caminhos) {
        conjuntoregistros::simularbibliotecadiferente(k.pelodriver);
        frmprincipal* p = m_amb->abrirprincipal();
        QVERIFY(p);
        QCOMPARE(m_amb->caixas.size(), 0);
        QCOMPARE(linhas(*p->lstlista()->modelo()), esperadas);
        QVERIFY(m_amb->fecharjanelas());
    }
}

QUOPLA_TEST_MAIN(tst_conjuntoregistros)
#include "tst_conjuntoregistros.moc"
