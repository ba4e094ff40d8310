#include "store/copiaseguranca.h"

#include "platform/pastas.h"
#include "platform/relogio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString nomeconexao = QStringLiteral("quopla-copiaseguranca");

QString descricao(const QSqlError& erro)
{
    const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    return texto.isEmpty() ? QStringLiteral("unknown database error") : texto;
}

// fsync of a file or folder by path, so that a copy and its new name survive a power cut.
bool sincronizar(const QString& caminho)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Takes a snapshot of origem into destino through a read-only connection: never creates or changes origem.
QString copiar(const QString& origem, const QString& destino)
{
    QString erro;
    {
        QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeconexao);
        banco.setDatabaseName(origem);
        banco.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!banco.open()) {
            erro = descricao(banco.lastError());
        } else {
            QSqlQuery q(banco);
            q.setForwardOnly(true);
            // A damaged file is not copied: seven days of copies of a damaged file would push out the good ones.
            if (!q.exec(QStringLiteral("PRAGMA quick_check")))
                erro = descricao(q.lastError());
            else if (!q.next() || q.value(0).toString() != QLatin1String("ok"))
                erro = QStringLiteral("the database file is damaged: ") + q.value(0).toString();
            q.finish();
            if (erro.isEmpty()) {
                QSqlQuery copia(banco);
                copia.prepare(QStringLiteral("VACUUM INTO ?"));
                copia.addBindValue(destino);
                if (!copia.exec())
                    erro = descricao(copia.lastError());
            }
        }
        banco.close();
    }
    QSqlDatabase::removeDatabase(nomeconexao);
    return erro;
}

// Keeps the newest copies by the date in their names.
void podar(const QString& pastacopias)
{
    static const QRegularExpression nomecopia(QStringLiteral("^dados-\\d{4}-\\d{2}-\\d{2}\\.mdb$"));
    QDir dir(pastacopias);
    QStringList copias;
    for (const QString& nome : dir.entryList({QStringLiteral("dados-*.mdb")}, QDir::Files, QDir::Name))
        if (nomecopia.match(nome).hasMatch())
            copias.append(nome);
    for (qsizetype i = 0; i + copiaseguranca::mantidas < copias.size(); ++i)
        dir.remove(copias[i]);
}

} // namespace

namespace copiaseguranca {

QString pasta()
{
    return QFileInfo(pastas::arquivobanco()).absolutePath() + QStringLiteral("/backups");
}

QString dehoje()
{
    return pasta() + QStringLiteral("/dados-") + relogio::hoje().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".mdb");
}

QString diaria()
{
    const QString arquivo = pastas::arquivobanco();
    if (!QFileInfo(arquivo).isFile())
        return QString(); // no reminders yet, or something the store reports when it opens

    const QString pastacopias = pasta();
    const QString destino = dehoje();
    if (QFileInfo::exists(destino))
        return QString();
    if (!QDir().mkpath(pastacopias))
        return QStringLiteral("cannot create the folder ") + pastacopias;

    // A copy interrupted earlier (crash, power cut) left only its temporary name, never a final one.
    const QString parcial = destino + QStringLiteral(".parcial");
    if (QFileInfo::exists(parcial) && !QFile::remove(parcial))
        return QStringLiteral("cannot remove ") + parcial;

    const QString erro = copiar(arquivo, parcial);
    if (!erro.isEmpty()) {
        QFile::remove(parcial);
        return erro;
    }
    if (!sincronizar(parcial) || !QFile::rename(parcial, destino)) {
        QFile::remove(parcial);
        return QStringLiteral("cannot write ") + destino;
    }
    sincronizar(pastacopias);
    podar(pastacopias);
    return QString();
}

} // namespace copiaseguranca
