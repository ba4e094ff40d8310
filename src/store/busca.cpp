// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/busca.h"

#include "store/datas.h"
#include "store/dobra.h"
#include "store/falhabanco.h"
#include "store/modgeral.h"
#include "store/motor.h"
#include "store/versaobanco.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The index and what keeps it current. The texts are indexed already folded, so the tokenizer folds nothing itself.
// It keeps neither the texts nor the trigrams' positions, which made five sixths of its size: a search asks for rows
// holding every trigram of the text and checks each one against the table's own texts. With no copy of the texts,
// a row's old trigrams are taken out by handing the index the old texts again, which the triggers keep. Nor does it
// keep each row's size: the rows it holds are counted in its own totals.
constexpr const char* criartabela = "CREATE VIRTUAL TABLE lembrete_busca USING fts5(titulo, descricao, "
                                    "tokenize = 'trigram case_sensitive 1', content = '', detail = none, "
                                    "columnsize = 0)";
// Without positions, the trigrams of a phrase of common words are each in a good part of the rows even when the
// phrase is in few, since nothing says they stand together. So a second index holds the seven characters around
// each space of the folded texts (three before, three after), each as a short code worked out from them: a text
// with such a space in it is then asked for about as few rows as hold the two words side by side.
constexpr const char* criarjuntas = "CREATE VIRTUAL TABLE lembrete_busca_juntas USING fts5(juntas, tokenize = "
                                    "'ascii', content = '', detail = none, columnsize = 0)";
// The rows changed since they were indexed (with their texts as the index holds them, when it holds them), and how
// many reminders the table holds, both kept by plain SQL so that any tool's writes keep them. Only a row's first
// change is recorded: that is the text the index still holds.
constexpr const char* criarpendentes = "CREATE TABLE lembrete_busca_pendente (chave INTEGER PRIMARY KEY, "
                                       "indexado INTEGER NOT NULL, titulo TEXT, descricao TEXT)";
constexpr const char* criarestado = "CREATE TABLE lembrete_busca_estado (linhas INTEGER NOT NULL)";
// While the index is built a piece at a time, the last key it holds so far; empty once it holds every row. The
// rows after that key are not in the index yet: a change to one of them is recorded as not indexed, and is left for
// the build, which indexes what the row holds when it gets there.
constexpr const char* criarprogresso = "CREATE TABLE lembrete_busca_progresso (ate INTEGER NOT NULL)";
constexpr const char* gatilhos[] = {
    "CREATE TRIGGER lembrete_busca_insercao AFTER INSERT ON lembrete BEGIN "
    "INSERT OR IGNORE INTO lembrete_busca_pendente VALUES (new.rowid, 0, NULL, NULL); "
    "UPDATE lembrete_busca_estado SET linhas = linhas + 1; END",
    // A change of date alone (the most common edit) leaves the index as it is.
    "CREATE TRIGGER lembrete_busca_alteracao AFTER UPDATE ON lembrete WHEN old.rowid IS NOT new.rowid OR "
    "old.titulo IS NOT new.titulo OR old.descricao IS NOT new.descricao BEGIN "
    "INSERT OR IGNORE INTO lembrete_busca_pendente VALUES (old.rowid, coalesce(old.rowid <= (SELECT ate FROM "
    "lembrete_busca_progresso), 1), old.titulo, old.descricao); "
    "INSERT OR IGNORE INTO lembrete_busca_pendente VALUES (new.rowid, 0, NULL, NULL); END",
    "CREATE TRIGGER lembrete_busca_remocao AFTER DELETE ON lembrete BEGIN "
    "INSERT OR IGNORE INTO lembrete_busca_pendente VALUES (old.rowid, coalesce(old.rowid <= (SELECT ate FROM "
    "lembrete_busca_progresso), 1), old.titulo, old.descricao); "
    "UPDATE lembrete_busca_estado SET linhas = linhas - 1; END",
};
constexpr const char* nomes[] = {"lembrete_busca",           "lembrete_busca_juntas",    "lembrete_busca_pendente",
                                 "lembrete_busca_estado",    "lembrete_busca_progresso", "lembrete_busca_insercao",
                                 "lembrete_busca_alteracao", "lembrete_busca_remocao"};
constexpr const char* apagar[] = {
    "DROP TRIGGER IF EXISTS lembrete_busca_insercao", "DROP TRIGGER IF EXISTS lembrete_busca_alteracao",
    "DROP TRIGGER IF EXISTS lembrete_busca_remocao",  "DROP TABLE IF EXISTS lembrete_busca_pendente",
    "DROP TABLE IF EXISTS lembrete_busca_estado",     "DROP TABLE IF EXISTS lembrete_busca_progresso",
};
constexpr const char* indexarpendentes[] = {
    "INSERT INTO lembrete_busca (lembrete_busca, rowid, titulo, descricao) SELECT 'delete', chave, "
    "quopla_semacentos(titulo), quopla_semacentos(descricao) FROM lembrete_busca_pendente WHERE indexado",
    "INSERT INTO lembrete_busca_juntas (lembrete_busca_juntas, rowid, juntas) SELECT 'delete', chave, "
    "quopla_juntas(titulo, descricao) FROM lembrete_busca_pendente WHERE indexado",
    "INSERT INTO lembrete_busca (rowid, titulo, descricao) SELECT rowid, quopla_semacentos(titulo), "
    "quopla_semacentos(descricao) FROM lembrete WHERE rowid IN (SELECT chave FROM lembrete_busca_pendente) AND "
    "rowid <= coalesce((SELECT ate FROM lembrete_busca_progresso), rowid)",
    "INSERT INTO lembrete_busca_juntas (rowid, juntas) SELECT rowid, quopla_juntas(titulo, descricao) FROM "
    "lembrete WHERE rowid IN (SELECT chave FROM lembrete_busca_pendente) AND "
    "rowid <= coalesce((SELECT ate FROM lembrete_busca_progresso), rowid)",
    "DELETE FROM lembrete_busca_pendente",
};

bool ligado = true;
bool construcao = true;
bool instalado = false;    // the current connection's file has the index and its triggers
bool emuso = false;        // and it was found whole and current at the open
bool porconstruir = false; // or else it is for construirempartes to build (or go on building)
qsizetype linhasporparte = busca::linhasporpartepadrao;
std::function<void()> entrepartes;

// Files whose index failed a search in this process, by absolute path: built anew at their next open that can write.
// A build in pieces runs on a thread of its own, hence the lock.
QMutex travasuspeitos;
QSet<QString> suspeitos;

bool suspeito(const QString& nome)
{
    QMutexLocker t(&travasuspeitos);
    return suspeitos.contains(nome);
}

void suspeitar(const QString& nome)
{
    QMutexLocker t(&travasuspeitos);
    suspeitos.insert(nome);
}

void absolver(const QString& nome)
{
    QMutexLocker t(&travasuspeitos);
    suspeitos.remove(nome);
}

using motor::alca;

QString arquivo(const QSqlDatabase& banco)
{
    return QFileInfo(banco.databaseName()).absoluteFilePath();
}

QString textode(sqlite3_value* v)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

