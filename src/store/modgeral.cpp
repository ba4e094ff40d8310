// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/modgeral.h"

#include "platform/pastas.h"
#include "platform/relogio.h"
#include "store/busca.h"
#include "store/copiaseguranca.h"
#include "store/errobanco.h"
#include "store/esquema.h"
#include "store/falhabanco.h"
#include "store/motor.h"
#include "store/repeticao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QtDebug>
#include <algorithm>
#include <sqlite3.h>

namespace {

QString nomeconexao;
QString arquivoatual; // the shared connection's file, as an absolute path
int geracao = 0;
int limitebloqueio = modgeral::esperapadrao;
modgeral::Aguardo aguardo;
modgeral::Relator relator = [](const QString& titulo, const QString& texto) { qWarning() << titulo << texto; };
modgeral::Relator avisador = [](const QString& titulo, const QString& texto) { qWarning() << titulo << texto; };

const QString prefixoabertura = QStringLiteral("Ocorreu o seguinte erro ao tentar abrir o banco de dados: ");

// Why an open failed, and whether the reason is damage to the file rather than something passing (a lock, a
// missing folder, another program's file).
struct falhaabertura {
    QString texto;
    bool dano = false;
};

using errobanco::descricao;

// The engine's own words for a damaged file: its texts for SQLITE_CORRUPT and SQLITE_NOTADB, and the one for a
// schema it cannot parse.
bool sinaldedano(const QString& texto)
{
    return texto == QLatin1String(sqlite3_errstr(SQLITE_CORRUPT)) ||
           texto == QLatin1String(sqlite3_errstr(SQLITE_NOTADB)) ||
           texto.startsWith(QLatin1String("malformed database schema"));
}

bool sinaldedano(const QSqlError& erro)
{
    bool numero = false;
    const int codigo = erro.nativeErrorCode().toInt(&numero) & 0xff;
    return (numero && (codigo == SQLITE_CORRUPT || codigo == SQLITE_NOTADB)) || sinaldedano(erro.databaseText());
}

void anotar(const QSqlError& erro, falhaabertura& falha)
{
    falha.texto = descricao(erro);
    falha.dano = sinaldedano(erro);
}

// Files that showed damage in this run, by absolute path, with the first sign seen. Nothing of this run writes to
// them again.
QHash<QString, QString>& danificados()
{
    static QHash<QString, QString> conjunto;
    return conjunto;
}

void marcardano(const QString& arquivo, const QString& sinal)
{
    if (!arquivo.isEmpty() && !danificados().contains(arquivo))
        danificados().insert(arquivo, sinal);
}

QString mensagemdano(const QString& arquivo, const QString& sinal)
{
    return QStringLiteral("the reminder file ") + QDir::toNativeSeparators(arquivo) + QStringLiteral(" is damaged (") +
           sinal + QStringLiteral("), so nothing more is saved to it; its daily backups are in ") +
           QDir::toNativeSeparators(copiaseguranca::pasta()) + QStringLiteral(".");
}

// Runs a statement that returns nothing; false, with the engine's text, on failure.
bool executar(QSqlDatabase& banco, const QString& sql, falhaabertura& falha)
{
    QSqlQuery q(banco);
    if (!q.exec(sql)) {
        anotar(q.lastError(), falha);
        return false;
    }
    return true;
}

// Files that passed the full check in this process, by absolute path. The full check reads every page (half a
// second for a million reminders), so it runs once a day: today's backup is only taken after the same check has
// passed, so a file with today's copy beside it was checked today. Otherwise it runs once per file and process;
// later opens (every list load) only read the schema. Damage that appears later is caught by the statements that
// meet it (see explicarfalha).
QSet<QString>& verificados()
{
    static QSet<QString> conjunto;
    return conjunto;
}

// Reads every page of the file once.
bool verificarintegridade(QSqlDatabase& banco, falhaabertura& falha)
{
    QSqlQuery q(banco);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
        anotar(q.lastError(), falha);
        return false;
    }
    QStringList problemas;
    while (q.next()) {
        const QString linha = q.value(0).toString();
        if (linha != QLatin1String("ok") && problemas.size() < 5)
            problemas.append(linha);
    }
    if (q.lastError().isValid()) {
        anotar(q.lastError(), falha);
        return false;
    }
    if (!problemas.isEmpty()) {
        falha.texto = problemas.join(QStringLiteral("; "));
        falha.dano = true;
        return false;
    }
    return true;
}

