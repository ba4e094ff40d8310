// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/lembretes.h"

#include "store/busca.h"
#include "store/datas.h"
#include "store/errobanco.h"
#include "store/falhabanco.h"
#include "store/modgeral.h"
#include "store/motor.h"
#include "store/repeticao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace {

// Every reminder is reached by its rowid: the program's own table makes it the "id" column, and a table holding
// only the three columns, as another tool may write it, has one all the same.
constexpr auto campos = "SELECT rowid AS id, data AS Data, titulo FROM lembrete";

using errobanco::descricao;

// Rows come in the order they were added, whatever the view: the date index finds a view's rows and the engine
// then puts them back in key order.
void abrir(const QString& condicao, const QVariantList& valores)
{
    const QString sql = QLatin1String(campos) + condicao + QStringLiteral(" ORDER BY rowid");
    const QString contagem = QStringLiteral("SELECT count(*) FROM lembrete") + condicao;
    // The old set is destroyed before the new one is built, so the two never coexist, and a
    // constructor that throws leaves registros null instead of holding the previous view's rows.
    modgeral::registros.reset();
    modgeral::registros = std::make_unique<conjuntoregistros>(modgeral::conexao(), contagem, sql, valores);
}

bool semtransacao(const QSqlDatabase& banco);
int executaralteracao(QSqlDatabase& banco, const QString& sql, const QVariantList& valores, qint64* chave);

// Runs a changing statement and returns how many rows it touched. The triggers of the find index record the change
// with the statement; a statement outside a transaction indexes it at once, as a transaction does before it commits.
int alterar(const QString& sql, const QVariantList& valores, qint64* chave = nullptr)
{
    QSqlDatabase banco = modgeral::conexao();
    if (!banco.isOpen())
        throw falhabanco(QStringLiteral("the database is not open"));
    const bool solta = semtransacao(banco);
    const int linhas = executaralteracao(banco, sql, valores, chave);
    if (solta)
        busca::atualizar(banco);
    return linhas;
}

// Whether no transaction is under way, so that a statement commits on its own.
bool semtransacao(const QSqlDatabase& banco)
{
    sqlite3* h = motor::alca(banco);
    return h && sqlite3_get_autocommit(h) != 0;
}

int executaralteracao(QSqlDatabase& banco, const QString& sql, const QVariantList& valores, qint64* chave)
{
    QSqlQuery q(banco);
    if (!q.prepare(sql))
        throw falhabanco(descricao(q.lastError()));
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw falhabanco(descricao(q.lastError()));
    if (chave)
        *chave = q.lastInsertId().toLongLong();
    return q.numRowsAffected();
}

// Each field's type and bytes, as gravadoatual reads them and atualizar compares them.
constexpr auto camposgravados = "typeof(data) AS tipodata, CAST(data AS BLOB) AS bytesdata, "
                                "typeof(titulo) AS tipotitulo, CAST(titulo AS BLOB) AS bytestitulo, "
                                "typeof(descricao) AS tipodescricao, CAST(descricao AS BLOB) AS bytesdescricao";
// The type is compared as well as the bytes because a number 5 and a text "5" cast to the same
// blob. IS is used because NULL = NULL is not true in SQL, which would make a row with a NULL
// field never match. The six placeholders are type then bytes for data, titulo and descricao, the
// order in which atualizar calls ligarcampo.
constexpr auto mesmoscampos = " AND typeof(data) = ? AND CAST(data AS BLOB) IS ?"
                              " AND typeof(titulo) = ? AND CAST(titulo AS BLOB) IS ?"
                              " AND typeof(descricao) = ? AND CAST(descricao AS BLOB) IS ?";

// tipo and bytes are column aliases from camposgravados. A NULL field keeps a null byte array, so
// it stays distinct from an empty text, whose type is "text".
campogravado lercampo(const conjuntoregistros& r, const char* tipo, const char* bytes)
{
    campogravado c{r.campo(QLatin1String(tipo)).toString(), QByteArray()};
    // An empty text reads as an empty blob, which must not bind as NULL.
    if (c.tipo != QLatin1String("null"))
        c.bytes = QByteArray("", 0) + r.campo(QLatin1String(bytes)).toByteArray();
    return c;
}

// Appends exactly two values, type then bytes. For a NULL field the second is a typed null, which
// the IS comparison matches against CAST(NULL AS BLOB).
void ligarcampo(QVariantList& valores, const campogravado& c)
{
    valores << c.tipo << (c.tipo == QLatin1String("null") ? QVariant(QMetaType::fromType<QByteArray>()) : c.bytes);
}

// A null QString binds as SQL NULL; the store keeps texts, so an untouched empty box is stored as "".
QString texto(const QString& t)
{
    return t.isNull() ? QStringLiteral("") : t;
}

} // namespace