void funcaosemacentos(sqlite3_context* contexto, int, sqlite3_value** argumentos)
{
    if (sqlite3_value_type(argumentos[0]) == SQLITE_NULL) {
        sqlite3_result_null(contexto);
        return;
    }
    thread_local std::string dobrado;
    dobrado.clear();
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argumentos[0]));
    if (dobra::utf8(t, sqlite3_value_bytes(argumentos[0]), true, dobrado)) {
        sqlite3_result_text(contexto, dobrado.data(), int(dobrado.size()), SQLITE_TRANSIENT);
        return;
    }
    const QByteArray r = busca::semacentos(textode(argumentos[0])).toUtf8();
    sqlite3_result_text(contexto, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

// Appends to destino, each followed by a space, the codes of the folded text's seven characters around each of its
// spaces. A code is 40 bits of the characters' hash in eight letters and digits: two that meet only propose a row
// more, which the check turns down.
void juntasde(std::string_view dobrado, std::string& destino)
{
    thread_local std::vector<size_t> inicios;
    inicios.clear();
    for (size_t i = 0; i < dobrado.size(); ++i)
        if ((static_cast<unsigned char>(dobrado[i]) & 0xC0) != 0x80)
            inicios.push_back(i);
    const size_t n = inicios.size();
    for (size_t i = 3; i + 3 < n; ++i) {
        if (dobrado[inicios[i]] != ' ')
            continue;
        const size_t fim = i + 4 < n ? inicios[i + 4] : dobrado.size();
        quint64 h = 14695981039346656037ull;
        for (size_t k = inicios[i - 3]; k < fim; ++k)
            h = (h ^ static_cast<unsigned char>(dobrado[k])) * 1099511628211ull;
        h ^= h >> 29;
        for (int k = 0; k < 8; ++k, h >>= 5)
            destino += "abcdefghijklmnopqrstuvwxyz012345"[h & 31];
        destino += ' ';
    }
}

// The codes of a text, folded without accents, as juntasde makes them.
std::string juntasdotexto(const char* texto, int n)
{
    thread_local std::string dobrado;
    dobrado.clear();
    if (!dobra::utf8(texto, n, true, dobrado)) {
        const QByteArray b = busca::semacentos(QString::fromUtf8(texto, n)).toUtf8();
        dobrado.assign(b.constData(), size_t(b.size()));
    }
    std::string r;
    juntasde(dobrado, r);
    return r;
}

// quopla_juntas(heading, description): the codes of both texts, for the second index.
void funcaojuntas(sqlite3_context* contexto, int, sqlite3_value** argumentos)
{
    std::string r;
    for (int i = 0; i < 2; ++i) {
        if (sqlite3_value_type(argumentos[i]) == SQLITE_NULL)
            continue;
        const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argumentos[i]));
        r += juntasdotexto(t, sqlite3_value_bytes(argumentos[i]));
    }
    sqlite3_result_text(contexto, r.data(), int(r.size()), SQLITE_TRANSIENT);
}

// The text a search looks for, already folded, as each of the two folds compares it.
struct agulha {
    QString texto;
    std::string utf8;
    bool rapida = false; // the fold of the rows' bytes may be compared with utf8
};

// Whether a heading or description (NULL: no) holds the folded text.
bool contem(sqlite3_value* v, const agulha& a, bool sem)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return false;
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    if (a.rapida) {
        thread_local std::string dobrado;
        dobrado.clear();
        if (dobra::utf8(t, n, sem, dobrado))
            return std::string_view(dobrado).find(a.utf8) != std::string_view::npos;
    }
    const QString texto = t ? QString::fromUtf8(t, n) : QString();
    return (sem ? busca::semacentos(texto) : busca::dobrado(texto)).contains(a.texto);
}

// quopla_contem(heading, description, text already folded, whether accents are dropped)
void funcaocontem(sqlite3_context* contexto, int, sqlite3_value** argumentos)
{
    auto* a = static_cast<agulha*>(sqlite3_get_auxdata(contexto, 2));
    if (!a) {
        a = new agulha;
        a->texto = textode(argumentos[2]);
        const QByteArray u = a->texto.toUtf8();
        a->utf8.assign(u.constData(), size_t(u.size()));
        // A text with a lone surrogate is compared as the full routine compares it, unit by unit.
        a->rapida = QString::fromUtf8(u) == a->texto;
        sqlite3_set_auxdata(contexto, 2, a, [](void* p) { delete static_cast<agulha*>(p); });
        a = static_cast<agulha*>(sqlite3_get_auxdata(contexto, 2));
        if (!a) {
            sqlite3_result_error_nomem(contexto);
            return;
        }
    }
    const bool sem = sqlite3_value_int(argumentos[3]) != 0;
    sqlite3_result_int(contexto, contem(argumentos[0], *a, sem) || contem(argumentos[1], *a, sem) ? 1 : 0);
}

bool executar(QSqlDatabase& banco, const QString& sql)
{
    QSqlQuery q(banco);
    return q.exec(sql);
}

bool executar(QSqlDatabase& banco, const char* sql)
{
    return executar(banco, QString::fromLatin1(sql));
}

bool todos(QSqlDatabase& banco, std::initializer_list<const char*> sqls)
{
    for (const char* s : sqls)
        if (!executar(banco, s))
            return false;
    return true;
}

// Empty on success, otherwise the engine's text.
QString indexar(QSqlDatabase& banco)
{
    for (const char* s : indexarpendentes) {
        QSqlQuery q(banco);
        if (!q.exec(QLatin1String(s))) {
            const QString t = q.lastError().databaseText();
            return t.isEmpty() ? QStringLiteral("unknown database error") : t;
        }
    }
    return QString();
}

// Drops one of the two indexes, even one whose own records are too damaged for the engine to open it (and so to drop
// it): those are first replaced by the records of a new, empty index made the same way.
bool derrubar(QSqlDatabase& banco, const QString& tabela, const char* criacao)
{
    if (executar(banco, QStringLiteral("DROP TABLE IF EXISTS ") + tabela))
        return true;
    const QString vazio = QStringLiteral("quopla_busca_vazio");
    const QString feito = QString::fromLatin1(criacao).replace(QStringLiteral("VIRTUAL TABLE %1 ").arg(tabela),
                                                               QStringLiteral("VIRTUAL TABLE temp.%1 ").arg(vazio));
    bool ok = executar(banco, QStringLiteral("DROP TABLE IF EXISTS temp.") + vazio) && executar(banco, feito);
    for (const char* registros : {"data", "config"})
        ok = ok && executar(banco, QStringLiteral("DELETE FROM main.%1_%2").arg(tabela, QLatin1String(registros))) &&
             executar(banco, QStringLiteral("INSERT INTO main.%1_%3 SELECT * FROM temp.%2_%3")
                                 .arg(tabela, vazio, QLatin1String(registros)));
    ok = ok && executar(banco, QStringLiteral("DELETE FROM main.%1_idx").arg(tabela));
    executar(banco, QStringLiteral("DROP TABLE IF EXISTS temp.") + vazio);
    return ok && executar(banco, QStringLiteral("DROP TABLE IF EXISTS ") + tabela);
}

