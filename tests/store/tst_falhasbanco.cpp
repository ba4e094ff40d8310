// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "app/frmprincipal.h"
#include "app/inicializacao.h"
#include "platform/formularios.h"
#include "platform/pastas.h"
#include "store/copiaseguranca.h"
#include "store/falhabanco.h"
#include "store/lembretes.h"
#include "store/modgeral.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// How each message about opening starts. Operations on a store that is already in use throw
// descriptions without it, so the tests look for this text at openings alone.
const QString prefixo = QStringLiteral("Ocorreu o seguinte erro ao tentar abrir o banco de dados: ");

// What stands at the database path when the program tries to open it.
enum class Arquivo { Ausente, Vazio, Diretorio, Lixo, Texto, PaginaDanificada, SemLeitura, Bloqueado };
// What makes a save fail after the store has been opened without trouble.
enum class Falha { Bloqueio, LimiteArquivo, DiscoCheio, PastaSomenteLeitura };
// Where a run first meets the damage: the full check of the day's first open, a list load, a save.
enum class Sinal { Verificacao, Leitura, Gravacao };

// A second connection of its own, as another copy of the program would hold.
class outraconexao {
public:
    explicit outraconexao(const QString& arquivo)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(arquivo);
        db.open();
    }
    ~outraconexao()
    {
        {
            // The false argument fetches the connection without trying to open it. ROLLBACK drops
            // a transaction the test left pending; when there is none it fails, and the result is
            // ignored.
            QSqlDatabase db = QSqlDatabase::database(nome, false);
            if (db.isOpen())
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    }
    // Returns false when the statement fails and also when the constructor could not open the
    // file, so callers wrap it in QVERIFY.
    bool executar(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(nome, false));
        return q.exec(sql);
    }

private:
    // The name is fixed, so one object may live at a time: adding a second connection under the
    // same name would replace the first.
    const QString nome = QStringLiteral("outraconexao");
};

// A file system mounted by the test (root only); unmounted when it goes away.
class montagem {
public:
    // primeiro and segundo are the argument lists of two mount calls, and the mount point is
    // appended to each. The second is for a read-only bind, which Linux sets up by first binding
    // the folder and then remounting it.
    montagem(const QString& ponto, const QStringList& primeiro, const QStringList& segundo = {}) : m_ponto(ponto)
    {
        // The first result is kept apart from m_ok: when the second call fails, ok() is false but
        // the destructor still has a mount to undo. A mount program that cannot be started also
        // counts as failure, since execute then returns a negative number.
        m_montado = QProcess::execute(QStringLiteral("mount"), primeiro + QStringList{ponto}) == 0;
        m_ok = m_montado &&
               (segundo.isEmpty() || QProcess::execute(QStringLiteral("mount"), segundo + QStringList{ponto}) == 0);
    }
    ~montagem()
    {
        if (!m_montado)
            return;
        // A file still open there would keep the mount busy when a check failed half-way.
        modgeral::liberar();
        // If the mount is still busy, the lazy -l form detaches it from the tree at once and
        // finishes when the last user lets go.
        if (QProcess::execute(QStringLiteral("umount"), {m_ponto}) != 0)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_ponto});
    }
    bool ok() const { return m_ok; }

private:
    QString m_ponto;
    bool m_montado = false;
    bool m_ok = false;
};

