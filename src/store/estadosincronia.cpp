// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/estadosincronia.h"
#include "store/consulta.h"
#include "store/errobanco.h"

#include "store/falhabanco.h"
#include "store/identidades.h"
#include "store/modgeral.h"
#include "store/repeticao.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr auto criarconta = "CREATE TABLE IF NOT EXISTS sincronia_conta (id INTEGER PRIMARY KEY CHECK (id = 1), "
                            "endereco TEXT NOT NULL, usuario TEXT NOT NULL, calendario TEXT NOT NULL, "
                            "nome TEXT NOT NULL, comandosenha TEXT NOT NULL, token TEXT NOT NULL, "
                            "ultima TEXT NOT NULL)";
constexpr auto criaritem = "CREATE TABLE IF NOT EXISTS sincronia_item (href TEXT PRIMARY KEY, uid TEXT NOT NULL, "
                           "etag TEXT NOT NULL, chave INTEGER, data TEXT, titulo TEXT, descricao TEXT, ics BLOB, "
                           "alheio INTEGER NOT NULL DEFAULT 0, regra TEXT)";
// Files whose sync state predates rules: what they agreed had none.
constexpr auto temregra = "SELECT 1 FROM pragma_table_info('sincronia_item') WHERE name = 'regra'";
constexpr auto criarregra = "ALTER TABLE sincronia_item ADD COLUMN regra TEXT";
constexpr auto criarindice = "CREATE INDEX IF NOT EXISTS ix_sincronia_item_chave ON sincronia_item (chave)";
// A freed key may be taken by a new reminder: the item must forget it at once, whatever program removed it, or the
// new reminder would be sent as a change of the old one.
constexpr auto criargatilho = "CREATE TRIGGER IF NOT EXISTS sincronia_item_remover AFTER DELETE ON lembrete "
                              "BEGIN UPDATE sincronia_item SET chave = NULL WHERE chave = old.rowid; END";

using errobanco::descricao;

using consulta::executar;
using consulta::preparada;

void rodar(QSqlQuery& q, const QVariantList& valores)
{
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    if (!q.exec())
        throw falhabanco(descricao(q.lastError()));
}

constexpr auto inseriritem = "INSERT OR REPLACE INTO sincronia_item (href, uid, etag, chave, data, titulo, descricao, "
                             "ics, alheio, regra) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr auto inseriruid = "INSERT OR IGNORE INTO lembrete_uid (id, uid) VALUES (?, ?)";

QString naonulo(const QString& t);

QVariantList valoresitem(const estadosincronia::item& i)
{
    return {i.href,
            naonulo(i.uid),
            naonulo(i.etag),
            i.chave ? QVariant(i.chave) : QVariant(QMetaType::fromType<qint64>()),
            naonulo(i.acordado.data),
            naonulo(i.acordado.titulo),
            naonulo(i.acordado.descricao),
            QByteArray("", 0) + i.ics,
            i.alheio ? 1 : 0,
            naonulo(i.acordado.regra)};
}

QString texto(const QVariant& v)
{
    const QString t = v.toString();
    return t.isNull() ? QStringLiteral("") : t;
}

QString naonulo(const QString& t)
{
    return t.isNull() ? QStringLiteral("") : t;
}

constexpr auto camposlocais = "SELECT l.rowid, l.data, l.titulo, l.descricao, u.uid FROM lembrete l "
                              "LEFT JOIN lembrete_uid u ON u.id = l.rowid";
// A repeating reminder is its anchor and rule; the file has the table of rules once something repeated.
constexpr auto camposrepeticao = "SELECT l.rowid, l.data, l.titulo, l.descricao, u.uid, r.ancora, r.regra "
                                 "FROM lembrete l LEFT JOIN lembrete_uid u ON u.id = l.rowid "
                                 "LEFT JOIN repeticao r ON r.id = l.rowid";
constexpr auto existerepeticao = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'repeticao'";

estadosincronia::local lerlocal(const QSqlQuery& q, bool comregra)
{
    const QString dia = texto(q.value(1));
    const bool repete = comregra && !q.value(6).isNull();
    return {q.value(0).toLongLong(),
            q.value(4).toString(),
            {repete ? texto(q.value(5)) : dia, texto(q.value(2)), texto(q.value(3)),
             repete ? texto(q.value(6)) : QStringLiteral("")},
            dia};
}

} // namespace