// Inside a transaction: drops whatever is left of an index and makes it anew, empty, with its triggers.
bool recriar(QSqlDatabase& banco)
{
    bool ok = true;
    for (const char* s : apagar)
        ok = ok && executar(banco, s);
    ok = ok && derrubar(banco, QStringLiteral("lembrete_busca"), criartabela) &&
         derrubar(banco, QStringLiteral("lembrete_busca_juntas"), criarjuntas);
    ok = ok && todos(banco, {criartabela, criarjuntas, criarpendentes, criarestado, criarprogresso});
    for (const char* s : gatilhos)
        ok = ok && executar(banco, s);
    return ok && executar(banco, "INSERT INTO lembrete_busca_estado SELECT count(*) FROM lembrete");
}

// Drops whatever is left of an index and builds it from the table, in one transaction.
bool construir(QSqlDatabase& banco)
{
    if (!banco.transaction())
        return false;
    const bool ok =
        recriar(banco) && todos(banco, {"INSERT INTO lembrete_busca (rowid, titulo, descricao) SELECT rowid, "
                                        "quopla_semacentos(titulo), quopla_semacentos(descricao) FROM lembrete",
                                        "INSERT INTO lembrete_busca_juntas (rowid, juntas) SELECT rowid, "
                                        "quopla_juntas(titulo, descricao) FROM lembrete"});
    if (ok && banco.commit())
        return true;
    banco.rollback();
    return false;
}

// How many rows an index holds, from the totals it keeps in its first record (a varint, as the engine writes them);
// -1 when that record is not there or not one.
qint64 linhasdo(const QVariant& registro)
{
    if (registro.isNull())
        return -1;
    const QByteArray b = registro.toByteArray();
    if (b.isEmpty())
        return 0;
    quint64 v = 0;
    for (qsizetype i = 0; i < b.size() && i < 9; ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (i == 8)
            return qint64((v << 8) | c);
        v = (v << 7) | (c & 0x7F);
        if (!(c & 0x80))
            return qint64(v);
    }
    return -1;
}

// Whether both indexes hold one row per reminder: the triggers count the table's rows, and each index its own, so
// this reads two records and no more however many reminders there are.
bool inteiro(QSqlDatabase& banco)
{
    QSqlQuery q(banco);
    if (!q.exec(QStringLiteral("SELECT (SELECT block FROM lembrete_busca_data WHERE id = 1), "
                               "(SELECT block FROM lembrete_busca_juntas_data WHERE id = 1), "
                               "(SELECT linhas FROM lembrete_busca_estado), "
                               "(SELECT count(*) FROM lembrete_busca_estado)")) ||
        !q.next() || q.value(3).toInt() != 1 || q.value(2).isNull())
        return false;
    const qint64 linhas = q.value(2).toLongLong();
    return linhasdo(q.value(0)) == linhas && linhasdo(q.value(1)) == linhas;
}

// Whether the file holds the indexes and their triggers, the indexes as this version of the program makes them.
bool temindice(QSqlDatabase& banco)
{
    QSqlQuery q(banco);
    if (!q.prepare(QStringLiteral("SELECT count(*), sum(name = 'lembrete_busca' AND sql IS ?), "
                                  "sum(name = 'lembrete_busca_juntas' AND sql IS ?) FROM sqlite_master WHERE name IN "
                                  "('lembrete_busca', 'lembrete_busca_juntas', 'lembrete_busca_pendente', "
                                  "'lembrete_busca_estado', 'lembrete_busca_progresso', 'lembrete_busca_insercao', "
                                  "'lembrete_busca_alteracao', 'lembrete_busca_remocao')")))
        return false;
    q.addBindValue(QLatin1String(criartabela));
    q.addBindValue(QLatin1String(criarjuntas));
    if (!q.exec() || !q.next())
        return false;
    return q.value(0).toInt() == int(std::size(nomes)) && q.value(1).toInt() == 1 && q.value(2).toInt() == 1;
}

// Whether the index of the file is built in well under a second (some 20 s a million reminders). Counts no
// further than the bound: a window opens the file at each of its actions.
qint64 limitepequeno = busca::pequenopadrao;
bool pequeno(QSqlDatabase& banco)
{
    QSqlQuery q(banco);
    return q.exec(QStringLiteral("SELECT count(*) <= %1 FROM (SELECT 1 FROM lembrete LIMIT %2)")
                      .arg(limitepequeno)
                      .arg(limitepequeno + 1)) &&
           q.next() && q.value(0).toInt() == 1;
}

// Whether the index is being built a piece at a time: it holds the rows up to a key, and no further.
bool empartes(QSqlDatabase& banco)
{
    QSqlQuery q(banco);
    return q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM lembrete_busca_progresso)")) && q.next() &&
           q.value(0).toInt() == 1;
}

bool pendentes(QSqlDatabase& banco, bool& ha)
{
    QSqlQuery q(banco);
    if (!q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM lembrete_busca_pendente)")) || !q.next())
        return false;
    ha = q.value(0).toInt() != 0;
    return true;
}

// Every trigram of a text of three characters or more, each once, in the text's order.
QStringList trigramas(const QString& texto)
{
    const QList<uint> u = texto.toUcs4();
    QStringList r;
    for (qsizetype i = 0; i + 3 <= u.size(); ++i) {
        const QString t = QString::fromUcs4(reinterpret_cast<const char32_t*>(u.constData()) + i, 3);
        if (!r.contains(t))
            r.append(t);
    }
    return r;
}

// The trigrams as the index's query language asks for rows holding all of them.
QString consultade(const QStringList& termos)
{
    QStringList r;
    for (QString t : termos)
        r << QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return r.join(QStringLiteral(" AND "));
}