QByteArray ler(const QString& arquivo)
{
    QFile f(arquivo);
    // A folder or an unreadable file gives the same empty array as an empty file, so comparing two
    // results shows a change only where the file can be read.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravar(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every reminder in the file as "data|titulo|descricao" by key, and whether the whole file checks out.
QStringList conteudo(const QString& arquivo, bool* integro = nullptr)
{
    return apoioteste::lembretesdoarquivo(arquivo, integro);
}

// Overwrites the reminder table's leftmost leaf page (its first reminders) with junk, as a failing disk would; the
// schema and the other pages stay as they were.
bool danificarfolha(const QString& arquivo)
{
    // Both stay 0 when a query fails, and the final condition then makes the function return
    // false, so a test cannot go on with an undamaged file.
    qint64 pagina = 0;
    qint64 tamanho = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("paginas"));
        db.setDatabaseName(arquivo);
        if (db.open()) {
            // dbstat is SQLite's virtual table of pages. Ordering the leaves by path gives the
            // leftmost one, which holds the lowest keys.
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'lembrete' AND pagetype = 'leaf' "
                                      "ORDER BY path LIMIT 1")) &&
                q.next())
                pagina = q.value(0).toLongLong();
            if (q.exec(QStringLiteral("PRAGMA page_size")) && q.next())
                tamanho = q.value(0).toLongLong();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("paginas"));
    QFile f(arquivo);
    // Pages are numbered from 1, so page 3 of 4096 bytes starts at byte 8192. Page 1 is excluded
    // because it holds the file header and the schema. ReadWrite opens the file without truncating
    // it, which leaves the other pages as they are.
    return pagina > 1 && tamanho > 0 && f.open(QIODevice::ReadWrite) && f.seek((pagina - 1) * tamanho) &&
           f.write(QByteArray(tamanho, char(0x55))) == tamanho;
}

QString tentar(const std::function<void()>& operacao)
{
    // An empty result means that nothing was thrown. Exceptions of other types are not caught
    // here, so they cannot pass for a database failure.
    try {
        operacao();
    } catch (const falhabanco& e) {
        return e.descricao();
    }
    return QString();
}

// Keeps every write of this process under a size limit while it lives; writes past it fail instead of killing.
class limitearquivo {
public:
    explicit limitearquivo(rlim_t bytes)
    {
        // The default action of SIGXFSZ ends the process. It is ignored before the limit is set,
        // so a write past the limit returns an error that SQLite can report.
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_antes);
        rlimit novo = m_antes;
        // Lowering just the soft limit lets the destructor raise it again without privileges; a
        // lowered hard limit could not be raised by an ordinary user.
        novo.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~limitearquivo()
    {
        // Undone in reverse order, so that no moment exists with the limit in force and the signal
        // deadly again.
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_sinal);
    }

private:
    rlimit m_antes{};
    void (*m_sinal)(int) = nullptr;
};

} // namespace

// Qt Test carries these enums in its data tables through QVariant, which needs them declared as
// metatypes. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(Arquivo)
Q_DECLARE_METATYPE(Falha)
Q_DECLARE_METATYPE(Sinal)