// Builds the views' index, and drops the one it replaces, in one transaction. Only speed depends on it: a file
// that cannot take it now (read-only, or another copy of the program writing) is used as it is, and the next open
// tries again. Damage met while building it is the one failure that counts.
bool prepararindice(QSqlDatabase& banco, bool antigo, falhaabertura& falha)
{
    if (!banco.transaction())
        return true;
    falhaabertura erro;
    if (executar(banco, QLatin1String(esquema::criarindice), erro) &&
        (!antigo ||
         executar(banco, QStringLiteral("DROP INDEX IF EXISTS ") + QLatin1String(esquema::indiceantigo), erro))) {
        if (banco.commit())
            return true;
        anotar(banco.lastError(), erro);
    }
    banco.rollback();
    if (!erro.dano)
        return true;
    falha = erro;
    return false;
}

// A junk file opens fine and fails only at the first schema read, so read the schema before trusting it. The table
// is created only in an empty database: a database holding anything else belongs to another program and is left
// as it is. Sets criado when it made the table.
bool prepararesquema(QSqlDatabase& banco, const QString& arquivo, falhaabertura& falha, bool& criado)
{
    QSqlQuery q(banco);
    if (!q.exec(QStringLiteral("SELECT type, name FROM sqlite_master"))) {
        anotar(q.lastError(), falha);
        return false;
    }
    bool vazio = true;
    bool tabela = false;
    bool indice = false;
    bool antigo = false;
    QStringList tabelas;
    while (q.next()) {
        vazio = false;
        const QString tipo = q.value(0).toString();
        const QString nome = q.value(1).toString();
        const auto e = [&nome](const char* proprio) {
            return nome.compare(QLatin1String(proprio), Qt::CaseInsensitive) == 0;
        };
        if (tipo == QLatin1String("table") && e(esquema::tabela))
            tabela = true;
        else if (tipo == QLatin1String("index") && e(esquema::indicedata))
            indice = true;
        else if (tipo == QLatin1String("index") && e(esquema::indiceantigo))
            antigo = true;
        else if (tipo == QLatin1String("table") || tipo == QLatin1String("view"))
            tabelas.append(nome);
    }
    if (q.lastError().isValid()) {
        anotar(q.lastError(), falha);
        return false;
    }
    q.finish();
    if (!tabela && !vazio) {
        falha.texto = QStringLiteral("the file ") + QDir::toNativeSeparators(arquivo) +
                      QStringLiteral(" holds another program's data and no reminder table");
        if (!tabelas.isEmpty())
            falha.texto +=
                QStringLiteral(" (its tables: ") + tabelas.mid(0, 5).join(QStringLiteral(", ")) + QStringLiteral(")");
        falha.texto += QStringLiteral("; it was left as it is");
        return false;
    }
    // Every commit waits until the journal and the file are on the disk, and, once the journal is deleted, until
    // the folder records that too: a crash or power cut loses at most the save under way, never one already
    // confirmed. (FULL alone leaves the deletion in the folder unsynced: the journal could come back after a power
    // cut and undo the last confirmed save.)
    if (!executar(banco, QStringLiteral("PRAGMA synchronous = EXTRA"), falha))
        return false;
    if (!tabela) {
        if (!executar(banco, QLatin1String(esquema::criartabela), falha))
            return false;
        criado = true;
    }
    if (!indice || antigo)
        return prepararindice(banco, antigo, falha);
    return true;
}

// One wait for another program's lock, from the engine's first refusal of one lock to its grant or the bound.
struct espera {
    QElapsedTimer desde;
    bool avisada = false;
};

// The engine's busy handler: vezes is 0 at the first refusal of each lock, so every wait is bounded on its own.
// Polling in short steps, rather than the engine's own growing sleeps, gives the lock to a waiter soon after it
// is free.
int aguardarbloqueio(void* dados, int vezes)
{
    espera& e = *static_cast<espera*>(dados);
    if (vezes == 0) {
        e.desde.start();
        e.avisada = false;
    }
    const qint64 passado = e.desde.elapsed();
    if (passado >= limitebloqueio)
        return 0;
    if (!e.avisada && passado >= 1000) {
        e.avisada = true;
        if (aguardo)
            aguardo(limitebloqueio);
    }
    const qint64 passo = qint64(1) << std::min(vezes, 4); // 1, 2, 4, 8, then 16 ms
    sqlite3_sleep(int(std::min(passo, limitebloqueio - passado)));
    return 1;
}

