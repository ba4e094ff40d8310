// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/repeticao.h"

#include "platform/modulos.h"
#include "store/consulta.h"
#include "store/datas.h"
#include "store/errobanco.h"
#include "store/falhabanco.h"
#include "store/lembretes.h"
#include "store/modgeral.h"
#include "store/motor.h"
#include "store/regras.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVector>
#include <sqlite3.h>

namespace {

constexpr auto criartabela =
    "CREATE TABLE IF NOT EXISTS repeticao (id INTEGER PRIMARY KEY, regra TEXT NOT NULL, ancora TEXT NOT NULL)";
constexpr auto existetabela = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'repeticao'";
// The day through which every repeating reminder was last brought, so that the day's later opens, by any copy
// of the program, read one row instead of every rule. Saving a rule clears it.
constexpr auto criarmarca = "CREATE TABLE IF NOT EXISTS repeticaodia (dia TEXT NOT NULL)";
constexpr auto lermarca = "SELECT dia FROM repeticaodia WHERE EXISTS "
                          "(SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'repeticaodia')";
// The rules first (CROSS JOIN keeps that order): most past dates belong to reminders that do not repeat, and
// the date index would walk all of them.
constexpr auto lerparamover = "SELECT r.id, r.regra, r.ancora, l.data FROM repeticao r CROSS JOIN lembrete l "
                              "ON l.rowid = r.id WHERE l.data < ?";
// A reminder's row is never written from a read that found it with another date.
constexpr auto mover = "UPDATE lembrete SET data = ? WHERE rowid = ? AND data = ?";

QString motivoatual;
QHash<QString, QDate> movidos; // file -> the day its reminders were last brought to
repeticao::calculoexterno externo = nullptr;
bool externotentado = false;

using errobanco::descricao;

using consulta::executar;

bool existe()
{
    QSqlQuery q = executar(QLatin1String(existetabela), {});
    return q.next();
}

sqlite3* alca()
{
    return motor::alca(modgeral::conexao());
}

// The engine's statements directly: a day's move of a hundred thousand reminders should cost little more than
// the writes themselves.
struct comando {
    sqlite3_stmt* c = nullptr;
    comando(sqlite3* banco, const char* sql)
    {
        if (sqlite3_prepare_v2(banco, sql, -1, &c, nullptr) != SQLITE_OK)
            throw falhabanco(QString::fromUtf8(sqlite3_errmsg(banco)));
    }
    ~comando() { sqlite3_finalize(c); }
    comando(const comando&) = delete;
    comando& operator=(const comando&) = delete;
};

QString texto(sqlite3_stmt* c, int coluna)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(c, coluna));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(c, coluna)) : QString();
}

repeticao::calculoexterno calculoexterno()
{
    if (!externo && !externotentado) {
        externotentado = true;
        QString erro;
        externo = reinterpret_cast<repeticao::calculoexterno>(
            modulos::entrada(QStringLiteral(QUOPLA_MODULO_CALENDARIO), "quopla_ocorrencia", erro));
    }
    return externo;
}

QDate ocorrencia(const QString& regra, const QDate& ancora, const QDate& hoje)
{
    if (const std::optional<regras::regra> r = regras::ler(regra))
        return regras::atual(*r, ancora, hoje);
    if (repeticao::calculoexterno calculo = calculoexterno())
        return calculo(regra, ancora, hoje);
    return QDate();
}

struct mudanca {
    qint64 chave;
    QByteArray nova;
    QByteArray antiga;
};

} // namespace

