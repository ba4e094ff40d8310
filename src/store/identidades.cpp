// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/identidades.h"

#include "store/datas.h"
#include "store/errobanco.h"
#include "store/falhabanco.h"
#include "store/modgeral.h"

#include <QSqlError>

namespace {

// UNIQUE also gives uid the index that temuid searches, and makes a second insert of the same uid
// fail.
constexpr auto criartabela =
    "CREATE TABLE IF NOT EXISTS lembrete_uid (id INTEGER PRIMARY KEY, uid TEXT NOT NULL UNIQUE)";
// Uses old.rowid, which exists whether or not lembrete has an id column. A row left behind would
// also make gravar fail on the primary key once its key was reused.
constexpr auto criargatilho = "CREATE TRIGGER IF NOT EXISTS lembrete_uid_remover AFTER DELETE ON lembrete "
                              "BEGIN DELETE FROM lembrete_uid WHERE id = old.rowid; END";

using errobanco::descricao;

QSqlDatabase aberto()
{
    QSqlDatabase banco = modgeral::conexao();
    if (!banco.isOpen())
        throw falhabanco(QStringLiteral("the database is not open"));
    return banco;
}

void executar(QSqlQuery& q)
{
    if (!q.exec())
        throw falhabanco(descricao(q.lastError()));
}

QSqlQuery preparada(const QString& sql)
{
    QSqlQuery q(aberto());
    if (!q.prepare(sql))
        throw falhabanco(descricao(q.lastError()));
    return q;
}

void abrir(const QString& contagem, const QString& sql, const QVariantList& valores)
{
    // The old result is released before the new one is built; assignment alone would keep both
    // statements open during construction. If the constructor throws, registros stays empty.
    modgeral::registros.reset();
    modgeral::registros = std::make_unique<conjuntoregistros>(modgeral::conexao(), contagem, sql, valores);
}

} // namespace

namespace identidades {

void preparar()
{
    modgeral::recusarsedanificado();
    QSqlQuery q(aberto());
    if (!q.exec(QLatin1String(criartabela)) || !q.exec(QLatin1String(criargatilho)))
        throw falhabanco(descricao(q.lastError()));
}

void abrirtodos()
{
    // The join is on lembrete_uid's primary key, so it yields exactly one row per reminder and
    // counting lembrete alone is enough.
    abrir(QStringLiteral("SELECT count(*) FROM lembrete"),
          QStringLiteral("SELECT l.rowid AS id, l.data AS Data, l.titulo, l.descricao, u.uid FROM lembrete l "
                         "LEFT JOIN lembrete_uid u ON u.id = l.rowid ORDER BY l.rowid"),
          {});
}

void abrirdescricoes(const QDate& primeiro, const QDate& ultimo)
{
    // In key order, as the views list their rows (lembretes::abrir).
    const QString campos = QStringLiteral("SELECT rowid AS id, data AS Data, titulo, descricao FROM lembrete");
    if (!primeiro.isValid()) {
        abrir(QStringLiteral("SELECT count(*) FROM lembrete"), campos + QStringLiteral(" ORDER BY rowid"), {});
        return;
    }
    const QString condicao = QStringLiteral(" WHERE data BETWEEN ? AND ?");
    abrir(QStringLiteral("SELECT count(*) FROM lembrete") + condicao,
          campos + condicao + QStringLiteral(" ORDER BY rowid"),
          {datas::textoarmazenado(primeiro), datas::textoarmazenado(ultimo)});
}

void abriruids()
{
    abrir(QStringLiteral("SELECT count(*) FROM lembrete_uid"), QStringLiteral("SELECT uid FROM lembrete_uid"), {});
}

void abrirconteudos(const QDate& primeiro, const QDate& ultimo)
{
    const QVariantList dias{datas::textoarmazenado(primeiro), datas::textoarmazenado(ultimo)};
    abrir(QStringLiteral("SELECT count(*) FROM lembrete WHERE data BETWEEN ? AND ?"),
          QStringLiteral("SELECT data AS Data, titulo, descricao FROM lembrete WHERE data BETWEEN ? AND ?"), dias);
}

registro::registro()
    : m_poruid(preparada(QStringLiteral("SELECT 1 FROM lembrete_uid WHERE uid = ?"))),
      m_porconteudo(
          preparada(QStringLiteral("SELECT 1 FROM lembrete WHERE data = ? AND titulo = ? AND descricao = ? LIMIT 1"))),
      m_gravar(preparada(QStringLiteral("INSERT INTO lembrete_uid (id, uid) VALUES (?, ?)")))
{
    m_poruid.setForwardOnly(true);
    m_porconteudo.setForwardOnly(true);
    // 32 MiB of pages for this connection only; what is committed, and how, does not change. It holds the
    // identities' index of a few hundred thousand random UIDs, and keeps a big import well under 100 MB.
    QSqlQuery memoria(aberto());
    if (!memoria.exec(QStringLiteral("PRAGMA cache_size = -32768")))
        throw falhabanco(descricao(memoria.lastError()));
}

bool registro::temuid(const QString& uid)
{
    m_poruid.bindValue(0, uid);
    executar(m_poruid);
    const bool achou = m_poruid.next();
    // Ends the read after at most one row; the statement stays prepared for the next call.
    m_poruid.finish();
    return achou;
}

bool registro::tem(const lembrete& l)
{
    m_porconteudo.bindValue(0, l.data);
    m_porconteudo.bindValue(1, l.titulo);
    // A null text would be bound as NULL, and "descricao = NULL" holds for no row, so an empty
    // text is compared instead.
    m_porconteudo.bindValue(2, l.descricao.isNull() ? QStringLiteral("") : l.descricao);
    executar(m_porconteudo);
    const bool achou = m_porconteudo.next();
    m_porconteudo.finish();
    return achou;
}

// A plain INSERT: a key that already has an identity, or a uid already taken, throws instead of
// being replaced.
void registro::gravar(qint64 chave, const QString& uid)
{
    m_gravar.bindValue(0, chave);
    m_gravar.bindValue(1, uid);
    executar(m_gravar);
}

} // namespace identidades
