// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambientenucleo.h"

#include "platform/configuracoes.h"
#include "platform/pastas.h"
#include "platform/relogio.h"
#include "store/datas.h"
#include "store/esquema.h"
#include "store/modgeral.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMetaMethod>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <chrono>
#include <future>

namespace {

const QString conexaoteste = QStringLiteral("ambienteteste");

// The world of the test running now, for the store's messages to land in.
ambientenucleo* atual = nullptr;

template <typename F> bool comconexao(const QString& arquivo, F&& f)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexaoteste);
        db.setDatabaseName(arquivo);
        if (db.open())
            ok = f(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(conexaoteste);
    return ok;
}

} // namespace

ambientenucleo::ambientenucleo(const QDate& hoje)
{
    atual = this;
    fixarhoje(hoje);
    pastas::definirprograma(pasta());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pasta() + QStringLiteral("/config"));
    modgeral::definiresperabloqueio(300);
    configuracoes::observar([this](const QString& secao, const QString& chave, const QString& valor) {
        escritas.append(secao + QLatin1Char('/') + chave + QLatin1Char('=') + valor);
    });
}

ambientenucleo::~ambientenucleo()
{
    modgeral::liberar();
    configuracoes::observar(nullptr);
    relogio::fixar(QDateTime());
    pastas::definirprograma(QString());
    atual = nullptr;
}

void ambientenucleo::fixarhoje(const QDate& hoje)
{
    relogio::fixar(QDateTime(hoje, QTime(10, 30, 0)));
}

qint64 ambientenucleo::inserir(const QString& dataarmazenada, const QString& titulo, const QString& descricao)
{
    qint64 chave = 0;
    comconexao(banco(), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'lembrete'"));
        if (!q.next()) {
            if (!q.exec(QLatin1String(esquema::criartabela)) || !q.exec(QLatin1String(esquema::criarindice)))
                return false;
        }
        q.prepare(QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) VALUES (?, ?, ?)"));
        q.addBindValue(dataarmazenada);
        q.addBindValue(titulo);
        q.addBindValue(descricao.isNull() ? QStringLiteral("") : descricao);
        if (!q.exec())
            return false;
        chave = q.lastInsertId().toLongLong();
        return true;
    });
    return chave;
}

qint64 ambientenucleo::inserir(const QDate& dia, const QString& titulo, const QString& descricao)
{
    return inserir(datas::textoarmazenado(dia), titulo, descricao);
}

QStringList ambientenucleo::conteudo() const
{
    QStringList linhas;
    comconexao(banco(), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT data, titulo, descricao FROM lembrete ORDER BY rowid")))
            return false;
        while (q.next())
            linhas.append(q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') +
                          q.value(2).toString());
        return true;
    });
    return linhas;
}

namespace apoioteste {

void prepararprocesso()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    const QByteArray escala = qgetenv("QUOPLA_ESCALA_TESTE");
    qputenv("QT_SCALE_FACTOR", escala.isEmpty() ? QByteArray("1") : escala);
    static QTemporaryDir casa; // a private home: nothing a test does touches the user's files
    const QByteArray base = casa.path().toLocal8Bit();
    QDir().mkpath(casa.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(casa.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", base + "/runtime");
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_DATA_HOME", base + "/data");
}

void prepararnucleo()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quopla"));
    QCoreApplication::setApplicationName(QStringLiteral("Quopla"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    modgeral::definirrelator([](const QString& titulo, const QString& texto) {
        if (atual)
            atual->relatos.append({true, titulo, texto});
    });
    modgeral::definiraviso([](const QString& titulo, const QString& texto) {
        if (atual)
            atual->relatos.append({false, titulo, texto});
    });
}

QString caminho(const char* variavel)
{
    const QString valor = qEnvironmentVariable(variavel);
    if (valor.isEmpty())
        qFatal("%s is not set: run this test through ctest, which tells it where the files it needs are", variavel);
    return valor;
}

int executar(QObject* teste, int argc, char* argv[])
{
    const QStringList aparte =
        qEnvironmentVariable("QUOPLA_FUNCOES_A_PARTE").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (aparte.isEmpty() || argc > 1)
        return QTest::qExec(teste, argc, argv);
    // A test function as Qt Test tells one: a private slot without parameters that returns nothing, and is neither
    // a data function nor one of the four it runs around the others.
    static const QStringList emvolta = {QStringLiteral("initTestCase"), QStringLiteral("cleanupTestCase"),
                                        QStringLiteral("init"), QStringLiteral("cleanup")};
    QStringList argumentos{QString::fromLocal8Bit(argv[0])};
    const QMetaObject* meta = teste->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod f = meta->method(i);
        const QString nome = QString::fromLatin1(f.name());
        if (f.methodType() == QMetaMethod::Slot && f.access() == QMetaMethod::Private && f.parameterCount() == 0 &&
            f.returnType() == QMetaType::Void && !nome.endsWith(QLatin1String("_data")) && !emvolta.contains(nome) &&
            !aparte.contains(nome))
            argumentos << nome;
    }
    return QTest::qExec(teste, argumentos);
}

QStringList lembretesdoarquivo(const QString& arquivo, bool* integro, const QString& campos)
{
    const QString conexao = QStringLiteral("apoioteste-leitura");
    QStringList linhas;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(arquivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() && q.value(0).toString() == "ok";
            if (q.exec(QStringLiteral("SELECT %1 FROM lembrete ORDER BY rowid").arg(campos)))
                while (q.next()) {
                    QStringList valores;
                    for (int i = 0; i < q.record().count(); ++i)
                        valores << q.value(i).toString();
                    linhas << valores.join(QLatin1Char('|'));
                }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conexao);
    if (integro)
        *integro = ok;
    return linhas;
}

bool executarsql(const QString& arquivo, const QStringList& sqls)
{
    const QString conexao = QStringLiteral("apoioteste-escrita");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(arquivo);
        ok = db.open();
        for (const QString& sql : sqls)
            ok = ok && QSqlQuery(db).exec(sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(conexao);
    return ok;
}

outroescritor::outroescritor(const QString& arquivo, int ms)
{
    std::promise<bool> pronto;
    std::future<bool> obtido = pronto.get_future();
    m_linha = std::thread([arquivo, ms, pronto = std::move(pronto)]() mutable {
        const QString nome = QStringLiteral("apoioteste-outroescritor");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            db.setDatabaseName(arquivo);
            const bool ok = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
            pronto.set_value(ok);
            if (ok) {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });
    m_obtido = obtido.get();
}

outroescritor::~outroescritor()
{
    m_linha.join();
}

} // namespace apoioteste
