#include "store/modgeral.h"

#include "platform/pastas.h"
#include "store/copiaseguranca.h"
#include "store/esquema.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QtDebug>

namespace {

QString nomeconexao;
int geracao = 0;
int esperabloqueio = 5000;
modgeral::Relator relator = [](const QString& titulo, const QString& texto) { qWarning() << titulo << texto; };

QString descricao(const QSqlError& erro)
{
    const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    return texto.isEmpty() ? QStringLiteral("unknown database error") : texto;
}

// Runs a statement that returns nothing; false with the engine's text on failure.
bool executar(QSqlDatabase& banco, const QString& sql, QString& erro)
{
    QSqlQuery q(banco);
    if (!q.exec(sql)) {
        erro = descricao(q.lastError());
        return false;
    }
    return true;
}

// Files that passed the full check in this process, by absolute path. The full check reads every page (half a
// second for a million reminders), so it runs once a day: today's backup is only taken after the same check has
// passed, so a file with today's copy beside it was checked today. Otherwise it runs once per file and process;
// later opens (every list load) only read the schema.
QSet<QString>& verificados()
{
    static QSet<QString> conjunto;
    return conjunto;
}

// Reads every page of the file once. A damaged file is reported and never written to: no table is created in it
// and nothing is rolled back or rebuilt.
bool verificarintegridade(QSqlDatabase& banco, QString& erro)
{
    QSqlQuery q(banco);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
        erro = descricao(q.lastError());
        return false;
    }
    QStringList problemas;
    while (q.next()) {
        const QString linha = q.value(0).toString();
        if (linha != QLatin1String("ok") && problemas.size() < 5)
            problemas.append(linha);
    }
    if (q.lastError().isValid()) {
        erro = descricao(q.lastError());
        return false;
    }
    if (!problemas.isEmpty()) {
        erro = QStringLiteral("the database file is damaged: ") + problemas.join(QStringLiteral("; "));
        return false;
    }
    return true;
}

// Builds the views' index, and drops the one it replaces, in one transaction. Only speed depends on it: a file
// that cannot take it now (read-only, or another copy of the program writing) is used as it is, and the next open
// tries again.
void prepararindice(QSqlDatabase& banco, bool antigo)
{
    if (!banco.transaction())
        return;
    QString erro;
    if (executar(banco, QLatin1String(esquema::criarindice), erro) &&
        (!antigo || executar(banco, QStringLiteral("DROP INDEX IF EXISTS ") + QLatin1String(esquema::indiceantigo),
                             erro)) &&
        banco.commit())
        return;
    banco.rollback();
}

// A junk file opens fine and fails only at the first schema read, so read the schema before trusting it; only
// then create what a first run lacks.
bool prepararesquema(QSqlDatabase& banco, QString& erro)
{
    QSqlQuery q(banco);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','index')"))) {
        erro = descricao(q.lastError());
        return false;
    }
    bool tabela = false;
    bool indice = false;
    bool antigo = false;
    while (q.next()) {
        const QString nome = q.value(0).toString();
        tabela = tabela || nome.compare(QLatin1String(esquema::tabela), Qt::CaseInsensitive) == 0;
        indice = indice || nome.compare(QLatin1String(esquema::indicedata), Qt::CaseInsensitive) == 0;
        antigo = antigo || nome.compare(QLatin1String(esquema::indiceantigo), Qt::CaseInsensitive) == 0;
    }
    if (q.lastError().isValid()) {
        erro = descricao(q.lastError());
        return false;
    }
    q.finish();
    // Every commit waits until the journal and the file are on the disk: a crash or power cut loses at most the
    // save under way, never one already confirmed.
    if (!executar(banco, QStringLiteral("PRAGMA synchronous = FULL"), erro))
        return false;
    if (!tabela && !executar(banco, QLatin1String(esquema::criartabela), erro))
        return false;
    if (!indice || antigo)
        prepararindice(banco, antigo);
    return true;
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
}

void conectarbanco()
{
    liberar();
    nomeconexao = QStringLiteral("quopla-%1").arg(++geracao);
    const QString arquivo = pastas::arquivobanco();
    const QString chave = QFileInfo(arquivo).absoluteFilePath();
    QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeconexao);
    banco.setDatabaseName(arquivo);
    banco.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(esperabloqueio));

    QString erro;
    bool aberto = banco.open();
    if (!aberto)
        erro = descricao(banco.lastError());
    else if (!verificados().contains(chave) && !QFileInfo::exists(copiaseguranca::dehoje()) &&
             !verificarintegridade(banco, erro))
        aberto = false;
    else if (!prepararesquema(banco, erro))
        aberto = false;
    else
        verificados().insert(chave);

    if (!aberto) {
        banco.close(); // later operations fail on the unopened connection, as they should
        relator(QStringLiteral("Erro"),
                QStringLiteral("Ocorreu o seguinte erro ao tentar abrir o banco de dados: ") + erro);
    }
}

void definirrelator(Relator r)
{
    relator = std::move(r);
}

void definiresperabloqueio(int ms)
{
    esperabloqueio = ms;
}

} // namespace modgeral
