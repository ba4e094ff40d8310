// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/copiaseguranca.h"

#include "platform/pastas.h"
#include "platform/relogio.h"
#include "store/datas.h"
#include "store/errobanco.h"
#include "store/modgeral.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString nomeconexao = QStringLiteral("quopla-copiaseguranca");
const QString naofeita = QStringLiteral("Today's backup of the reminders was not made: ");

const QRegularExpression& nomecopia()
{
    static const QRegularExpression r(QStringLiteral("^dados-(\\d{4}-\\d{2}-\\d{2})\\.mdb$"));
    return r;
}

// The copy under its temporary name, and what the engine keeps beside it while writing it.
const QRegularExpression& nomeparcial()
{
    static const QRegularExpression r(
        QStringLiteral("^dados-\\d{4}-\\d{2}-\\d{2}\\.mdb\\.parcial(-journal|-wal|-shm)?$"));
    return r;
}

const QRegularExpression& nomenota()
{
    static const QRegularExpression r(QStringLiteral("^recriado-(\\d{4}-\\d{2}-\\d{2})\\.txt$"));
    return r;
}

// The names in a folder that match, in date order (the names sort by their date).
QStringList nomes(const QString& pasta, const QRegularExpression& padrao)
{
    QStringList saida;
    for (const QString& nome : QDir(pasta).entryList(QDir::Files, QDir::Name))
        if (padrao.match(nome).hasMatch())
            saida.append(nome);
    return saida;
}

QString data(const QString& nome, const QRegularExpression& padrao)
{
    return padrao.match(nome).captured(1);
}

using errobanco::descricao;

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

// Runs f on a read-only connection to arquivo (which is never created or changed); the open's error otherwise.
template <typename F> QString lendo(const QString& arquivo, F&& f)
{
    QString erro;
    {
        QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeconexao);
        banco.setDatabaseName(arquivo);
        banco.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(modgeral::esperabloqueio()));
        if (!banco.open())
            erro = descricao(banco.lastError());
        else
            erro = f(banco);
        banco.close();
    }
    QSqlDatabase::removeDatabase(nomeconexao);
    return erro;
}

// Takes a snapshot of origem into destino.
QString copiar(const QString& origem, const QString& destino)
{
    return lendo(origem, [&destino](QSqlDatabase& banco) {
        QSqlQuery q(banco);
        q.setForwardOnly(true);
        // A damaged file is not copied: seven days of copies of a damaged file would push out the good ones.
        if (!q.exec(QStringLiteral("PRAGMA quick_check")))
            return descricao(q.lastError());
        if (!q.next() || q.value(0).toString() != QLatin1String("ok"))
            return QStringLiteral("the database file is damaged: ") + q.value(0).toString();
        q.finish();
        QSqlQuery copia(banco);
        copia.prepare(QStringLiteral("VACUUM INTO ?"));
        copia.addBindValue(destino);
        return copia.exec() ? QString() : descricao(copia.lastError());
    });
}

// Whether a copy holds at least one reminder. One that cannot be read counts as holding some: what it holds is
// not known, so it is never removed to make room.
bool temlembretes(const QString& copia)
{
    bool tem = true;
    lendo(copia, [&tem](QSqlDatabase& banco) {
        QSqlQuery q(banco);
        if (q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM lembrete)")) && q.next())
            tem = q.value(0).toBool();
        else if (q.lastError().databaseText().startsWith(QLatin1String("no such table")))
            tem = false;
        return QString();
    });
    return tem;
}

// Removes the copies that are no longer needed, newest first: every copy is kept that is the one just made, among
// the newest few, among the newest few that hold reminders, or a copy holding reminders of a file that a new one
// replaced.
void podar(const QString& pastacopias, const QString& feita)
{
    const QStringList copias = nomes(pastacopias, nomecopia());
    if (copias.size() <= copiaseguranca::mantidas)
        return;
    const QStringList notas = nomes(pastacopias, nomenota());
    const QString recriacao = notas.isEmpty() ? QString() : data(notas.last(), nomenota());
    QDir dir(pastacopias);
    int comlembretes = 0;
    for (qsizetype i = copias.size() - 1; i >= 0; --i) {
        const QString& nome = copias[i];
        const bool recente = i >= copias.size() - copiaseguranca::mantidas || nome == feita;
        const bool anterior = !recriacao.isEmpty() && data(nome, nomecopia()) <= recriacao;
        if (recente && comlembretes >= copiaseguranca::mantidas)
            continue; // kept, and what it holds changes nothing
        const bool tem = temlembretes(dir.filePath(nome));
        if (tem && comlembretes < copiaseguranca::mantidas) {
            ++comlembretes;
            continue;
        }
        if (recente || (tem && anterior))
            continue;
        dir.remove(nome);
    }
}