// How many rows of a few runs of keys spread over the table the index proposes for a query: a sample, read in well
// under a millisecond a trigram whatever its rows, since the index seeks to each run.
class amostra {
public:
    explicit amostra(sqlite3* h)
    {
        sqlite3_stmt* limites = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT (SELECT min(rowid) FROM lembrete), (SELECT max(rowid) FROM lembrete)", -1,
                               &limites, nullptr) != SQLITE_OK ||
            sqlite3_step(limites) != SQLITE_ROW || sqlite3_column_type(limites, 0) == SQLITE_NULL) {
            sqlite3_finalize(limites);
            return;
        }
        const qint64 menor = sqlite3_column_int64(limites, 0);
        const qint64 maior = sqlite3_column_int64(limites, 1);
        sqlite3_finalize(limites);
        if (sqlite3_prepare_v2(h,
                               "SELECT count(*) FROM lembrete_busca WHERE lembrete_busca MATCH ?1 AND rowid "
                               "BETWEEN ?2 AND ?3",
                               -1, &m_contar, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(h,
                               "SELECT count(*) FROM lembrete_busca_juntas WHERE lembrete_busca_juntas MATCH ?1 AND "
                               "rowid BETWEEN ?2 AND ?3",
                               -1, &m_contarjuntas, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(h,
                               "SELECT count(*) FROM lembrete_busca_juntas b CROSS JOIN lembrete l ON l.rowid = "
                               "b.rowid WHERE b.lembrete_busca_juntas MATCH ?1 AND b.rowid BETWEEN ?2 AND ?3 AND "
                               "quopla_contem(l.titulo, l.descricao, ?4, ?5)",
                               -1, &m_conferirjuntas, nullptr) != SQLITE_OK)
            return;
        // A small table is counted whole; a large one in runs at a sixth, half and five sixths of its keys.
        constexpr qint64 largura = 2048;
        if (maior - menor < 3 * largura) {
            m_janelas.append({menor, maior});
            m_escala = 1;
        } else {
            for (int i : {1, 3, 5}) {
                const qint64 inicio = menor + (maior - menor) / 6 * i;
                m_janelas.append({inicio, inicio + largura - 1});
            }
            m_escala = (maior - menor + 1) / (3 * largura);
        }
    }
    ~amostra()
    {
        sqlite3_finalize(m_contar);
        sqlite3_finalize(m_contarjuntas);
        sqlite3_finalize(m_conferirjuntas);
    }
    amostra(const amostra&) = delete;
    amostra& operator=(const amostra&) = delete;

    bool pronta() const { return m_conferirjuntas && !m_janelas.isEmpty(); }

    // How many of the table's keys there are for each key of the sample, at least 1.
    qint64 escala() const { return m_escala; }

    // The rows holding every trigram, in the sample; -1 when the index did not answer.
    qint64 contar(const QStringList& termos) { return contarem(m_contar, consultade(termos)); }
    // The same for the codes of the second index.
    qint64 contarjuntas(const QString& consulta) { return contarem(m_contarjuntas, consulta); }
    // Of those, the rows that hold the folded text agulha, by the rules of quopla_contem.
    qint64 conferirjuntas(const QString& consulta, const QByteArray& agulha, bool sem)
    {
        sqlite3_bind_text(m_conferirjuntas, 4, agulha.constData(), int(agulha.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_conferirjuntas, 5, sem ? 1 : 0);
        return contarem(m_conferirjuntas, consulta);
    }

private:
    qint64 contarem(sqlite3_stmt* st, const QString& texto)
    {
        const QByteArray consulta = texto.toUtf8();
        qint64 total = 0;
        for (const auto& [inicio, fim] : std::as_const(m_janelas)) {
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, consulta.constData(), int(consulta.size()), SQLITE_STATIC);
            sqlite3_bind_int64(st, 2, inicio);
            sqlite3_bind_int64(st, 3, fim);
            if (sqlite3_step(st) != SQLITE_ROW)
                return -1;
            total += sqlite3_column_int64(st, 0);
        }
        sqlite3_reset(st);
        return total;
    }

    sqlite3_stmt* m_contar = nullptr;
    sqlite3_stmt* m_contarjuntas = nullptr;
    sqlite3_stmt* m_conferirjuntas = nullptr;
    QList<QPair<qint64, qint64>> m_janelas;
    qint64 m_escala = 1;
};

// What a search asks of the indexes: which one, and the query in its language.
struct pedido {
    QString tabela;
    QString consulta;
    qint64 propostos = -1; // the rows the query proposes in the whole table, by the sample; -1: not known
};

pedido portrigramas(const QString& consulta)
{
    return {QStringLiteral("lembrete_busca"), consulta};
}

// The codes of a folded text as the second index's query asks for rows holding all of them; empty when the text has
// no space with three characters on each side.
QString consultajuntas(const QString& texto)
{
    const QByteArray b = texto.toUtf8();
    std::string codigos;
    juntasde(std::string_view(b.constData(), size_t(b.size())), codigos);
    QStringList r;
    for (const QString& c :
         QString::fromLatin1(codigos.data(), qsizetype(codigos.size())).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString termo = QLatin1Char('"') + c + QLatin1Char('"');
        if (!r.contains(termo))
            r.append(termo);
    }
    return r.join(QStringLiteral(" AND "));
}

