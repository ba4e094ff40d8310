// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambientenucleo.h"
#include "store/lembretes.h"
#include "store/modgeral.h"

#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <chrono>
#include <csignal>
#include <sqlite3.h>
#include <thread>

namespace {

// What a writer said: the saves it confirmed and the one it had started when it died.
struct relato {
    QMap<qint64, QString> confirmados; // key -> "data\ttitulo\tdescricao"
    QString pendente;                  // the save under way, as "A|U key text"; empty when none
    QStringList falhas;
};

void interpretar(const QByteArray& saida, relato& r)
{
    const QList<QByteArray> linhas = saida.split('\n');
    // The last piece has no line end: a line cut by the kill, or nothing.
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i) {
        const QString linha = QString::fromUtf8(linhas[i]);
        if (linha.startsWith(QLatin1String("P "))) {
            r.pendente = linha.mid(2);
        } else if (linha.startsWith(QLatin1String("C "))) {
            const qint64 chave = linha.mid(2).toLongLong();
            const QString texto = r.pendente.section(QLatin1Char(' '), 2);
            r.confirmados[chave] = texto;
            r.pendente.clear();
        } else {
            r.falhas.append(linha);
        }
    }
}

// Every reminder in the file by key, after checking the whole file; an error text when it does not check out.
QString ler(const QString& arquivo, QMap<qint64, QString>& linhas)
{
    QString erro;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("verificacao"));
        db.setDatabaseName(arquivo);
        if (!db.open()) {
            erro = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next())
                erro = q.lastError().text();
            else if (q.value(0).toString() != QLatin1String("ok"))
                erro = q.value(0).toString();
            // Killed before its first save the writer may not have created the table yet: no reminders.
            else if (!q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'lembrete'")) || !q.next())
                q.clear();
            else if (!q.exec(QStringLiteral("SELECT id, data, titulo, descricao FROM lembrete")))
                erro = q.lastError().text();
            while (erro.isEmpty() && q.next())
                linhas[q.value(0).toLongLong()] =
                    q.value(1).toString() + '\t' + q.value(2).toString() + '\t' + q.value(3).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("verificacao"));
    return erro;
}

// Watches the engine open a folder to sync it (its "openDirectory" system call): for each time, whether the
// journal was still there. Puts the engine's own call back when it goes away.
class sincronizacoespasta {
public:
    explicit sincronizacoespasta(const QString& journal)
    {
        s_journal = journal;
        s_vistas.clear();
        m_vfs = sqlite3_vfs_find(nullptr);
        s_original = m_vfs->xGetSystemCall(m_vfs, "openDirectory");
        m_ok = s_original && m_vfs->xSetSystemCall(m_vfs, "openDirectory",
                                                   reinterpret_cast<sqlite3_syscall_ptr>(&abrirpasta)) == SQLITE_OK;
    }
    ~sincronizacoespasta() { m_vfs->xSetSystemCall(m_vfs, "openDirectory", s_original); }
    bool ok() const { return m_ok; }
    const QList<bool>& comjournal() const { return s_vistas; }

private:
    static int abrirpasta(const char* caminho, int* fd)
    {
        s_vistas.append(QFileInfo::exists(s_journal));
        return reinterpret_cast<int (*)(const char*, int*)>(s_original)(caminho, fd);
    }

    static inline sqlite3_syscall_ptr s_original = nullptr;
    static inline QString s_journal;
    static inline QList<bool> s_vistas;
    sqlite3_vfs* m_vfs = nullptr;
    bool m_ok = false;
};

enum class Salva { Adicao, Alteracao, Remocao };

QStringList argumentos(const QString& pasta, const QString& marca, quint32 semente, int total)
{
    return {pasta, marca, QString::number(semente), QString::number(total)};
}

} // namespace

Q_DECLARE_METATYPE(Salva)

class tst_queda : public QObject {
    Q_OBJECT

private slots:
    void init() { m_amb = std::make_unique<ambientenucleo>(); }
    void cleanup() { m_amb.reset(); }

