#include "store/modgeral.h"

#include "platform/pastas.h"
#include "store/esquema.h"

#include <QSqlError>
#include <QSqlQuery>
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

// A junk file opens fine and fails only at the first schema read, so read the schema before trusting it.
bool prepararesquema(QSqlDatabase& banco, QString& erro)
{
    QSqlQuery q(banco);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','index')"))) {
        erro = descricao(q.lastError());
        return false;
    }
    bool tabela = false;
    bool indice = false;
    while (q.next()) {
        const QString nome = q.value(0).toString();
        tabela = tabela || nome.compare(QLatin1String(esquema::tabela), Qt::CaseInsensitive) == 0;
        indice = indice || nome.compare(QLatin1String(esquema::indicedata), Qt::CaseInsensitive) == 0;
    }
    if (q.lastError().isValid()) {
        erro = descricao(q.lastError());
        return false;
    }
    q.finish();
    if (!tabela && !executar(banco, QLatin1String(esquema::criartabela), erro))
        return false;
    if (!indice && !executar(banco, QLatin1String(esquema::criarindice), erro))
        return false;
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
    QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeconexao);
    banco.setDatabaseName(pastas::arquivobanco());
    banco.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(esperabloqueio));

    QString erro;
    bool aberto = banco.open();
    if (!aberto)
        erro = descricao(banco.lastError());
    else if (!prepararesquema(banco, erro))
        aberto = false;

    if (!aberto) {
        banco.close(); // later operations fail on the unopened connection, as they should
        relator(QStringLiteral("Erro"), QStringLiteral("Ocorreu o seguinte erro ao tentar abrir o banco de dados: ") + erro);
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