// The folder of the copies, held by one start at a time: two starts at once would otherwise both copy under the
// same temporary name, and each would take the other's copy under way for one an interrupted start left. The lock
// is on the folder itself, so it needs no file of its own, and it goes with the process however that ends.
class travapasta {
public:
    explicit travapasta(const QString& pasta)
        : m_fd(::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~travapasta()
    {
        if (m_fd >= 0)
            ::close(m_fd); // and the lock with it
    }
    travapasta(const travapasta&) = delete;
    travapasta& operator=(const travapasta&) = delete;

    // False only while another start has held it for longer than ms. A folder or file system that takes no lock
    // is used without one, as before there were two starts to keep apart.
    bool obter(int ms)
    {
        if (m_fd < 0)
            return true;
        const QDeadlineTimer prazo(ms);
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                return true;
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                return true;
            if (prazo.hasExpired())
                return false;
            QThread::msleep(10);
        }
    }

private:
    int m_fd;
};

} // namespace

namespace copiaseguranca {

QString pasta()
{
    // The copies are named by their day alone, so another reminder file kept in the same folder as the usual one
    // (quopla --file) keeps its own in a folder of its own, or the first file's copy of the day would stand for
    // the second's.
    const QFileInfo arquivo(pastas::arquivobanco());
    const QString copias = arquivo.absolutePath() + QStringLiteral("/backups");
    return arquivo.fileName() == QLatin1String("dados.mdb") ? copias : copias + QLatin1Char('/') + arquivo.fileName();
}

QString dehoje()
{
    return pasta() + QStringLiteral("/dados-") + relogio::hoje().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".mdb");
}

QString diaria()
{
    const QString pastacopias = pasta();
    const QString arquivo = pastas::arquivobanco();
    const bool temarquivo = QFileInfo(arquivo).isFile();
    if (!temarquivo && !QFileInfo(pastacopias).isDir())
        return QString(); // no reminders yet, nothing left to clear
    if (temarquivo && !QDir().mkpath(pastacopias))
        return naofeita + QStringLiteral("cannot create the folder ") + QDir::toNativeSeparators(pastacopias);

    // Another start of the same day, already copying, leaves the copy made once it lets the folder go.
    travapasta trava(pastacopias);
    if (!trava.obter(modgeral::esperabloqueio()))
        return temarquivo ? naofeita + QStringLiteral("another start of Quopla has been making it for more than %1 s")
                                           .arg((modgeral::esperabloqueio() + 999) / 1000)
                          : QString();

    // Copies interrupted earlier (crash, power cut, a start killed) left only their temporary names, never a final
    // one. None of them is of use, whatever its day.
    for (const QString& nome : nomes(pastacopias, nomeparcial()))
        QFile::remove(pastacopias + QLatin1Char('/') + nome);

    if (!temarquivo)
        return QString(); // no reminders yet, or something the store reports when it opens

    // A clock set back makes each start copy under an earlier day's name; the copies of the later days are kept,
    // and the user should set the clock right.
    const QString destino = dehoje();
    const QString feita = QFileInfo(destino).fileName();
    const QStringList copias = nomes(pastacopias, nomecopia());
    QString aviso;
    if (!copias.isEmpty() && copias.last() > feita) {
        const QDate maisnova = QDate::fromString(data(copias.last(), nomecopia()), QStringLiteral("yyyy-MM-dd"));
        aviso = QStringLiteral("The computer's date, ") + datas::textoexibicao(relogio::hoje()) +
                QStringLiteral(", is earlier than that of the newest backup, ") + datas::textoexibicao(maisnova) +
                QStringLiteral(": check the clock.");
    }

    if (QFileInfo::exists(destino))
        return aviso;

    const QString parcial = destino + QStringLiteral(".parcial");
    if (QFileInfo::exists(parcial) && !QFile::remove(parcial))
        return naofeita + QStringLiteral("cannot remove ") + QDir::toNativeSeparators(parcial);
    const QString erro = copiar(arquivo, parcial);
    if (!erro.isEmpty()) {
        QFile::remove(parcial);
        return naofeita + erro;
    }
    if (!sincronizar(parcial) || !QFile::rename(parcial, destino)) {
        QFile::remove(parcial);
        return naofeita + QStringLiteral("cannot write ") + QDir::toNativeSeparators(destino);
    }
    sincronizar(pastacopias);
    podar(pastacopias, feita);
    return aviso;
}

bool existemcopias()
{
    return !nomes(pasta(), nomecopia()).isEmpty();
}

void registrarrecriacao()
{
    const QString pastacopias = pasta();
    const QString dia = relogio::hoje().toString(QStringLiteral("yyyy-MM-dd"));
    QFile nota(pastacopias + QStringLiteral("/recriado-") + dia + QStringLiteral(".txt"));
    if (!nota.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    nota.write(QStringLiteral("On %1 Quopla found its reminder file missing or empty and created a new, empty one.\n"
                              "The copies in this folder dated up to that day are of the earlier file: Quopla never "
                              "removes those that hold reminders while this note is here.\n"
                              "Delete this note to let them be rotated out like the others.\n")
                   .arg(dia)
                   .toUtf8());
    nota.close();
    sincronizar(nota.fileName());
    sincronizar(pastacopias);
}

} // namespace copiaseguranca