// The shared connection's wait; one connection is open at a time.
espera esperacompartilhada;

// Puts the engine's busy handler in place of the driver's plain timeout, which stays as the fallback should the
// driver not hand out its handle.
void prepararespera(QSqlDatabase& banco)
{
    if (sqlite3* h = motor::alca(banco))
        sqlite3_busy_handler(h, aguardarbloqueio, &esperacompartilhada);
}

} // namespace

namespace modgeral {

std::unique_ptr<conjuntoregistros> registros;
qint64 consultaedicao = 0;

QSqlDatabase conexao()
{
    if (nomeconexao.isEmpty())
        return QSqlDatabase();
    return QSqlDatabase::database(nomeconexao, false);
}

void liberar()
{
    registros.reset();
    if (!nomeconexao.isEmpty()) {
        {
            QSqlDatabase antigo = QSqlDatabase::database(nomeconexao, false);
            antigo.close();
        }
        QSqlDatabase::removeDatabase(nomeconexao);
        nomeconexao.clear();
    }
    arquivoatual.clear();
}

void conectarbanco()
{
    liberar();
    nomeconexao = QStringLiteral("quopla-%1").arg(++geracao);
    const QString arquivo = pastas::arquivobanco();
    arquivoatual = QFileInfo(arquivo).absoluteFilePath();
    QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeconexao);
    banco.setDatabaseName(arquivo);
    banco.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(limitebloqueio));
    // Already reported; opening it again could only change it (a leftover journal is rolled back at the open).
    if (danificados().contains(arquivoatual))
        return;

    falhaabertura falha;
    bool criado = false;
    bool aberto = banco.open();
    if (aberto)
        prepararespera(banco);
    if (!aberto)
        anotar(banco.lastError(), falha);
    else if (!verificados().contains(arquivoatual) && !QFileInfo::exists(copiaseguranca::dehoje()) &&
             !verificarintegridade(banco, falha))
        aberto = false;
    else if (!prepararesquema(banco, arquivo, falha, criado))
        aberto = false;
    else
        verificados().insert(arquivoatual);

    if (!aberto) {
        banco.close(); // later operations fail on the unopened connection, as they should
        QString texto = falha.texto;
        if (falha.dano) {
            marcardano(arquivoatual, falha.texto);
            // The engine's own words for a file that is no database at all are clear enough as they are.
            if (falha.texto != QLatin1String(sqlite3_errstr(SQLITE_NOTADB)))
                texto = mensagemdano(arquivoatual, falha.texto);
        }
        relator(QStringLiteral("Erro"), prefixoabertura + texto);
        return;
    }
    busca::preparar(banco);
    // A missing or emptied file gave way to an empty one; the user should know before copies of the empty one
    // pile up, and the copies of the earlier one are set apart so that these never push them out.
    if (criado && copiaseguranca::existemcopias()) {
        copiaseguranca::registrarrecriacao();
        avisador(QStringLiteral("Aviso"),
                 QStringLiteral("The reminder file ") + QDir::toNativeSeparators(arquivo) +
                     QStringLiteral(" was missing or empty, so a new, empty one was created. The backups of the "
                                    "earlier reminders are in ") +
                     QDir::toNativeSeparators(copiaseguranca::pasta()) +
                     QStringLiteral("; to restore one, close Quopla and copy it over dados.mdb."));
    }
    // Before anything is listed, the occurrences that have passed give way to the next ones.
    repeticao::aoabrir(arquivoatual, relogio::hoje());
}

void definirrelator(Relator r)
{
    relator = std::move(r);
}

void definiraviso(Relator a)
{
    avisador = std::move(a);
}

void recusarsedanificado()
{
    const auto i = danificados().constFind(arquivoatual);
    if (i != danificados().constEnd())
        throw falhabanco(mensagemdano(arquivoatual, *i));
}

QString explicarfalha(QString descricao)
{
    if (arquivoatual.isEmpty())
        return descricao;
    if (sinaldedano(descricao))
        marcardano(arquivoatual, descricao);
    const auto i = danificados().constFind(arquivoatual);
    return i == danificados().constEnd() ? descricao : mensagemdano(arquivoatual, *i);
}

void definiresperabloqueio(int ms)
{
    limitebloqueio = ms;
}

int esperabloqueio()
{
    return limitebloqueio;
}

void definiraguardo(Aguardo a)
{
    aguardo = std::move(a);
}

} // namespace modgeral
