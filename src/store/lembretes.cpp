#include "store/lembretes.h"

#include "store/datas.h"
#include "store/falhabanco.h"
#include "store/modgeral.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr auto campos = "SELECT id, data AS Data, titulo FROM lembrete";

QString descricao(const QSqlError& erro)
{
    const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    return texto.isEmpty() ? QStringLiteral("unknown database error") : texto;
}

void abrir(const QString& condicao, const QVariantList& valores, const QString& ordem = QString())
{
    const QString sql = QLatin1String(campos) + condicao + ordem;
    const QString contagem = QStringLiteral("SELECT count(*) FROM lembrete") + condicao;
    modgeral::registros.reset();
    modgeral::registros = std::make_unique<conjuntoregistros>(modgeral::conexao(), contagem, sql, valores);
}

// Runs a changing statement and returns how many rows it touched.
int alterar(const QString& sql, const QVariantList& valores, qint64* chave = nullptr)
{
    QSqlDatabase banco = modgeral::conexao();
    if (!banco.isOpen())
        throw falhabanco(QStringLiteral("the database is not open"));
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

// A null QString binds as SQL NULL; the store keeps texts, so an untouched empty box is stored as "".
QString texto(const QString& t)
{
    return t.isNull() ? QStringLiteral("") : t;
}

} // namespace

namespace lembretes {

void abrirtodos()
{
    // In the order they were added: left to itself the engine would read the smaller date index instead.
    abrir(QString(), {}, QStringLiteral(" ORDER BY id"));
}

void abrirdia(const QDate& dia)
{
    abrir(QStringLiteral(" WHERE data = ?"), {datas::textoarmazenado(dia)});
}

void abririntervalo(const QDate& primeiro, const QDate& ultimo)
{
    abrir(QStringLiteral(" WHERE data BETWEEN ? AND ?"),
          {datas::textoarmazenado(primeiro), datas::textoarmazenado(ultimo)});
}

void abrirchave(qint64 chave)
{
    modgeral::registros.reset();
    modgeral::registros = std::make_unique<conjuntoregistros>(
        modgeral::conexao(), QStringLiteral("SELECT count(*) FROM lembrete WHERE id = ?"),
        QStringLiteral("SELECT id, data AS Data, titulo, descricao FROM lembrete WHERE id = ?"), QVariantList{chave});
}

void remover(qint64 chave)
{
    modgeral::recusarsedanificado();
    alterar(QStringLiteral("DELETE FROM lembrete WHERE id = ?"), {chave});
}

qint64 adicionar(const lembrete& novo)
{
    modgeral::recusarsedanificado();
    qint64 chave = 0;
    alterar(QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) VALUES (?, ?, ?)"),
            {texto(novo.data), texto(novo.titulo), texto(novo.descricao)}, &chave);
    return chave;
}

void atualizar(qint64 chave, const lembrete& dados)
{
    modgeral::recusarsedanificado();
    const int linhas = alterar(QStringLiteral("UPDATE lembrete SET data = ?, titulo = ?, descricao = ? WHERE id = ?"),
                               {texto(dados.data), texto(dados.titulo), texto(dados.descricao), chave});
    if (linhas != 1)
        throw falhabanco(QStringLiteral("the reminder no longer exists; it may have been removed"));
}

} // namespace lembretes