// What the indexes are asked for a text of three characters or more. Reading a trigram's rows from the index is
// cheap, checking a proposed row against the table dear (it is read and folded), and a text's trigrams are far from
// equally rare: in a book of a few words, each of a phrase's trigrams is in half the rows but the one across two
// words is in a hundredth. So the index is asked for the rarest trigram, then for each next rarest only while the
// rows it would rule out, by the sample, cost more to check than its own cost to read; every trigram when there is
// no sample. A text with words side by side asks the second index, which proposes about the rows that hold them so:
// trigrams could only rule out those of its rows that do not hold the whole text, so they are counted only when the
// sample finds enough of those to pay for the counting. agulha and sem: the text as quopla_contem takes it.
pedido consultaindice(sqlite3* h, const QString& texto, const QByteArray& agulha, bool sem)
{
    const QStringList todos = trigramas(texto);
    pedido porjuntas{QStringLiteral("lembrete_busca_juntas"), consultajuntas(texto)};
    amostra a(h);
    if (!a.pronta())
        return porjuntas.consulta.isEmpty() ? portrigramas(consultade(todos)) : porjuntas;
    // Proposed rows checked in the time the sample counts one trigram's, and the most of the second index's rows
    // the sample checks itself.
    constexpr qint64 contagem = 200;
    constexpr qint64 conferidas = 200;
    qint64 njuntas = -1;
    if (!porjuntas.consulta.isEmpty()) {
        njuntas = a.contarjuntas(porjuntas.consulta);
        if (njuntas >= 0 && njuntas <= conferidas) {
            const qint64 certas = a.conferirjuntas(porjuntas.consulta, agulha, sem);
            porjuntas.propostos = njuntas * a.escala();
            if (certas >= 0 && (njuntas - certas) * a.escala() <= contagem * todos.size())
                return porjuntas;
        }
    }
    if (todos.size() < 2)
        return portrigramas(consultade(todos));
    QList<QPair<qint64, QString>> contados;
    for (const QString& t : todos) {
        const qint64 n = a.contar({t});
        if (n < 0)
            return portrigramas(consultade(todos));
        contados.append({n, t});
    }
    std::stable_sort(contados.begin(), contados.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    // How many of a trigram's rows the index reads in the time one proposed row is checked.
    constexpr qint64 conferir = 40;
    QStringList escolhidos{contados[0].second};
    qint64 propostos = contados[0].first;
    for (qsizetype i = 1; i < contados.size() && propostos > 0; ++i) {
        const auto& [linhas, t] = contados[i];
        if (propostos * conferir <= linhas)
            break;
        const qint64 depois = a.contar(escolhidos + QStringList{t});
        if (depois < 0)
            return portrigramas(consultade(todos));
        if ((propostos - depois) * conferir > linhas) {
            escolhidos.append(t);
            propostos = depois;
        }
    }
    if (njuntas >= 0 && njuntas <= propostos) {
        porjuntas.propostos = njuntas * a.escala();
        return porjuntas;
    }
    pedido r = portrigramas(consultade(escolhidos));
    r.propostos = propostos * a.escala();
    return r;
}

QString descricaoerro(const QSqlError& e)
{
    const QString t = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return t.isEmpty() ? QStringLiteral("unknown database error") : t;
}

// Puts the rows a query yields into temp.busca_linhas; empty on success, otherwise the engine's text, read outside
// the store's failures: damage met in the index must not mark the reminder file itself as damaged.
QString preencher(QSqlDatabase& banco, const QString& consulta, const QVariantList& valores)
{
    QSqlQuery q(banco);
    if (!q.prepare(QStringLiteral("INSERT INTO temp.busca_linhas ") + consulta))
        return descricaoerro(q.lastError());
    for (const QVariant& v : valores)
        q.addBindValue(v);
    return q.exec() ? QString() : descricaoerro(q.lastError());
}

qsizetype pontos(const QString& t)
{
    return t.toUcs4().size();
}

QString condicaodias(const QDate& primeiro, const QDate& ultimo, QVariantList& valores)
{
    if (!primeiro.isValid())
        return QString();
    valores << datas::textoarmazenado(primeiro);
    if (primeiro == ultimo)
        return QStringLiteral(" AND data = ?1");
    valores << datas::textoarmazenado(ultimo);
    return QStringLiteral(" AND data BETWEEN ?1 AND ?2");
}

bool registrar(sqlite3* h)
{
    const int sinais = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function_v2(h, "quopla_semacentos", 1, sinais, nullptr, funcaosemacentos, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(h, "quopla_contem", 4, sinais, nullptr, funcaocontem, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(h, "quopla_juntas", 2, sinais, nullptr, funcaojuntas, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

// Runs usar on a connection of the file's own, for a thread of the caller's, with find's functions in place. Empty
// when it ran, otherwise why it could not.
QString comconexaopropria(const QString& arquivo, const QString& opcoes,
                          const std::function<void(QSqlDatabase&, sqlite3*)>& usar)
{
    static std::atomic<int> conexoes{0};
    const QString conexao = QStringLiteral("quopla_busca_%1").arg(++conexoes);
    QString erro;
    {
        QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        banco.setDatabaseName(arquivo);
        banco.setConnectOptions(opcoes);
        sqlite3* h = banco.open() ? alca(banco) : nullptr;
        if (!h)
            erro = descricaoerro(banco.lastError());
        else if (!registrar(h))
            erro = QStringLiteral("the search functions could not be set up");
        else
            usar(banco, h);
        banco.close();
    }
    QSqlDatabase::removeDatabase(conexao);
    return erro;
}

// One step of a build in pieces.
enum class passo { feito, falhou, seguir };

// Puts in the index, inside the transaction, the next rows of the table after the key ate (all of it from the first
// row when ate is null), linhas of them (0: all the rest), and keeps the last key put in; with no rows left, notes
// the index as whole and indexes the changes recorded meanwhile.
passo trecho(QSqlDatabase& banco, const QVariant& ate, qsizetype linhas)
{
    const QString depois = ate.isNull() ? QStringLiteral("1") : QStringLiteral("rowid > :ate");
    QSqlQuery q(banco);
    const auto rodar = [&](const QString& sql, const QVariant& fim = QVariant()) {
        if (!q.prepare(sql))
            return false;
        if (!ate.isNull())
            q.bindValue(QStringLiteral(":ate"), ate);
        if (!fim.isNull())
            q.bindValue(QStringLiteral(":fim"), fim);
        return q.exec();
    };
    // The piece's last key: the one so many rows on, or the table's last.
    const QString ultima = QStringLiteral("(SELECT max(rowid) FROM lembrete WHERE %1)").arg(depois);
    if (!rodar(linhas <= 0 ? QStringLiteral("SELECT ") + ultima
                           : QStringLiteral("SELECT coalesce((SELECT rowid FROM lembrete WHERE %1 ORDER BY rowid "
                                            "LIMIT 1 OFFSET %2), %3)")
                                 .arg(depois)
                                 .arg(linhas - 1)
                                 .arg(ultima)) ||
        !q.next())
        return passo::falhou;
    const QVariant fim = q.value(0);
    if (fim.isNull())
        return executar(banco, "DELETE FROM lembrete_busca_progresso") && indexar(banco).isEmpty() ? passo::feito
                                                                                                   : passo::falhou;
    const QString faixa = QStringLiteral(" WHERE %1 AND rowid <= :fim").arg(depois);
    const QString chaves = QString(faixa).replace(QStringLiteral("rowid"), QStringLiteral("chave"));
    const bool ok = rodar(QStringLiteral("INSERT INTO lembrete_busca (rowid, titulo, descricao) SELECT rowid, "
                                         "quopla_semacentos(titulo), quopla_semacentos(descricao) FROM lembrete") +
                              faixa,
                          fim) &&
                    rodar(QStringLiteral("INSERT INTO lembrete_busca_juntas (rowid, juntas) SELECT rowid, "
                                         "quopla_juntas(titulo, descricao) FROM lembrete") +
                              faixa,
                          fim) &&
                    // What changed in these rows before the build reached them is in the index as it stands now.
                    rodar(QStringLiteral("DELETE FROM lembrete_busca_pendente") + chaves, fim) &&
                    executar(banco, "DELETE FROM lembrete_busca_progresso") &&
                    rodar(QStringLiteral("INSERT INTO lembrete_busca_progresso VALUES (:fim)"), fim);
    return ok ? passo::seguir : passo::falhou;
}

// One piece of a build, in a transaction of its own. denovo: the index is to be made anew before it; cleared once
// that is done. The build goes on from where the index says it stands, and starts anew when the index is not what
// a build left, which another program's open may have done meanwhile (built it whole, most likely). versoes, when
// given, gets the file's state just before the piece (nobody else can write while it holds the file) and just after.
passo construirparte(QSqlDatabase& banco, bool& denovo, qsizetype linhas,
                     std::pair<versaobanco, versaobanco>* versoes = nullptr)
{
    if (!executar(banco, "BEGIN IMMEDIATE"))
        return passo::falhou;
    if (versoes)
        versoes->first = versaobanco::de(arquivo(banco));
    QVariant ate;
    passo p = passo::falhou;
    if (!denovo && temindice(banco)) {
        QSqlQuery q(banco);
        if (!q.exec(QStringLiteral("SELECT ate FROM lembrete_busca_progresso")))
            denovo = true;
        else if (q.next())
            ate = q.value(0);
        else if (inteiro(banco))
            p = passo::feito;
        else
            denovo = true;
    } else {
        denovo = true;
    }
    if (p != passo::feito)
        p = denovo && !recriar(banco) ? passo::falhou : trecho(banco, ate, linhas);
    if (p != passo::falhou && executar(banco, "COMMIT")) {
        if (versoes)
            versoes->second = versaobanco::de(arquivo(banco));
        denovo = false;
        return p;
    }
    executar(banco, "ROLLBACK");
    return passo::falhou;
}

// How a build in pieces waits for the file. For its write lock, as long as the store waits, since another
// program's save under way holds nobody else up meanwhile. For the file to itself (its commit, once it holds the write
// lock), hardly at all: while it waits no reader may start, and a search reading every row holds the file for up to
// a second at a million reminders, which would hold the window's own reads up that long. It gives the piece up
// instead, and tries it again later.
struct espera {
    const std::atomic<bool>* cancelado;
    sqlite3* h;
    bool desistiu = false;

    static int aguardar(void* c, int vezes)
    {
        auto* e = static_cast<espera*>(c);
        if (e->cancelado->load())
            return 0;
        const bool escrevendo = sqlite3_txn_state(e->h, "main") == SQLITE_TXN_WRITE;
        if (escrevendo ? vezes >= 5 : vezes >= modgeral::esperapadrao / 10) {
            e->desistiu = escrevendo;
            return 0;
        }
        sqlite3_sleep(10);
        return 1;
    }
};

qsizetype primeiraparte = 100;
qsizetype partesseguintes = 20000;

// Whether bytes are text a list takes as they are: well-formed UTF-8 without U+FFFE or U+FFFF, which the engine's
// own conversion (what the listings show a text by, otherwise) mends.
bool textosimples(const unsigned char* p, qsizetype n)
{
    const unsigned char* const fim = p + n;
    while (p < fim) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        char32_t c = 0;
        const int n = dobra::sequencia(p, fim, c);
        if (n == 0 || c == 0xFFFE || c == 0xFFFF)
            return false;
        p += n;
    }
    return true;
}

// One search of buscaremetapas on its own connection: the rows found gathered into parts, each handed on when full
// or due. The engine calls back every thousand steps even while no row comes, which stops a cancelled search and
// hands on an empty first part when none was due yet, so that a list never shows a previous text's rows for long.
class procura {
public:
    procura(sqlite3* h, const std::atomic<bool>& cancelado, const std::function<void(busca::parte&&)>& entrega)
        : m_h(h), m_cancelado(cancelado), m_entrega(entrega)
    {
        m_desde.start();
        sqlite3_progress_handler(h, 1000, &procura::acompanhar, this);
    }

    busca::resultado executar(const QString& texto, const QDate& primeiro, const QDate& ultimo, bool comindice)
    {
        busca::resultado r;
        const bool comacento = busca::temacento(texto);
        const QString semacento = busca::semacentos(texto);
        m_agulha = (comacento ? busca::dobrado(texto) : semacento).toUtf8();
        m_sem = comacento ? 0 : 1;
        if (primeiro.isValid()) {
            m_primeiro = datas::textoarmazenado(primeiro).toUtf8();
            m_ultimo = datas::textoarmazenado(ultimo).toUtf8();
        }
        const QString dias = primeiro.isValid() ? QStringLiteral(" AND l.data BETWEEN ?1 AND ?2") : QString();
        const QString conferir = QStringLiteral(" AND quopla_contem(l.titulo, l.descricao, ?4, ?5)");
        QString erro;
        const bool indice = comindice && pontos(semacento) >= 3;
        if (indice) {
            // The index gives its rows in key order, as the listings show them: the first are shown before the
            // index has read its last.
            const pedido p = consultaindice(m_h, semacento, m_agulha, m_sem != 0);
            m_consulta = p.consulta.toUtf8();
            erro = ler(QStringLiteral("SELECT l.rowid, l.data, l.titulo FROM %1 b CROSS JOIN lembrete l "
                                      "ON l.rowid = b.rowid WHERE b.%1 MATCH ?3")
                           .arg(p.tabela) +
                       dias + conferir + QStringLiteral(" ORDER BY b.rowid"));
            if (!erro.isEmpty() && !m_cancelado) {
                r.indicefalhou = true;
                m_atual = busca::parte();
                m_recomeco = m_entregues > 0;
            }
        }
        if (!indice || r.indicefalhou)
            erro = ler(QStringLiteral("SELECT l.rowid, l.data, l.titulo FROM lembrete l WHERE 1") + dias + conferir +
                       QStringLiteral(" ORDER BY l.rowid"));
        // Every reminder of the file is counted by the index's own triggers, which a count of a million rows would
        // take longer than the search.
        if (erro.isEmpty() && comindice && !r.indicefalhou && !primeiro.isValid() &&
            !contar(QStringLiteral("SELECT linhas FROM lembrete_busca_estado"), r.total).isEmpty())
            comindice = false;
        if (erro.isEmpty() && (!comindice || r.indicefalhou || primeiro.isValid()))
            erro = contar(QStringLiteral("SELECT count(*) FROM lembrete l WHERE 1") + dias, r.total);
        r.cancelada = m_cancelado;
        if (!r.cancelada)
            r.erro = erro;
        return r;
    }

private:
    static int acompanhar(void* p)
    {
        auto* eu = static_cast<procura*>(p);
        if (eu->m_cancelado.load(std::memory_order_relaxed))
            return 1;
        if (eu->m_entregues == 0 && eu->m_atual.linhas() == 0 && !eu->m_primeiradada && eu->m_desde.elapsed() >= 50)
            eu->entregar();
        return 0;
    }

    void entregar()
    {
        m_primeiradada = true;
        m_atual.recomeco = m_recomeco;
        m_recomeco = false;
        m_entregues += m_atual.linhas();
        m_entrega(std::move(m_atual));
        m_atual = busca::parte();
        m_desde.start();
    }

    void vincular(sqlite3_stmt* st)
    {
        const int n = sqlite3_bind_parameter_count(st);
        const auto texto = [&](int i, const QByteArray& b) {
            if (i <= n)
                sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_STATIC);
        };
        texto(1, m_primeiro);
        texto(2, m_ultimo);
        texto(3, m_consulta);
        texto(4, m_agulha);
        if (n >= 5)
            sqlite3_bind_int(st, 5, m_sem);
    }

    // A column as the list shows it: the file's bytes, or the engine's conversion of what is not plain text.
    void acrescentartexto(sqlite3_stmt* st, int coluna)
    {
        const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, coluna));
        const int n = sqlite3_column_bytes(st, coluna);
        if (sqlite3_column_type(st, coluna) == SQLITE_TEXT && (n == 0 || textosimples(b, n))) {
            m_atual.textos.append(reinterpret_cast<const char*>(b), n);
        } else if (sqlite3_column_type(st, coluna) != SQLITE_NULL) {
            const auto* u = static_cast<const char16_t*>(sqlite3_column_text16(st, coluna));
            m_atual.textos += QString::fromUtf16(u, sqlite3_column_bytes16(st, coluna) / 2).toUtf8();
        }
        m_atual.fins.append(m_atual.textos.size());
    }

    QString erro(sqlite3_stmt* st)
    {
        const QString t = QString::fromUtf8(sqlite3_errmsg(m_h));
        sqlite3_finalize(st);
        return t.isEmpty() ? QStringLiteral("unknown database error") : t;
    }

    QString ler(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return erro(st);
        vincular(st);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            m_atual.chaves.append(sqlite3_column_int64(st, 0));
            acrescentartexto(st, 1);
            acrescentartexto(st, 2);
            const qsizetype limite = m_entregues == 0 ? primeiraparte : partesseguintes;
            if (m_atual.linhas() >= limite || m_desde.elapsed() >= (m_entregues == 0 ? 50 : 150))
                entregar();
        }
        if (rc != SQLITE_DONE)
            return erro(st);
        sqlite3_finalize(st);
        // The last rows, and the list emptied when the search found none.
        if (m_atual.linhas() > 0 || !m_primeiradada || m_recomeco)
            entregar();
        return QString();
    }

    QString contar(const QString& sql, qint64& total)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return erro(st);
        vincular(st);
        if (sqlite3_step(st) != SQLITE_ROW)
            return erro(st);
        total = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return QString();
    }

    sqlite3* m_h;
    const std::atomic<bool>& m_cancelado;
    const std::function<void(busca::parte&&)>& m_entrega;
    QElapsedTimer m_desde;
    busca::parte m_atual;
    qsizetype m_entregues = 0;
    bool m_primeiradada = false;
    bool m_recomeco = false;
    QByteArray m_agulha;
    QByteArray m_consulta;
    QByteArray m_primeiro;
    QByteArray m_ultimo;
    int m_sem = 1;
};

} // namespace

