// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"

#include "app/frmprincipal.h"
#include "app/inicializacao.h"
#include "platform/configuracoes.h"
#include "platform/dialogoarquivo.h"
#include "platform/formularios.h"
#include "platform/pastas.h"
#include "platform/relogio.h"
#include "platform/shell.h"
#include "store/datas.h"
#include "store/esquema.h"
#include "store/modgeral.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeView>
#include <chrono>
#include <future>

namespace {

const QString conexaoteste = QStringLiteral("ambienteteste");

// Opens the file under a fixed connection name, runs f on it and returns f's result, or false when
// the file does not open. As the name is shared, f must not call comconexao again.
template <typename F> bool comconexao(const QString& arquivo, F&& f)
{
    // The inner block ends the life of db before removeDatabase, which requires that nothing still
    // uses the connection. For the same reason queries must stay local to f.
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

ambienteteste::ambienteteste(const QDate& hoje)
{
    fixarhoje(hoje);
    pastas::definirprograma(pasta());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pasta() + QStringLiteral("/config"));
    modgeral::definiresperabloqueio(300);
    // The box is recorded before it is answered, so a test sees the ones that got the fallback
    // answer too. A box that is not a question takes nothing from the queue.
    mensagem::substituir([this](const mensagem::Caixa& c) {
        caixas.append(c);
        if (!c.simnao)
            return mensagem::Resposta::Ok;
        if (respostas.isEmpty()) {
            ++semresposta;
            return mensagem::Resposta::Nao;
        }
        return respostas.takeFirst();
    });
    dialogoarquivo::substituir(
        [this](const QString& titulo, const QString& filtro, const QString& inicial, const QString& pastainicial) {
            dialogos.append(titulo + QLatin1Char('|') + filtro + QLatin1Char('|') + inicial);
            pastasdialogos.append(pastainicial);
            // An empty queue gives a null text, the same as a cancelled dialog.
            return arquivos.isEmpty() ? QString() : arquivos.takeFirst();
        });
    shell::substituir([this](const QUrl& u) {
        abertos.append(u);
        return shellabre;
    });
    configuracoes::observar([this](const QString& secao, const QString& chave, const QString& valor) {
        escritas.append(secao + QLatin1Char('/') + chave + QLatin1Char('=') + valor);
    });
}

ambienteteste::~ambienteteste()
{
    // Windows go first, while the handlers are still in place for whatever they ask on closing.
    // The handlers hold this object's address, so they must be gone before it is. The folder is
    // deleted last, when m_pasta is destroyed after this body.
    fecharjanelas();
    modgeral::liberar();
    mensagem::substituir(nullptr);
    dialogoarquivo::substituir(nullptr);
    shell::substituir(nullptr);
    configuracoes::observar(nullptr);
    relogio::fixar(QDateTime());
    pastas::definirprograma(QString());
}

void ambienteteste::fixarhoje(const QDate& hoje)
{
    // The time is pinned to half past ten, well away from midnight, so the day does not shift.
    relogio::fixar(QDateTime(hoje, QTime(10, 30, 0)));
}

qint64 ambienteteste::inserir(const QString& dataarmazenada, const QString& titulo, const QString& descricao)
{
    qint64 chave = 0;
    comconexao(banco(), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        // A missing table is created here, so a test can add reminders before the program has ever
        // opened the file.
        q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'lembrete'"));
        if (!q.next()) {
            if (!q.exec(QLatin1String(esquema::criartabela)) || !q.exec(QLatin1String(esquema::criarindice)))
                return false;
        }
        q.prepare(QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) VALUES (?, ?, ?)"));
        q.addBindValue(dataarmazenada);
        q.addBindValue(titulo);
        // A null QString would be bound as SQL NULL; this stores an empty text instead.
        q.addBindValue(descricao.isNull() ? QStringLiteral("") : descricao);
        if (!q.exec())
            return false;
        chave = q.lastInsertId().toLongLong();
        return true;
    });
    return chave;
}

qint64 ambienteteste::inserir(const QDate& dia, const QString& titulo, const QString& descricao)
{
    return inserir(datas::textoarmazenado(dia), titulo, descricao);
}

QStringList ambienteteste::conteudo() const
{
    QStringList linhas;
    comconexao(banco(), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        // Without the table the query fails and the result is an empty list, just as with a table
        // that has no rows.
        if (!q.exec(QStringLiteral("SELECT data, titulo, descricao FROM lembrete ORDER BY rowid")))
            return false;
        while (q.next())
            linhas.append(q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') +
                          q.value(2).toString());
        return true;
    });
    return linhas;
}