namespace repeticao {

std::optional<repeticaogravada> ler(qint64 chave)
{
    if (!existe())
        return std::nullopt;
    QSqlQuery q = executar(QStringLiteral("SELECT regra, ancora FROM repeticao WHERE id = ?"), {chave});
    if (!q.next())
        return std::nullopt;
    return repeticaogravada{q.value(0).toString(), q.value(1).toString()};
}

QHash<qint64, repeticaogravada> todas()
{
    QHash<qint64, repeticaogravada> regras;
    if (!existe())
        return regras;
    QSqlQuery q = executar(QStringLiteral("SELECT id, regra, ancora FROM repeticao"), {});
    while (q.next())
        regras.insert(q.value(0).toLongLong(), {q.value(1).toString(), q.value(2).toString()});
    return regras;
}

std::optional<repeticaogravada> escolhida(regras::escolha e, int intervalo, const QDate& ancora)
{
    const QString regra = regras::compor(e, intervalo, ancora);
    if (regra.isEmpty())
        return std::nullopt;
    return repeticaogravada{regra, datas::textoarmazenado(ancora)};
}

repeticaogravada reancorada(const repeticaogravada& atual, const QDate& nova)
{
    int intervalo = 1;
    const regras::escolha e = regras::decompor(atual.regra, datas::lerarmazenado(atual.ancora), intervalo);
    if (e == regras::escolha::personalizada || e == regras::escolha::nunca)
        return {atual.regra, datas::textoarmazenado(nova)};
    return {regras::compor(e, intervalo, nova), datas::textoarmazenado(nova)};
}

void gravar(qint64 chave, const std::optional<repeticaogravada>& nova)
{
    modgeral::recusarsedanificado();
    if (!nova) {
        remover(chave);
        return;
    }
    executar(QLatin1String(criartabela), {});
    executar(QLatin1String(criarmarca), {});
    executar(QStringLiteral("DELETE FROM repeticaodia"), {});
    executar(QStringLiteral("INSERT OR REPLACE INTO repeticao (id, regra, ancora) VALUES (?, ?, ?)"),
             {chave, nova->regra, nova->ancora});
    // The rule may put the reminder behind its current occurrence; the next open moves it.
    esquecer();
}

void conferir(qint64 chave, const std::optional<repeticaogravada>& lida)
{
    if (ler(chave) != lida)
        throw falhabanco(QStringLiteral("the reminder was changed elsewhere since it was opened here; reopen it to "
                                        "see the change, then edit it again"));
}

void remover(qint64 chave)
{
    if (existe())
        executar(QStringLiteral("DELETE FROM repeticao WHERE id = ?"), {chave});
}

QString avancar(const QDate& hoje)
{
    motivoatual.clear();
    try {
        if (!existe())
            return QString();
        sqlite3* banco = alca();
        if (!banco)
            throw falhabanco(QStringLiteral("the database is not open"));
        const QByteArray dia = datas::textoarmazenado(hoje).toLatin1();
        {
            // A table of that name from elsewhere that cannot be read is no reason to skip the move.
            QSqlQuery marca(modgeral::conexao());
            if (marca.exec(QLatin1String(lermarca)) && marca.next() && marca.value(0).toString().toLatin1() == dia)
                return QString();
        }
        QVector<mudanca> mudancas;
        {
            comando leitura(banco, lerparamover);
            sqlite3_bind_text(leitura.c, 1, dia.constData(), int(dia.size()), SQLITE_STATIC);
            int passo = SQLITE_ROW;
            while ((passo = sqlite3_step(leitura.c)) == SQLITE_ROW) {
                const QDate ancora = datas::lerarmazenado(texto(leitura.c, 2));
                const QDate nova = ocorrencia(texto(leitura.c, 1), ancora, hoje);
                if (!nova.isValid())
                    continue;
                const QByteArray textonovo = datas::textoarmazenado(nova).toLatin1();
                const QByteArray antiga(reinterpret_cast<const char*>(sqlite3_column_text(leitura.c, 3)),
                                        sqlite3_column_bytes(leitura.c, 3));
                // A clock set back, or a date moved on by hand, never takes a reminder backwards.
                if (textonovo > antiga)
                    mudancas.append({sqlite3_column_int64(leitura.c, 0), textonovo, antiga});
            }
            if (passo != SQLITE_DONE)
                throw falhabanco(QString::fromUtf8(sqlite3_errmsg(banco)));
        }
        const auto marcar = [&] {
            executar(QLatin1String(criarmarca), {});
            executar(QStringLiteral("DELETE FROM repeticaodia"), {});
            executar(QStringLiteral("INSERT INTO repeticaodia (dia) VALUES (?)"), {QString::fromLatin1(dia)});
        };
        if (mudancas.isEmpty()) {
            // Only a shortcut for the day's later opens: a file that cannot take it now is read again next time.
            try {
                modgeral::recusarsedanificado();
                lembretes::numatransacao(marcar);
            } catch (const falhabanco&) {
            }
            return QString();
        }
        modgeral::recusarsedanificado();
        lembretes::numatransacao([&] {
            comando escrita(banco, mover);
            for (const mudanca& m : std::as_const(mudancas)) {
                sqlite3_bind_text(escrita.c, 1, m.nova.constData(), int(m.nova.size()), SQLITE_STATIC);
                sqlite3_bind_int64(escrita.c, 2, m.chave);
                sqlite3_bind_text(escrita.c, 3, m.antiga.constData(), int(m.antiga.size()), SQLITE_STATIC);
                if (sqlite3_step(escrita.c) != SQLITE_DONE)
                    throw falhabanco(QString::fromUtf8(sqlite3_errmsg(banco)));
                sqlite3_reset(escrita.c);
            }
            marcar();
        });
    } catch (const falhabanco& e) {
        motivoatual = QStringLiteral("Repeating reminders show their stored dates: ") + e.descricao();
    }
    return motivoatual;
}

QString motivo()
{
    return motivoatual;
}

void definircalculoexterno(calculoexterno calculo)
{
    externo = calculo;
}

void esquecer()
{
    movidos.clear();
}

void aoabrir(const QString& arquivo, const QDate& hoje)
{
    const auto i = movidos.constFind(arquivo);
    if (i != movidos.constEnd() && *i == hoje)
        return;
    movidos.insert(arquivo, hoje);
    avancar(hoje);
}

} // namespace repeticao