namespace busca {

QString dobrado(const QString& texto)
{
    return texto.normalized(QString::NormalizationForm_D).toCaseFolded().normalized(QString::NormalizationForm_C);
}

QString semacentos(const QString& texto)
{
    QString d = texto.normalized(QString::NormalizationForm_D).toCaseFolded();
    d.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return d.normalized(QString::NormalizationForm_C);
}

bool temacento(const QString& texto)
{
    const QString d = texto.normalized(QString::NormalizationForm_D);
    return std::any_of(d.begin(), d.end(), [](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
}

bool encontra(const QString& titulo, const QString& descricao, const QString& texto)
{
    if (temacento(texto)) {
        const QString a = dobrado(texto);
        return dobrado(titulo).contains(a) || dobrado(descricao).contains(a);
    }
    const QString a = semacentos(texto);
    return semacentos(titulo).contains(a) || semacentos(descricao).contains(a);
}

void preparar(QSqlDatabase& banco)
{
    instalado = false;
    ::emuso = false;
    ::porconstruir = false;
    sqlite3* h = alca(banco);
    if (!h || !registrar(h))
        return;
    // The keys a search gathers stay in memory, never in a file beside the reminders.
    executar(banco, "PRAGMA temp_store = MEMORY");
    if (!ligado)
        return;
    const bool gravavel = sqlite3_db_readonly(h, "main") == 0;
    const QString nome = arquivo(banco);

    instalado = temindice(banco);
    bool partes = instalado && empartes(banco);
    // An open that may build finishes a build begun in pieces with what is left of it, in one go.
    if (partes && gravavel && !suspeito(nome) && (construcao || pequeno(banco))) {
        bool denovo = false;
        passo p = passo::seguir;
        while (p == passo::seguir)
            p = construirparte(banco, denovo, 0);
        partes = p != passo::feito;
    }
    if ((!instalado || partes || suspeito(nome)) && gravavel && (construcao || pequeno(banco))) {
        instalado = construir(banco);
        if (!instalado)
            return;
        partes = false;
        absolver(nome);
    }
    // Whatever keeps the index from use below, a build in pieces can mend.
    ::porconstruir = gravavel;
    if (!instalado || suspeito(nome))
        return;
    bool ha = false;
    if (!pendentes(banco, ha))
        return;
    if (ha) {
        if (!gravavel || !banco.transaction())
            return;
        if (!indexar(banco).isEmpty() || !banco.commit()) {
            banco.rollback();
            return;
        }
    }
    if (partes)
        return;
    // Checked at every open, since another tool may have written the index itself: counted wrong, it is built anew
    // when the file can be written and left unused otherwise.
    if (!inteiro(banco) && (!gravavel || !(construcao || pequeno(banco)) || !construir(banco)))
        return;
    ::emuso = true;
    ::porconstruir = false;
}

bool porconstruir()
{
    return ::porconstruir;
}

void definirindice(bool l)
{
    ligado = l;
}

void definirconstrucao(bool l)
{
    construcao = l;
}

void atualizar(QSqlDatabase& banco)
{
    if (!instalado)
        return;
    // Most writes that change nothing (an import of what is already there) must leave the file as it was.
    bool ha = false;
    if (!pendentes(banco, ha) || !ha)
        return;
    sqlite3* h0 = alca(banco);
    const bool dentro = h0 && !sqlite3_get_autocommit(h0);
    if (!executar(banco, "SAVEPOINT busca"))
        return;
    const QString erro = indexar(banco);
    if (erro.isEmpty()) {
        executar(banco, "RELEASE busca");
        return;
    }
    // A full disk or a file at its size limit undoes a whole transaction, and the write with it.
    sqlite3* h = alca(banco);
    if (h && sqlite3_get_autocommit(h) && dentro)
        throw falhabanco(erro);
    // The write itself stands; what it changed stays recorded and is indexed at the next open.
    executar(banco, "ROLLBACK TO busca");
    executar(banco, "RELEASE busca");
    ::emuso = false;
}

bool emuso()
{
    return ::emuso;
}

void abrir(const QString& texto, const QDate& primeiro, const QDate& ultimo, bool comdescricao)
{
    QSqlDatabase banco = modgeral::conexao();
    if (!banco.isOpen())
        throw falhabanco(QStringLiteral("the database is not open"));
    // The rows found are gathered once, so that the count and the rows do not each run the search.
    {
        QSqlQuery q(banco);
        if (!q.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS busca_linhas (chave INTEGER PRIMARY KEY, data, "
                                   "titulo, descricao)")) ||
            !q.exec(QStringLiteral("DELETE FROM temp.busca_linhas")))
            throw falhabanco(descricaoerro(q.lastError()));
    }
    const bool comacento = temacento(texto);
    const QString semacento = semacentos(texto);
    const QString agulha = comacento ? dobrado(texto) : semacento;
    // A search the index answers with a few thousand rows finds them all over the file, where reading each one again
    // for the list costs as much as the search: those are kept with what the list shows of them. Many rows are read
    // again instead, close together, rather than held in memory.
    constexpr qint64 guardaveis = 50000;
    bool comcampos = false;
    const auto campos = [&] {
        if (!comcampos)
            return QStringLiteral("SELECT l.rowid, NULL, NULL, NULL");
        return comdescricao ? QStringLiteral("SELECT l.rowid, l.data, l.titulo, l.descricao")
                            : QStringLiteral("SELECT l.rowid, l.data, l.titulo, NULL");
    };
    QString erro;
    if (texto.isEmpty()) {
        erro = preencher(banco, campos() + QStringLiteral(" FROM lembrete l"), {});
    } else if (::emuso && pontos(semacento) >= 3) {
        // The index proposes rows (those holding every trigram of the text without accents, wherever they stand, or
        // its words side by side); the table's own texts settle which hold the text itself. Fewer than three
        // characters have no trigram and are looked for by reading every row, below.
        const pedido p = consultaindice(alca(banco), semacento, agulha.toUtf8(), !comacento);
        comcampos = p.propostos >= 0 && p.propostos <= guardaveis;
        erro = preencher(banco,
                         campos() + QStringLiteral(" FROM lembrete l WHERE l.rowid IN (SELECT b.rowid FROM %1 b WHERE "
                                                   "b.%1 MATCH ?) AND quopla_contem(l.titulo, l.descricao, ?, ?)")
                                        .arg(p.tabela),
                         {p.consulta, agulha, comacento ? 0 : 1});
        if (!erro.isEmpty()) {
            // An index that cannot be read is never the reason a search fails: the table answers alone, and the
            // index is built anew at the next open that can write.
            desconfiar();
            abrir(texto, primeiro, ultimo, comdescricao);
            return;
        }
    } else {
        erro = preencher(banco,
                         campos() + QStringLiteral(" FROM lembrete l WHERE quopla_contem(l.titulo, l.descricao, ?, ?)"),
                         {agulha, comacento ? 0 : 1});
    }
    if (!erro.isEmpty())
        throw falhabanco(erro);

    QVariantList valores;
    const QString dias = condicaodias(primeiro, ultimo, valores);
    QString contagem;
    QString linhas;
    if (comcampos) {
        const QString onde = QStringLiteral(" FROM temp.busca_linhas WHERE 1") + dias;
        contagem = QStringLiteral("SELECT count(*)") + onde;
        linhas = (comdescricao ? QStringLiteral("SELECT chave AS id, data AS Data, titulo, descricao")
                               : QStringLiteral("SELECT chave AS id, data AS Data, titulo")) +
                 onde + QStringLiteral(" ORDER BY chave");
    } else {
        const QString onde =
            QStringLiteral(" FROM lembrete WHERE rowid IN (SELECT chave FROM temp.busca_linhas)") + dias;
        contagem = dias.isEmpty() ? QStringLiteral("SELECT count(*) FROM temp.busca_linhas")
                                  : QStringLiteral("SELECT count(*)") + onde;
        linhas = (comdescricao ? QStringLiteral("SELECT rowid AS id, data AS Data, titulo, descricao")
                               : QStringLiteral("SELECT rowid AS id, data AS Data, titulo")) +
                 onde + QStringLiteral(" ORDER BY rowid");
    }
    modgeral::registros.reset();
    modgeral::registros = std::make_unique<conjuntoregistros>(banco, contagem, linhas, valores);
}

qint64 contar(const QDate& primeiro, const QDate& ultimo)
{
    QVariantList valores;
    const QString dias = condicaodias(primeiro, ultimo, valores);
    conjuntoregistros r(modgeral::conexao(), QStringLiteral("SELECT count(*) FROM lembrete WHERE 1") + dias,
                        QStringLiteral("SELECT NULL FROM lembrete WHERE 0") + dias, valores);
    return r.RecordCount();
}

void desconfiar()
{
    QSqlDatabase banco = modgeral::conexao();
    suspeitar(arquivo(banco));
    ::emuso = false;
    // And so for the next process too: a count that no longer matches has the next open rebuild it.
    executar(banco, "DELETE FROM lembrete_busca_estado");
}

QString arquivoaberto()
{
    return arquivo(modgeral::conexao());
}

resultado buscar(const QString& nome, const QString& texto, const QDate& primeiro, const QDate& ultimo, bool comindice,
                 const std::atomic<bool>& cancelado)
{
    QList<qint64> chaves;
    resultado r = buscaremetapas(nome, texto, primeiro, ultimo, comindice, cancelado, [&](parte&& p) {
        if (p.recomeco)
            chaves.clear();
        chaves += p.chaves;
    });
    r.chaves = std::move(chaves);
    return r;
}

resultado buscaremetapas(const QString& nome, const QString& texto, const QDate& primeiro, const QDate& ultimo,
                         bool comindice, const std::atomic<bool>& cancelado,
                         const std::function<void(parte&&)>& entrega)
{
    resultado r;
    const QString erro = comconexaopropria(nome, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"),
                                           [&](QSqlDatabase&, sqlite3* h) {
                                               procura p(h, cancelado, entrega);
                                               r = p.executar(texto, primeiro, ultimo, comindice);
                                               sqlite3_progress_handler(h, 0, nullptr, nullptr);
                                           });
    if (!erro.isEmpty())
        r.erro = erro;
    return r;
}

bool construirempartes(const QString& nome, const std::atomic<bool>& cancelado,
                       const std::function<void(const versaobanco&, const versaobanco&)>& aposparte)
{
    if (!ligado)
        return false;
    bool pronto = false;
    comconexaopropria(nome, QString(), [&](QSqlDatabase& banco, sqlite3* h) {
        // Every commit as safe as the store's own: a journal left behind by a power cut must never undo a save
        // made after it. A piece's pages stay in memory until its commit: written out earlier, they would shut
        // every reader out of the file from then on.
        if (!executar(banco, "PRAGMA synchronous = EXTRA") || !executar(banco, "PRAGMA temp_store = MEMORY") ||
            !executar(banco, "PRAGMA cache_size = -32768"))
            return;
        espera e{&cancelado, h};
        // Stopped, the build gives up its wait for a lock, and the piece under way is undone.
        sqlite3_progress_handler(
            h, 1000, [](void* c) { return static_cast<espera*>(c)->cancelado->load() ? 1 : 0; }, &e);
        sqlite3_busy_handler(h, &espera::aguardar, &e);
        bool denovo = suspeito(nome);
        int recuos = 0;
        while (!cancelado) {
            const bool recomeco = denovo;
            std::pair<versaobanco, versaobanco> versoes;
            e.desistiu = false;
            const passo p = construirparte(banco, denovo, linhasporparte, &versoes);
            if (p == passo::falhou && e.desistiu) {
                // Readers held the file: the piece is done again once they are likely through, later each time.
                recuos = std::min(recuos + 1, 10);
                for (int i = 0; i < 20 * recuos && !cancelado; ++i)
                    sqlite3_sleep(10);
                continue;
            }
            if (p == passo::falhou)
                break;
            recuos = 0;
            if (aposparte)
                aposparte(versoes.first, versoes.second);
            if (recomeco)
                absolver(nome);
            if (p == passo::feito) {
                pronto = true;
                break;
            }
            if (entrepartes)
                entrepartes();
        }
        sqlite3_progress_handler(h, 0, nullptr, nullptr);
        sqlite3_busy_handler(h, nullptr, nullptr);
    });
    return pronto;
}

void definirconstrucaoempartes(qsizetype linhas, const std::function<void()>& entre, qint64 pequeno)
{
    linhasporparte = linhas;
    entrepartes = entre;
    limitepequeno = pequeno;
}

void definirpartes(qsizetype primeira, qsizetype seguintes)
{
    primeiraparte = primeira;
    partesseguintes = seguintes;
}

void abrirchaves(const QList<qint64>& chaves)
{
    QSqlDatabase banco = modgeral::conexao();
    if (!banco.isOpen())
        throw falhabanco(QStringLiteral("the database is not open"));
    // One statement for all the keys: a row by row insert of a few hundred thousand would cost more than the list.
    QByteArray lista = "[";
    for (qint64 c : chaves) {
        if (lista.size() > 1)
            lista += ',';
        lista += QByteArray::number(c);
    }
    lista += ']';
    QSqlQuery q(banco);
    if (!q.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS busca_achados (chave INTEGER PRIMARY KEY)")) ||
        !q.exec(QStringLiteral("DELETE FROM temp.busca_achados")) ||
        !q.prepare(QStringLiteral("INSERT OR IGNORE INTO temp.busca_achados SELECT value FROM json_each(?)")))
        throw falhabanco(descricaoerro(q.lastError()));
    q.addBindValue(QString::fromLatin1(lista));
    if (!q.exec())
        throw falhabanco(descricaoerro(q.lastError()));
    const QString onde = QStringLiteral(" FROM lembrete WHERE rowid IN (SELECT chave FROM temp.busca_achados)");
    modgeral::registros.reset();
    modgeral::registros = std::make_unique<conjuntoregistros>(
        banco, QStringLiteral("SELECT count(*)") + onde,
        QStringLiteral("SELECT rowid AS id, data AS Data, titulo") + onde + QStringLiteral(" ORDER BY rowid"),
        QVariantList());
}

} // namespace busca