class tst_falhasbanco : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_amb = std::make_unique<ambienteteste>();
        // Opening errors come out through this reporter. Sending them to mensagem::mostrar turns
        // them into message boxes, which the tests count in m_amb->caixas.
        modgeral::definirrelator([](const QString& titulo, const QString& texto) {
            mensagem::mostrar(nullptr, mensagem::Icone::Critico, titulo, texto);
        });
        // A folder of its own, apart from the environment's database, so every test starts with no
        // file at m_arquivo. Tests that need reminders fill m_amb->banco() first and then rename
        // it into place.
        m_pasta = m_amb->pasta() + QStringLiteral("/programa");
        QVERIFY(QDir().mkpath(m_pasta));
        pastas::definirprograma(m_pasta);
        m_arquivo = m_pasta + QStringLiteral("/dados.mdb");
        QCOMPARE(pastas::arquivobanco(), m_arquivo);
    }
    void cleanup() { m_amb.reset(); }

    void abrirarquivo_data()
    {
        QTest::addColumn<Arquivo>("arquivo");
        QTest::addColumn<QString>("erro");    // empty: opens without a message
        QTest::addColumn<bool>("danificado"); // reported once a run, and never opened again in it
        QTest::newRow("missing: created") << Arquivo::Ausente << QString() << false;
        // SQLite takes a file of zero bytes for a new, empty database, so this case ends like the
        // missing file.
        QTest::newRow("empty file: an empty store") << Arquivo::Vazio << QString() << false;
        QTest::newRow("a folder in its place")
            << Arquivo::Diretorio << QStringLiteral("unable to open database file") << false;
        QTest::newRow("junk bytes") << Arquivo::Lixo << QStringLiteral("file is not a database") << true;
        QTest::newRow("short text file") << Arquivo::Texto << QStringLiteral("file is not a database") << true;
        QTest::newRow("damaged page") << Arquivo::PaginaDanificada << QStringLiteral("malformed") << true;
        QTest::newRow("unreadable") << Arquivo::SemLeitura << QStringLiteral("unable to open database file") << false;
        QTest::newRow("locked by another program")
            << Arquivo::Bloqueado << QStringLiteral("database is locked") << false;
    }

    void abrirarquivo()
    {
        QFETCH(Arquivo, arquivo);
        QFETCH(QString, erro);
        QFETCH(bool, danificado);

        std::unique_ptr<outraconexao> outra;
        switch (arquivo) {
        case Arquivo::Ausente:
            break;
        case Arquivo::Vazio:
            gravar(m_arquivo, QByteArray());
            break;
        case Arquivo::Diretorio:
            QVERIFY(QDir().mkpath(m_arquivo));
            break;
        case Arquivo::Lixo: {
            // A fixed pattern that starts 7, 138, 18, so the bytes are the same in each run and do
            // not begin with SQLite's file header.
            QByteArray lixo(16384, '\0');
            for (int i = 0; i < lixo.size(); ++i)
                lixo[i] = char((i * 131 + 7) % 251);
            gravar(m_arquivo, lixo);
            break;
        }
        case Arquivo::Texto:
            gravar(m_arquivo, "dentist 20/03/2026\n");
            break;
        case Arquivo::PaginaDanificada: {
            // 300 descriptions of 200 characters make at least 60000 bytes, well over the eight
            // pages of 4096 checked below. Overwriting from byte 20480 hits page 6 and leaves page
            // 1 whole, so SQLite still recognises a database and finds it malformed.
            for (int i = 0; i < 300; ++i)
                m_amb->inserir(QStringLiteral("2026/03/20"), QStringLiteral("r%1").arg(i), QString(200, 'd'));
            QFile::rename(m_amb->banco(), m_arquivo);
            QFile f(m_arquivo);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.size() > 8 * 4096);
            f.seek(5 * 4096);
            f.write(QByteArray(4096, char(0x55)));
            break;
        }
        case Arquivo::SemLeitura:
            if (geteuid() == 0)
                QSKIP("running as root: file permissions do not stop reading");
            m_amb->inserir(QStringLiteral("2026/03/20"), QStringLiteral("x"));
            QFile::rename(m_amb->banco(), m_arquivo);
            // An empty set of permissions takes reading away from the owner as well; root would
            // not be stopped by it, hence the skip above.
            QFile::setPermissions(m_arquivo, QFileDevice::Permissions());
            break;
        case Arquivo::Bloqueado:
            m_amb->inserir(QStringLiteral("2026/03/20"), QStringLiteral("x"));
            QFile::rename(m_amb->banco(), m_arquivo);
            outra = std::make_unique<outraconexao>(m_arquivo);
            // An exclusive transaction keeps other connections from reading too, so the program
            // fails while opening and not just at its first save.
            QVERIFY(outra->executar(QStringLiteral("BEGIN EXCLUSIVE")));
            break;
        }
        const bool existia = QFileInfo::exists(m_arquivo);
        // Taken after the damage is prepared and before the program touches the file; the
        // comparison at the end shows that a failed open wrote nothing.
        const QByteArray antes = ler(m_arquivo);

        modgeral::conectarbanco();

        if (erro.isEmpty()) {
            QCOMPARE(m_amb->caixas.size(), 0);
            QVERIFY(modgeral::conexao().isOpen());
            // Opening without a message is not enough: the store has to accept a reminder, return
            // a positive key and hold that reminder alone.
            QVERIFY(lembretes::adicionar({QStringLiteral("2026/03/21"), QStringLiteral("new"), QString()}) > 0);
            QCOMPARE(conteudo(m_arquivo), QStringList{QStringLiteral("2026/03/21|new|")});
            return;
        }

        QCOMPARE(m_amb->caixas.size(), 1);
        QCOMPARE(m_amb->caixas[0].icone, mensagem::Icone::Critico);
        QCOMPARE(m_amb->caixas[0].titulo, QStringLiteral("Erro"));
        QVERIFY2(m_amb->caixas[0].texto.startsWith(prefixo) && m_amb->caixas[0].texto.contains(erro),
                 qPrintable(m_amb->caixas[0].texto));
        // Later operations fail on the unopened connection and touch nothing; for a damaged file they say so, and
        // where its backups are.
        const QString aoadicionar = tentar([] {
            lembretes::adicionar({QStringLiteral("2026/03/21"), QStringLiteral("new"), {}});
        });
        QVERIFY(!aoadicionar.isEmpty());
        // Compares two booleans, so it works both ways: a damaged file must be called damaged and
        // name the backups folder, and a locked or unreadable one must not be.
        QCOMPARE(aoadicionar.contains(QStringLiteral(" is damaged (")) &&
                     aoadicionar.contains(m_pasta + QStringLiteral("/backups")),
                 danificado);
        QVERIFY(!tentar([] { lembretes::abrirtodos(); }).isEmpty());
        // Reported again at the next list load, unless it is damaged: that was said once and stays true.
        modgeral::conectarbanco();
        // A second box appears for the causes that may pass. For damage the count stays at 1.
        QCOMPARE(m_amb->caixas.size(), danificado ? 1 : 2);
        QVERIFY(!modgeral::conexao().isOpen());
        // Ends the other program's transaction and closes its connection before the file is
        // compared.
        outra.reset();

        QCOMPARE(QFileInfo::exists(m_arquivo), existia);
        QCOMPARE(ler(m_arquivo), antes);
        // A leftover journal would make SQLite roll it back into the file at the next open,
        // changing what this run was meant to leave alone.
        QVERIFY(!QFileInfo::exists(m_arquivo + QStringLiteral("-journal")));
        if (arquivo == Arquivo::Diretorio)
            QVERIFY(QDir(m_arquivo).isEmpty());
    }

    void salvar_data()
    {
        QTest::addColumn<Falha>("falha");
        QTest::addColumn<QString>("erro");
        QTest::newRow("another program is saving") << Falha::Bloqueio << QStringLiteral("database is locked");
        QTest::newRow("file size limit reached") << Falha::LimiteArquivo << QStringLiteral("disk I/O error");
        QTest::newRow("disk full") << Falha::DiscoCheio << QStringLiteral("database or disk is full");
        QTest::newRow("read-only folder")
            << Falha::PastaSomenteLeitura << QStringLiteral("attempt to write a readonly database");
    }

    void salvar()
    {
        QFETCH(Falha, falha);
        QFETCH(QString, erro);

        std::unique_ptr<montagem> disco;
        if (falha == Falha::DiscoCheio) {
            // Mounted over the program folder before the first connection, so that the database is
            // created on the small disk. 256 KB hold the two short reminders but not the large
            // description used below.
            disco = std::make_unique<montagem>(m_pasta, QStringList{"-t", "tmpfs", "-o", "size=256k", "tmpfs"});
            if (!disco->ok())
                QSKIP("cannot mount a small tmpfs here");
        }
        modgeral::conectarbanco();
        QCOMPARE(m_amb->caixas.size(), 0);
        // The key is kept so that a failing update of an existing row is tested along with a
        // failing insert.
        const qint64 primeiro = lembretes::adicionar({QStringLiteral("2026/03/20"), QStringLiteral("first"), {}});
        lembretes::adicionar({QStringLiteral("2026/03/22"), QStringLiteral("second"), QStringLiteral("x")});
        const QStringList antes = conteudo(m_arquivo);
        QCOMPARE(antes.size(), 2);

        std::unique_ptr<outraconexao> outra;
        std::unique_ptr<limitearquivo> limite;
        if (falha == Falha::Bloqueio) {
            outra = std::make_unique<outraconexao>(m_arquivo);
            // An immediate transaction holds the write lock and still lets others read. The
            // uncommitted DELETE is rolled back when outra goes away, so both reminders must be
            // there afterwards.
            QVERIFY(outra->executar(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY(outra->executar(QStringLiteral("DELETE FROM lembrete")));
        } else if (falha == Falha::PastaSomenteLeitura) {
            // The connection is closed before the folder becomes read-only and opened again
            // afterwards, so it really works on the read-only mount. That opening must give no
            // message, as reading is still possible.
            modgeral::liberar();
            disco = std::make_unique<montagem>(m_pasta, QStringList{"--bind", m_pasta},
                                               QStringList{"-o", "remount,bind,ro"});
            if (!disco->ok())
                QSKIP("cannot make a read-only bind mount here");
            QCOMPARE(pastas::arquivobanco(), m_arquivo);
            modgeral::conectarbanco();
            QCOMPARE(m_amb->caixas.size(), 0);
        }

        // 1048576 characters exceed both the small disk and the size limit, so neither failure
        // depends on free space inside the existing pages.
        const QString grande(1 << 20, QLatin1Char('g'));
        // The limit follows the current size: a file of 8192 bytes may grow to 24576. It is set as
        // late as possible because it applies to every file this process writes.
        if (falha == Falha::LimiteArquivo)
            limite = std::make_unique<limitearquivo>(rlim_t(QFileInfo(m_arquivo).size() + 16384));
        const QString aoadicionar = tentar([&] {
            lembretes::adicionar({QStringLiteral("2026/03/23"), QStringLiteral("third"), grande});
        });
        const QString aoatualizar = tentar([&] {
            lembretes::atualizar(primeiro, {QStringLiteral("2026/03/24"), QStringLiteral("1st"), grande});
        });
        // Both causes are removed before any check runs, so the file is read back without a lock,
        // and a failing check can write its output without the limit.
        limite.reset();
        outra.reset();

        QVERIFY2(aoadicionar.contains(erro), qPrintable(aoadicionar));
        QVERIFY2(aoatualizar.contains(erro), qPrintable(aoatualizar));
        bool integro = false;
        // Neither the insert nor the update may leave a trace, not even half-written pages, which
        // the integrity flag would reveal.
        QCOMPARE(conteudo(m_arquivo, &integro), antes);
        QVERIFY(integro);
        // The store goes on working once the cause is gone.
        if (falha == Falha::Bloqueio || falha == Falha::LimiteArquivo) {
            // Uses the connection that has just failed twice. A transaction left open by those
            // failures would show up here.
            lembretes::adicionar({QStringLiteral("2026/03/25"), QStringLiteral("fourth"), {}});
            QCOMPARE(conteudo(m_arquivo).size(), 3);
        }
        // The connection has to let go of the file before disco is destroyed and unmounts the
        // folder.
        modgeral::liberar();
    }

    // Damage seen at any moment of a run, by whatever statement meets it, stops every write for the rest of the run
    // with one message that says so; the file stays byte for byte as it was.
    void danoduranteaexecucao_data()
    {
        QTest::addColumn<Sinal>("sinal");
        QTest::newRow("seen by the day's first open") << Sinal::Verificacao;
        QTest::newRow("seen by a list load, after the day's backup") << Sinal::Leitura;
        QTest::newRow("seen by a save, after the day's backup") << Sinal::Gravacao;
    }

    void danoduranteaexecucao()
    {
        QFETCH(Sinal, sinal);
        // A first start: reminders on a few pages of the table and, unless the check of the open is to see the damage,
        // the day's backup.
        const qint64 primeiro = m_amb->inserir(QStringLiteral("2026/03/20"), QStringLiteral("r0"), QString(500, 'd'));
        qint64 ultimo = 0;
        // Thirty descriptions of 500 characters do not fit on one page of 4096 bytes, so primeiro
        // lies on the leaf that will be damaged and ultimo on a later one. A refusal to change
        // ultimo therefore comes from the remembered damage and not from meeting it again.
        for (int i = 1; i < 30; ++i)
            ultimo = m_amb->inserir(QStringLiteral("2026/03/20"), QStringLiteral("r%1").arg(i), QString(500, 'd'));
        QVERIFY(QFile::rename(m_amb->banco(), m_arquivo));
        // With the day's backup made, the next open skips the full check, and the damage stays
        // unseen until a statement reaches the page. The empty result means that the backup
        // succeeded, so it must run before the page is damaged.
        if (sinal != Sinal::Verificacao)
            QCOMPARE(copiaseguranca::diaria(), QString());
        QVERIFY(danificarfolha(m_arquivo));
        const QByteArray antes = ler(m_arquivo);

        modgeral::conectarbanco();
        QString primeiramensagem;
        if (sinal == Sinal::Verificacao) {
            QCOMPARE(m_amb->caixas.size(), 1);
            primeiramensagem = m_amb->caixas[0].texto;
            QVERIFY(primeiramensagem.startsWith(prefixo));
        } else if (sinal == Sinal::Leitura) {
            QCOMPARE(m_amb->caixas.size(), 0);
            // Walking to the end keeps the whole read inside one attempt, whether the damaged page
            // is met by abrirtodos or by a later MoveNext.
            primeiramensagem = tentar([] {
                lembretes::abrirtodos();
                while (!modgeral::registros->fim())
                    modgeral::registros->MoveNext();
            });
        } else {
            QCOMPARE(m_amb->caixas.size(), 0);
            // Updating the first reminder has to go through the damaged leaf, so the save itself
            // is what discovers it.
            primeiramensagem = tentar([&] {
                lembretes::atualizar(primeiro, {QStringLiteral("2026/03/21"), QStringLiteral("r0"), QString()});
            });
        }
        QVERIFY2(primeiramensagem.contains(QStringLiteral("the reminder file ") + m_arquivo +
                                           QStringLiteral(" is damaged (")),
                 qPrintable(primeiramensagem));
        QVERIFY2(primeiramensagem.contains(m_pasta + QStringLiteral("/backups")), qPrintable(primeiramensagem));

        // Every write afterwards is refused with that message, on this connection and on the next ones, which
        // say nothing more when they open.
        const QString recusa = primeiramensagem.mid(primeiramensagem.indexOf(QStringLiteral("the reminder file")));
        // The first round uses the connection that met the damage and the second a new one opened
        // by conectarbanco. The text must be identical in both; recusa leaves out the opening
        // prefix, which only the first message of an opening carries.
        for (int abertura = 0; abertura < 2; ++abertura) {
            QCOMPARE(tentar([] {
                         lembretes::adicionar({QStringLiteral("2026/03/22"), QStringLiteral("new"), QString()});
                     }),
                     recusa);
            QCOMPARE(tentar([&] {
                         lembretes::atualizar(ultimo, {QStringLiteral("2026/03/23"), QStringLiteral("x"), QString()});
                     }),
                     recusa);
            QCOMPARE(tentar([&] { lembretes::remover(ultimo); }), recusa);
            modgeral::conectarbanco();
        }
        // Unchanged since the damage was found: one box when the opening saw it, none when a
        // statement did, although the store has been reopened twice since.
        QCOMPARE(m_amb->caixas.size(), sinal == Sinal::Verificacao ? 1 : 0);
        modgeral::liberar();
        QCOMPARE(ler(m_arquivo), antes);
        QVERIFY(!QFileInfo::exists(m_arquivo + QStringLiteral("-journal")));
    }

    // The same through the windows: the list fails to load, and New then Add gives one message, no success.
    void salvarnumarquivodanificado()
    {
        // Points the program at the environment's own folder, so here the database stays at
        // m_amb->banco() and the backups go beside it.
        pastas::definirprograma(m_amb->pasta());
        for (int i = 0; i < 30; ++i)
            m_amb->inserir(QStringLiteral("2026/03/20"), QStringLiteral("r%1").arg(i), QString(500, 'd'));
        QCOMPARE(copiaseguranca::diaria(), QString()); // the day's first start
        // Damaged after the backup, so the window opens without the full check and the list load
        // is what meets the bad page.
        QVERIFY(danificarfolha(m_amb->banco()));
        const QByteArray antes = ler(m_amb->banco());

        frmprincipal* principal = abrirprograma();
        QVERIFY(QTest::qWaitForWindowExposed(principal));
        QCOMPARE(m_amb->caixas.size(), 1);
        QVERIFY2(m_amb->caixas[0].texto.contains(QStringLiteral(" is damaged (")), qPrintable(m_amb->caixas[0].texto));

        principal->findChild<QAction*>(QStringLiteral("mnunovo"))->trigger();
        QWidget* editor = formularios::achar(QStringLiteral("frmlembretesys"));
        QVERIFY(editor);
        editor->findChild<QLineEdit*>(QStringLiteral("txttitulo"))->setText(QStringLiteral("dentist"));
        QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("cmdacao")), Qt::LeftButton);

        QCOMPARE(m_amb->caixas.size(), 2);
        // Box 0 came from the list load; this one comes from pressing the button. A message of
        // success would have made a third.
        const mensagem::Caixa& recusa = m_amb->caixas[1];
        QCOMPARE(recusa.icone, mensagem::Icone::Critico);
        QVERIFY2(recusa.texto.startsWith(QStringLiteral("The following error occurred: the reminder file ") +
                                         m_amb->banco() + QStringLiteral(" is damaged (")),
                 qPrintable(recusa.texto));
        QVERIFY(recusa.texto.contains(m_amb->pasta() + QStringLiteral("/backups")));
        // The editor stays open after the refusal, so the text that was typed is not lost.
        QVERIFY(formularios::achar(QStringLiteral("frmlembretesys")));
        QVERIFY(m_amb->fecharjanelas());
        modgeral::liberar();
        QCOMPARE(ler(m_amb->banco()), antes);
    }

    // A database of another program is refused as it is; the table is created only in an empty one.
    void arquivodeoutroprograma_data()
    {
        QTest::addColumn<QStringList>("esquema");
        QTest::newRow("a table of its own")
            << QStringList{QStringLiteral("CREATE TABLE notas (id INTEGER PRIMARY KEY, texto TEXT)"),
                           QStringLiteral("INSERT INTO notas (texto) VALUES ('keep me')")};
        QTest::newRow("a view only") << QStringList{QStringLiteral("CREATE VIEW agora AS SELECT 1 AS um")};
        // The view offers exactly the three column names of a reminder table, so neither its name
        // nor its columns give it away; it has to be recognised as not being a table.
        QTest::newRow("its own table named after ours, as a view")
            << QStringList{QStringLiteral("CREATE TABLE t (data TEXT, titulo TEXT, descricao TEXT)"),
                           QStringLiteral("CREATE VIEW lembrete AS SELECT * FROM t")};
    }

    void arquivodeoutroprograma()
    {
        QFETCH(QStringList, esquema);
        {
            // The block closes this connection before the program opens the file, so a refusal
            // cannot be due to a lock.
            outraconexao outro(m_arquivo);
            for (const QString& sql : esquema)
                QVERIFY2(outro.executar(sql), qPrintable(sql));
        }
        const QByteArray antes = ler(m_arquivo);

        // Unlike damage, this refusal is reported at each attempt: one box after the first and two
        // after the second. The connection stays closed both times, so nothing can be added to the
        // foreign file.
        for (int vez = 1; vez <= 2; ++vez) {
            modgeral::conectarbanco();
            QCOMPARE(m_amb->caixas.size(), vez);
            QVERIFY2(m_amb->caixas.last().texto.startsWith(prefixo + QStringLiteral("the file ") + m_arquivo +
                                                           QStringLiteral(" holds another program's data")),
                     qPrintable(m_amb->caixas.last().texto));
            QVERIFY(!modgeral::conexao().isOpen());
            QVERIFY(!tentar([] {
                         lembretes::adicionar({QStringLiteral("2026/03/21"), QStringLiteral("new"), {}});
                     }).isEmpty());
        }
        modgeral::liberar();
        // The bytes are the same as before both attempts, so not even an empty reminder table was
        // created beside the other program's data.
        QCOMPARE(ler(m_arquivo), antes);
    }

    // A reminder table of three columns and no key column is the program's own, not another program's.
    void tabelasemchavecolunaaceita()
    {
        {
            // SQLite gives such a table an implicit rowid, so its rows still have a key although
            // no column declares one.
            outraconexao outro(m_arquivo);
            QVERIFY(outro.executar(QStringLiteral("CREATE TABLE lembrete (data TEXT, titulo TEXT, descricao TEXT)")));
            QVERIFY(outro.executar(QStringLiteral("INSERT INTO lembrete VALUES ('2026/03/20', 'old', '')")));
        }
        modgeral::conectarbanco();
        QCOMPARE(m_amb->caixas.size(), 0);
        QVERIFY(modgeral::conexao().isOpen());
    }

private:
    std::unique_ptr<ambienteteste> m_amb;
    // The folder given to pastas::definirprograma in init. Some tests mount a file system over it,
    // so nothing may hold a file open there when they end.
    QString m_pasta;
    // The database path inside m_pasta; init checks that it is the one the program itself works
    // out.
    QString m_arquivo;
};

QUOPLA_TEST_MAIN(tst_falhasbanco)
#include "tst_falhasbanco.moc"