    void mortessubitasnaoperdemnada()
    {
        const quint32 semente = qEnvironmentVariableIsSet("QUOPLA_SEMENTE") ? qgetenv("QUOPLA_SEMENTE").toUInt()
                                                                            : QRandomGenerator::global()->generate();
        qInfo("seed %u (set QUOPLA_SEMENTE to repeat)", semente);
        QRandomGenerator sorte(semente);

        QMap<qint64, QString> esperado;
        int nomeiodeumasalva = 0;
        int salvaemcursogravada = 0;
        for (int vez = 0; vez < 200; ++vez) {
            QProcess filho;
            filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            filho.start(apoioteste::caminho("GRAVADORFILHO"),
                        argumentos(m_amb->pasta(), QStringLiteral("w%1").arg(vez), sorte.generate(), 0));
            QVERIFY(filho.waitForStarted());

            // Kill after a random number of confirmed saves, at a random moment inside the next one (or, with
            // no save confirmed, anywhere in the start-up: opening, checking, creating the table).
            const int alvo = sorte.bounded(3);
            QByteArray saida;
            int confirmados = 0;
            while (confirmados < alvo) {
                if (!filho.canReadLine())
                    QVERIFY2(filho.waitForReadyRead(20000), "the writer stopped saving");
                while (filho.canReadLine()) {
                    const QByteArray linha = filho.readLine();
                    saida += linha;
                    confirmados += linha.startsWith("C ");
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(sorte.bounded(4000)));
            ::kill(pid_t(filho.processId()), SIGKILL);
            QVERIFY(filho.waitForFinished(20000));
            saida += filho.readAllStandardOutput();

            relato r;
            interpretar(saida, r);
            QVERIFY2(r.falhas.isEmpty(), qPrintable(r.falhas.join('\n')));
            for (auto i = r.confirmados.cbegin(); i != r.confirmados.cend(); ++i)
                esperado[i.key()] = i.value();

            QMap<qint64, QString> arquivo;
            const QString erro = ler(m_amb->banco(), arquivo);
            QVERIFY2(erro.isEmpty(), qPrintable(QStringLiteral("after kill %1: %2").arg(vez).arg(erro)));

            // The save under way may or may not have landed, but whole or not at all.
            if (!r.pendente.isEmpty()) {
                ++nomeiodeumasalva;
                const qsizetype antes = esperado.size();
                const QString anterior = esperado.value(r.pendente.section(QLatin1Char(' '), 1, 1).toLongLong());
                const QString tipo = r.pendente.section(QLatin1Char(' '), 0, 0);
                const qint64 chave = r.pendente.section(QLatin1Char(' '), 1, 1).toLongLong();
                const QString texto = r.pendente.section(QLatin1Char(' '), 2);
                if (tipo == QLatin1String("U") && arquivo.value(chave) == texto)
                    esperado[chave] = texto;
                if (tipo == QLatin1String("A"))
                    for (auto i = arquivo.cbegin(); i != arquivo.cend(); ++i)
                        if (!esperado.contains(i.key()) && i.value() == texto) {
                            esperado[i.key()] = texto;
                            break;
                        }
                salvaemcursogravada += esperado.size() != antes || (tipo == QLatin1String("U") && anterior != texto &&
                                                                    esperado.value(chave) == texto);
            }
            QCOMPARE(arquivo.keys(), esperado.keys());
            for (auto i = esperado.cbegin(); i != esperado.cend(); ++i)
                QVERIFY2(arquivo.value(i.key()) == i.value(),
                         qPrintable(QStringLiteral("after kill %1, reminder %2 changed").arg(vez).arg(i.key())));
        }
        QVERIFY(!esperado.isEmpty());
        qInfo("%d kills landed during a save, %d of those saves were found complete, %lld reminders in the end",
              nomeiodeumasalva, salvaemcursogravada, qint64(esperado.size()));
    }

    void doisprogramassalvamjuntos()
    {
        // The first open creates the table; both then save at once and wait for each other's locks.
        QProcess um;
        QProcess dois;
        for (QProcess* p : {&um, &dois})
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        um.start(apoioteste::caminho("GRAVADORFILHO"), argumentos(m_amb->pasta(), QStringLiteral("um"), 1, 60));
        dois.start(apoioteste::caminho("GRAVADORFILHO"), argumentos(m_amb->pasta(), QStringLiteral("dois"), 2, 60));
        QVERIFY(um.waitForFinished(60000));
        QVERIFY(dois.waitForFinished(60000));
        QCOMPARE(um.exitStatus(), QProcess::NormalExit);
        QCOMPARE(dois.exitStatus(), QProcess::NormalExit);

        relato r1;
        relato r2;
        interpretar(um.readAllStandardOutput(), r1);
        interpretar(dois.readAllStandardOutput(), r2);
        QVERIFY2(r1.falhas.isEmpty() && r2.falhas.isEmpty(), qPrintable((r1.falhas + r2.falhas).join('\n')));
        QCOMPARE(um.exitCode(), 0);
        QCOMPARE(dois.exitCode(), 0);
        QVERIFY(r1.pendente.isEmpty() && r2.pendente.isEmpty());

        QMap<qint64, QString> esperado = r1.confirmados;
        for (auto i = r2.confirmados.cbegin(); i != r2.confirmados.cend(); ++i) {
            QVERIFY2(!esperado.contains(i.key()), "two programs were given the same key");
            esperado[i.key()] = i.value();
        }
        QMap<qint64, QString> arquivo;
        QCOMPARE(ler(m_amb->banco(), arquivo), QString());
        QCOMPARE(arquivo, esperado);
    }

    // A power cut right after a confirmed save must not bring the save's journal back: the engine deletes the
    // journal to commit, and that deletion is only safe once the folder holding it has been synced.
    void salvaconfirmadasincronizaapasta_data()
    {
        QTest::addColumn<Salva>("salva");
        QTest::newRow("add") << Salva::Adicao;
        QTest::newRow("update") << Salva::Alteracao;
        QTest::newRow("remove") << Salva::Remocao;
    }

    void salvaconfirmadasincronizaapasta()
    {
        QFETCH(Salva, salva);
        modgeral::conectarbanco();
        const qint64 chave = lembretes::adicionar({QStringLiteral("2026/03/20"), QStringLiteral("a"), QString()});
        const QString journal = m_amb->banco() + QStringLiteral("-journal");
        {
            sincronizacoespasta vigia(journal);
            QVERIFY(vigia.ok());
            if (salva == Salva::Adicao)
                lembretes::adicionar({QStringLiteral("2026/03/21"), QStringLiteral("b"), QString()});
            else if (salva == Salva::Alteracao)
                lembretes::atualizar(chave, {QStringLiteral("2026/03/22"), QStringLiteral("c"), QString()});
            else
                lembretes::remover(chave);
            QVERIFY(!QFileInfo::exists(journal));
            QVERIFY2(vigia.comjournal().contains(false), "the folder was not synced after the journal was deleted");
        }
        modgeral::liberar();
    }

private:
    std::unique_ptr<ambientenucleo> m_amb;
};

QUOPLA_TEST_MAIN_NUCLEO(tst_queda)
#include "tst_queda.moc"