namespace lembretes {

void abrirtodos()
{
    abrir(QString(), {});
}

void abrirdia(const QDate& dia)
{
    abrir(QStringLiteral(" WHERE data = ?"), {datas::textoarmazenado(dia)});
}

// BETWEEN includes both ends and compares the stored texts; with primeiro after ultimo it finds no
// row.
void abririntervalo(const QDate& primeiro, const QDate& ultimo)
{
    abrir(QStringLiteral(" WHERE data BETWEEN ? AND ?"),
          {datas::textoarmazenado(primeiro), datas::textoarmazenado(ultimo)});
}

// Selects descricao and the type and byte columns too, which the listings leave out, so
// gravadoatual works only on a set opened here.
void abrirchave(qint64 chave)
{
    modgeral::registros.reset();
    modgeral::registros = std::make_unique<conjuntoregistros>(
        modgeral::conexao(), QStringLiteral("SELECT count(*) FROM lembrete WHERE rowid = ?"),
        QStringLiteral("SELECT rowid AS id, data AS Data, titulo, descricao, ") + QLatin1String(camposgravados) +
            QStringLiteral(" FROM lembrete WHERE rowid = ?"),
        QVariantList{chave});
}

// Dereferences registros unchecked: abrirchave must have been the last to replace it, and it must
// have found the row.
lembretegravado gravadoatual()
{
    const conjuntoregistros& r = *modgeral::registros;
    return {lercampo(r, "tipodata", "bytesdata"), lercampo(r, "tipotitulo", "bytestitulo"),
            lercampo(r, "tipodescricao", "bytesdescricao")};
}

void remover(qint64 chave)
{
    modgeral::recusarsedanificado();
    alterar(QStringLiteral("DELETE FROM lembrete WHERE rowid = ?"), {chave});
    repeticao::remover(chave);
}

qint64 adicionar(const lembrete& novo)
{
    modgeral::recusarsedanificado();
    qint64 chave = 0;
    alterar(QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) VALUES (?, ?, ?)"),
            {texto(novo.data), texto(novo.titulo), texto(novo.descricao)}, &chave);
    // A rule left by another program's deletion must not pass to the reminder that takes its key.
    repeticao::remover(chave);
    return chave;
}

void atualizar(qint64 chave, const lembrete& dados)
{
    modgeral::recusarsedanificado();
    const int linhas =
        alterar(QStringLiteral("UPDATE lembrete SET data = ?, titulo = ?, descricao = ? WHERE rowid = ?"),
                {texto(dados.data), texto(dados.titulo), texto(dados.descricao), chave});
    // The rowid is unique, so the count is 1 or 0. SQLite counts a matched row even when the new
    // values equal the old, so 0 means the key is gone.
    if (linhas != 1)
        throw falhabanco(QStringLiteral("the reminder no longer exists; it may have been removed"));
}

// The comparison sits in the UPDATE's own WHERE clause, so no other writer can slip in between the
// check and the write.
void atualizar(qint64 chave, const lembretegravado& lido, const alteracoes& novos)
{
    modgeral::recusarsedanificado();
    QStringList atribuicoes;
    QVariantList valores;
    // An absent optional leaves its column out of SET, while a present but empty one stores "".
    // Each assignment adds its value at the same time, keeping the two lists in step.
    const auto mudar = [&](const char* coluna, const std::optional<QString>& valor) {
        if (valor) {
            atribuicoes << QLatin1String(coluna) + QStringLiteral(" = ?");
            valores << texto(*valor);
        }
    };
    mudar("data", novos.data);
    mudar("titulo", novos.titulo);
    mudar("descricao", novos.descricao);
    QVariantList condicao{chave};
    ligarcampo(condicao, lido.data);
    ligarcampo(condicao, lido.titulo);
    ligarcampo(condicao, lido.descricao);
    const QString onde = QStringLiteral(" WHERE rowid = ?") + QLatin1String(mesmoscampos);

    int linhas = 0;
    // With no assignments the UPDATE would have an empty SET list, which is invalid SQL, so the
    // same condition is only counted.
    if (atribuicoes.isEmpty()) {
        conjuntoregistros igual(modgeral::conexao(), QStringLiteral("SELECT count(*) FROM lembrete") + onde,
                                QStringLiteral("SELECT rowid FROM lembrete") + onde, condicao);
        linhas = int(igual.RecordCount());
    } else {
        // SET placeholders come before those of WHERE, hence valores first. Changing only the
        // heading gives "SET titulo = ?" and 1 + 7 values: the new text, the key and three type
        // and bytes pairs.
        linhas = alterar(QStringLiteral("UPDATE lembrete SET ") + atribuicoes.join(QStringLiteral(", ")) + onde,
                         valores + condicao);
    }
    if (linhas == 1)
        return;
    // Nothing matched, so this second query only picks the message: no row with the key means
    // removed, otherwise some field differs from lido.
    conjuntoregistros existe(modgeral::conexao(), QStringLiteral("SELECT count(*) FROM lembrete WHERE rowid = ?"),
                             QStringLiteral("SELECT rowid FROM lembrete WHERE rowid = ?"), {chave});
    if (existe.RecordCount() == 0)
        throw falhabanco(QStringLiteral("the reminder no longer exists; it may have been removed"));
    throw falhabanco(QStringLiteral("the reminder was changed elsewhere since it was opened here; reopen it to see "
                                    "the change, then edit it again"));
}

void numatransacao(const std::function<void()>& escrever)
{
    QSqlDatabase banco = modgeral::conexao();
    if (!banco.isOpen())
        throw falhabanco(QStringLiteral("the database is not open"));
    // The write lock is taken at the start, not at the first write: a transaction that has read first cannot be
    // given the lock while another writer waits to commit, and the engine then fails it at once instead of
    // waiting for its turn.
    {
        QSqlQuery inicio(banco);
        if (!inicio.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw falhabanco(descricao(inicio.lastError()));
    }
    try {
        escrever();
        busca::atualizar(banco);
    } catch (...) {
        banco.rollback();
        throw;
    }
    if (!banco.commit()) {
        const QString erro = descricao(banco.lastError());
        banco.rollback();
        throw falhabanco(erro);
    }
}

} // namespace lembretes