frmprincipal* ambienteteste::abrirprincipal()
{
    auto* p = new frmprincipal;
    p->show();
    // Showing is asynchronous: the wait makes sure the window is on screen before a test measures
    // or grabs it. Null means it did not appear in time.
    if (!QTest::qWaitForWindowExposed(p))
        return nullptr;
    return p;
}

bool ambienteteste::fecharjanelas()
{
    const QList<QWidget*> janelas = formularios::carregados();
    // Goes from the last window in the list to the first, over a copy, so unloading cannot disturb
    // the loop.
    for (auto i = janelas.size() - 1; i >= 0; --i)
        formularios::descarregar(janelas[i]);
    // Carries out pending deleteLater calls at once; otherwise they would wait for an event loop
    // to run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
            // A leftover window is closed so that it does not carry over into the next test, but
            // the result is still false. The loop ends here because the deletions may have freed
            // other widgets in the list.
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return false;
        }
    return true;
}

namespace apoioteste {

void prepararprocesso()
{
    // A platform already chosen in the environment is kept, so the tests can also be run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    const QByteArray escala = qgetenv("QUOPLA_ESCALA_TESTE");
    qputenv("QT_SCALE_FACTOR", escala.isEmpty() ? QByteArray("1") : escala);
    // Being static, the folder lasts until the process ends rather than until this function
    // returns.
    static QTemporaryDir casa; // a private home: nothing a test does touches the user's files
    const QByteArray base = casa.path().toLocal8Bit();
    QDir().mkpath(casa.path() + QStringLiteral("/runtime"));
    // The runtime folder must be open to its owner alone, as the XDG rules ask.
    QFile::setPermissions(casa.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", base + "/runtime");
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_DATA_HOME", base + "/data");
}

void prepararaplicacao()
{
    prepararprograma();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

bool colunasinteiras(const QTreeView* lista, const QList<int>& colunas, QString& motivo)
{
    const QHeaderView* cabecalho = lista->header();
    const QAbstractItemModel* modelo = lista->model();
    QStyleOptionViewItem opcao;
    opcao.initFrom(lista);
    opcao.widget = lista;
    // The delegate measures with the option's font, so it has to be the list's own.
    opcao.font = lista->font();
    opcao.fontMetrics = QFontMetrics(opcao.font);
    QStringList falhas;
    for (int c : colunas) {
        const int largura = cabecalho->sectionSize(c);
        const QString nome = modelo->headerData(c, Qt::Horizontal).toString();
        // A column at 400 that is 121 wide ends at 521 and fails in a viewport of 500. Failures
        // are gathered, not returned at the first, so one run names them all.
        if (cabecalho->sectionViewportPosition(c) + largura > lista->viewport()->width())
            falhas.append(QStringLiteral("column \"%1\" ends past the list's width %2")
                              .arg(nome)
                              .arg(lista->viewport()->width()));
        if (cabecalho->sectionSizeHint(c) > largura)
            falhas.append(QStringLiteral("header \"%1\" needs %2, has %3")
                              .arg(nome)
                              .arg(cabecalho->sectionSizeHint(c))
                              .arg(largura));
        for (int r = 0; r < modelo->rowCount(); ++r) {
            const QModelIndex i = modelo->index(r, c);
            // A cell needing exactly the column's width passes.
            const int precisa = lista->itemDelegate()->sizeHint(opcao, i).width();
            if (precisa > largura)
                falhas.append(
                    QStringLiteral("\"%1\" needs %2, has %3").arg(i.data().toString()).arg(precisa).arg(largura));
        }
    }
    motivo = falhas.join(QStringLiteral("; "));
    return falhas.isEmpty();
}

QStringList lembretesdoarquivo(const QString& arquivo, bool* integro, const QString& campos)
{
    const QString conexao = QStringLiteral("apoioteste-leitura");
    QStringList linhas;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(arquivo);
        // Read-only also means that a missing file is not created: opening fails, the list stays
        // empty and integro gets false.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            // The rows are read even when the integrity check fails, so a caller that cares must
            // pass integro.
            ok = q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() && q.value(0).toString() == "ok";
            // campos goes into the statement as SQL text, so it must be a list of column names or
            // expressions; the joined values follow its order.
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