namespace estadosincronia {

void preparar()
{
    modgeral::recusarsedanificado();
    identidades::preparar();
    for (const char* sql : {criarconta, criaritem, criarindice, criargatilho})
        executar(QLatin1String(sql));
    if (!executar(QLatin1String(temregra)).next())
        executar(QLatin1String(criarregra));
}

std::optional<conta> lerconta()
{
    QSqlQuery q = executar(
        QStringLiteral("SELECT endereco, usuario, calendario, nome, comandosenha, token, ultima FROM sincronia_conta"));
    if (!q.next())
        return std::nullopt;
    return conta{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                 q.value(4).toString(), q.value(5).toString(), q.value(6).toString()};
}

bool temconta()
{
    QSqlQuery tabela =
        executar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sincronia_conta'"));
    if (!tabela.next())
        return false;
    tabela.finish();
    QSqlQuery linha = executar(QStringLiteral("SELECT 1 FROM sincronia_conta"));
    return linha.next();
}

void gravarconta(const conta& c)
{
    modgeral::recusarsedanificado();
    executar(QStringLiteral("DELETE FROM sincronia_item"));
    executar(QStringLiteral("INSERT OR REPLACE INTO sincronia_conta (id, endereco, usuario, calendario, nome, "
                            "comandosenha, token, ultima) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"),
             {naonulo(c.endereco), naonulo(c.usuario), naonulo(c.calendario), naonulo(c.nome), naonulo(c.comandosenha),
              naonulo(c.token), naonulo(c.ultima)});
}

void gravartoken(const QString& token, const QString& ultima)
{
    modgeral::recusarsedanificado();
    executar(QStringLiteral("UPDATE sincronia_conta SET token = ?, ultima = ?"), {naonulo(token), naonulo(ultima)});
}

void esquecer()
{
    modgeral::recusarsedanificado();
    executar(QStringLiteral("DELETE FROM sincronia_item"));
    executar(QStringLiteral("DELETE FROM sincronia_conta"));
}

QList<item> itens()
{
    QSqlQuery q = executar(QStringLiteral("SELECT s.href, s.uid, s.etag, s.chave, s.data, s.titulo, s.descricao, "
                                          "s.ics, s.alheio, l.rowid, s.regra FROM sincronia_item s "
                                          "LEFT JOIN lembrete l ON l.rowid = s.chave"));
    QList<item> lista;
    while (q.next()) {
        item i;
        i.href = q.value(0).toString();
        i.uid = q.value(1).toString();
        i.etag = q.value(2).toString();
        // A key whose reminder is gone (the table rewritten by a tool that dropped the trigger) counts as removed.
        i.chave = q.value(9).isNull() ? 0 : q.value(3).toLongLong();
        i.acordado = {texto(q.value(4)), texto(q.value(5)), texto(q.value(6)), texto(q.value(10))};
        i.ics = q.value(7).toByteArray();
        i.alheio = q.value(8).toInt() != 0;
        lista.append(i);
    }
    return lista;
}

void gravaritem(const item& i)
{
    modgeral::recusarsedanificado();
    executar(QLatin1String(inseriritem), valoresitem(i));
}

void removeritem(const QString& href)
{
    modgeral::recusarsedanificado();
    executar(QStringLiteral("DELETE FROM sincronia_item WHERE href = ?"), {href});
}

QHash<qint64, local> conteudosasincronizar()
{
    const bool comregra = executar(QLatin1String(existerepeticao)).next();
    QSqlQuery q = executar(QLatin1String(comregra ? camposrepeticao : camposlocais));
    QHash<qint64, local> todos;
    while (q.next()) {
        const local l = lerlocal(q, comregra);
        todos.insert(l.chave, l);
    }
    return todos;
}

std::optional<local> conteudoasincronizar(qint64 chave)
{
    const bool comregra = executar(QLatin1String(existerepeticao)).next();
    QSqlQuery q = executar(
        QLatin1String(comregra ? camposrepeticao : camposlocais) + QStringLiteral(" WHERE l.rowid = ?"), {chave});
    if (!q.next())
        return std::nullopt;
    return lerlocal(q, comregra);
}

void gravaruid(qint64 chave, const QString& uid)
{
    modgeral::recusarsedanificado();
    executar(QLatin1String(inseriruid), {chave, uid});
}

lote::lote()
    : m_adicionar(preparada(QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) VALUES (?, ?, ?)"))),
      m_atualizar(preparada(QStringLiteral("UPDATE lembrete SET data = ?, titulo = ?, descricao = ? WHERE rowid = ?"))),
      m_item(preparada(QLatin1String(inseriritem))),
      m_removeritem(preparada(QStringLiteral("DELETE FROM sincronia_item WHERE href = ?"))),
      m_uid(preparada(QLatin1String(inseriruid)))
{
    modgeral::recusarsedanificado();
}

qint64 lote::adicionar(const conteudo& c, const QString& dia)
{
    rodar(m_adicionar, {naonulo(dia.isEmpty() ? c.data : dia), naonulo(c.titulo), naonulo(c.descricao)});
    const qint64 chave = m_adicionar.lastInsertId().toLongLong();
    // Most reminders do not repeat: a new one costs its row alone.
    if (!c.regra.isEmpty())
        repeticao::gravar(chave, repeticao::repeticaogravada{c.regra, c.data});
    return chave;
}

bool lote::atualizar(qint64 chave, const conteudo& c, const QString& dia)
{
    rodar(m_atualizar, {naonulo(dia.isEmpty() ? c.data : dia), naonulo(c.titulo), naonulo(c.descricao), chave});
    if (m_atualizar.numRowsAffected() != 1)
        return false;
    if (c.regra.isEmpty())
        repeticao::gravar(chave, std::nullopt);
    else
        repeticao::gravar(chave, repeticao::repeticaogravada{c.regra, c.data});
    return true;
}

void lote::gravaritem(const item& i)
{
    rodar(m_item, valoresitem(i));
}

void lote::removeritem(const QString& href)
{
    rodar(m_removeritem, {href});
}

void lote::gravaruid(qint64 chave, const QString& uid)
{
    rodar(m_uid, {chave, uid});
}

} // namespace estadosincronia
