// SPDX-License-Identifier: GPL-3.0-or-later
// The list, the views, the start-up and the reports timed at 10,000, 100,000 and 1,000,000 reminders, each
// against a floor measured in the same run: a raw forward-only read of exactly the rows the view shows.

#include "editorbench.h"
#include "gerador.h"
#include "medicao.h"
#include "veredicto.h"
#ifdef QUOPLA_BENCH_RELATORIOS
#include "relatoriosbench.h"
#endif

#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "lista/visoes.h"
#include "platform/configuracoes.h"
#include "platform/mensagem.h"
#include "platform/pastas.h"
#include "platform/relogio.h"
#include "store/conjuntoregistros.h"
#include "store/copiaseguranca.h"
#include "store/datas.h"
#include "store/esquema.h"
#include "store/modgeral.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QProgressBar>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTreeView>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sqlite3.h>
#include <unistd.h>

// Counts the large blocks taken through operator new while a load runs: a list regrown row after row shows up
// as a chain of ever larger blocks.
namespace {
// Raised only around the load that instrumentar watches. The three are atomic because operator new
// can be called from any thread.
std::atomic<bool> contandoblocos{false};
std::atomic<qint64> blocosgrandes{0};
std::atomic<qint64> bytesgrandes{0};
// 1 MiB, or 1,048,576 bytes; a block of exactly this size counts.
constexpr std::size_t blocogrande = 1 << 20;
} // namespace

// Replaces the global operator new for the whole program; the standard array form ends up here
// too. Memory taken straight from malloc passes by uncounted.
void* operator new(std::size_t n)
{
    // The size is tested first, so a small block costs one comparison. Relaxed order is enough
    // because the flag guards no other data; the two counters are atomic themselves.
    if (n >= blocogrande && contandoblocos.load(std::memory_order_relaxed)) {
        ++blocosgrandes;
        bytesgrandes += qint64(n);
    }
    // malloc(0) may return null, which would read as a failure here, while operator new must
    // return a non-null pointer for size 0; hence at least one byte.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Must be replaced together with operator new: its blocks come from malloc, so they have to go
// back through free.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// The bench's today. The generated dates spread up to 365 days either side of it, the clock is
// pinned to it and the floor's day ranges are worked out from it, so all three have to use this
// one value. It is part of the cached folder's name, so another date makes another database.
const QDate hojebench(2026, 3, 15);
// Also part of the cached folder's name: a run with another --semente builds its own files instead
// of reusing these.
constexpr quint64 sementepadrao = 20260315;
const QString secaovisao = QStringLiteral("Preferencias");
const QString chavevisao = QStringLiteral("Exibir");

// Progress goes to stderr because stdout carries the final tables and, in a child, the single line
// of numbers that processo splits.
void dizer(const QString& t)
{
    std::fprintf(stderr, "%s\n", qPrintable(t));
    std::fflush(stderr);
}

// Settings, clock and message boxes of every process of the bench, children included.
void prepararambiente(const QString& base)
{
    // The parent and its children pin the same moment, so a view such as today's covers the same
    // days in each process.
    relogio::fixar(QDateTime(hojebench, QTime(10, 30, 0)));
    // Keeps the bench's settings out of the user's own. The children get the same --base, so they
    // read the view that the parent has just stored here.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, base + QStringLiteral("/config"));
    // A box is logged and answered at once, No to a yes/no question and Ok otherwise; an
    // unattended run would have nobody to close it.
    mensagem::substituir([](const mensagem::Caixa& c) {
        dizer(QStringLiteral("message box: ") + c.titulo + QStringLiteral(": ") + c.texto);
        return c.simnao ? mensagem::Resposta::Nao : mensagem::Resposta::Ok;
    });
}

// Changes the stored setting alone; callers follow it with carregarlista, a new window or a child
// process, which load the list by it.
void escolhervisao(int v)
{
    configuracoes::gravar(secaovisao, chavevisao, QLatin1String(visoes::de(v).gravado));
}

// Counts paint events sent to the widget it is installed on. It returns false so that the event
// goes on and the widget still paints.
class contapinturas : public QObject {
public:
    int pinturas = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++pinturas;
        return false;
    }
};

// True once the count has passed antes, false after 20 s without that. The count rises just before
// the widget's own paint code runs, but it is looked at again after processEvents has returned, so
// by then the painting is done. The 50 µs sleep keeps the wait from spinning.
bool esperarpintura(const contapinturas& c, int antes)
{
    QElapsedTimer t;
    t.start();
    while (c.pinturas <= antes && t.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (c.pinturas <= antes)
            QThread::usleep(50);
    }
    return c.pinturas > antes;
}

// The main window as the program shows it, returned once its list has been painted.
frmprincipal* abrirjanela()
{
    // The caller owns the window: medirtamanho deletes it, while the child modes that use it end
    // the process with it still alive.
    auto* janela = new frmprincipal;
    contapinturas pinturas;
    // Installed before show, or the first paint could go by uncounted. Qt drops the filter by
    // itself when the counter goes out of scope.
    janela->lstlista()->viewport()->installEventFilter(&pinturas);
    janela->show();
    esperarpintura(pinturas, 0);
    return janela;
}

// The statement of a view as a plain reader writes it: the same three fields, the same bound days, every view in
// the order the reminders were added, as the list shows them.
struct leitura {
    // valores fill the question marks of sql in order.
    QString sql;
    QVariantList valores;
};

// A single day is asked for by equality and a span by BETWEEN, which includes both its first and
// last day. The bound texts come from datas::textoarmazenado, as the generated rows' dates do, so
// like is compared with like.
leitura leituradavisao(int v)
{
    const QString campos = QStringLiteral("SELECT rowid, data, titulo FROM lembrete");
    const QString ordem = QStringLiteral(" ORDER BY rowid");
    if (v == visoes::todos)
        return {campos + ordem, {}};
    if (v == visoes::hoje || v == visoes::amanha)
        return {campos + QStringLiteral(" WHERE data = ?") + ordem,
                {datas::textoarmazenado(visoes::primeirodia(v, hojebench))}};
    return {campos + QStringLiteral(" WHERE data BETWEEN ? AND ?") + ordem,
            {datas::textoarmazenado(visoes::primeirodia(v, hojebench)),
             datas::textoarmazenado(visoes::ultimodia(v, hojebench))}};
}

// Keeps the floor's reads from being optimised away.
volatile qint64 sumidouro = 0;

// The floor: the reminder file opened through the engine's own interface, every row of the view read forward
// only, each field taken as the list takes it (the key as a number, the texts as the UTF-8 bytes the file holds),
// and the file closed. A list load opens the file too, so the floor does.
qint64 lerpiso(const QString& pasta, int v, std::vector<qint64>* chaves = nullptr)
{
    // Returns the number of rows, or -1 when the file cannot be opened or the statement prepared;
    // chaves, when given, receives the rowids in reading order.
    const leitura l = leituradavisao(v);
    const QByteArray arquivo = (pasta + QStringLiteral("/dados.mdb")).toUtf8();
    sqlite3* alca = nullptr;
    // SQLite usually hands back a handle even when opening fails, so the message is read from it
    // and it still has to be closed.
    if (sqlite3_open_v2(arquivo.constData(), &alca, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        dizer(QStringLiteral("cannot open the floor's file: ") + QString::fromUtf8(sqlite3_errmsg(alca)));
        sqlite3_close(alca);
        return -1;
    }
    sqlite3_stmt* comando = nullptr;
    const QByteArray sql = l.sql.toUtf8();
    if (sqlite3_prepare_v2(alca, sql.constData(), int(sql.size()), &comando, nullptr) != SQLITE_OK) {
        dizer(QStringLiteral("floor query failed: ") + QString::fromUtf8(sqlite3_errmsg(alca)));
        sqlite3_close(alca);
        return -1;
    }
    // SQLITE_STATIC binds the bytes without copying them, so this vector is filled completely
    // first and has to live until the statement is finalized.
    std::vector<QByteArray> valores;
    for (const QVariant& x : l.valores)
        valores.push_back(x.toString().toUtf8());
    // SQLite numbers parameters from 1, the vector from 0.
    for (size_t i = 0; i < valores.size(); ++i)
        sqlite3_bind_text(comando, int(i) + 1, valores[i].constData(), int(valores[i].size()), SQLITE_STATIC);
    qint64 linhas = 0;
    qint64 soma = 0;
    while (sqlite3_step(comando) == SQLITE_ROW) {
        const qint64 id = sqlite3_column_int64(comando, 0);
        const unsigned char* data = sqlite3_column_text(comando, 1);
        // Asked after sqlite3_column_text, so the length is that of the UTF-8 text just fetched.
        const int bytesdata = sqlite3_column_bytes(comando, 1);
        const unsigned char* titulo = sqlite3_column_text(comando, 2);
        const int bytestitulo = sqlite3_column_bytes(comando, 2);
        // Touches each text's first byte as well as its length; a NULL column gives a null pointer
        // and adds 0. Row 7 with a 10-byte date starting with '2' (50) and a 12-byte title
        // starting with 'a' (97) adds 7 + 10 + 12 + 50 + 97 = 176.
        soma += id + bytesdata + bytestitulo + (data ? data[0] : 0) + (titulo ? titulo[0] : 0);
        if (chaves)
            chaves->push_back(id);
        ++linhas;
    }
    // In this order: sqlite3_close refuses to close a connection that still has an unfinalized
    // statement.
    sqlite3_finalize(comando);
    sqlite3_close(alca);
    sumidouro = soma;
    return linhas;
}

// The same rows through a forward-only QSqlQuery, each value converted as Qt converts it, for reference.
qint64 lerqsqlquery(const QSqlDatabase& banco, int v)
{
    // Runs on a connection that is already open, so unlike lerpiso its time holds no opening of
    // the file. Returns -1 when the query fails.
    const leitura l = leituradavisao(v);
    QSqlQuery q(banco);
    // Has to be set before the query runs; without it Qt keeps the rows already read so that it
    // can go back to them.
    q.setForwardOnly(true);
    q.prepare(l.sql);
    for (const QVariant& x : l.valores)
        q.addBindValue(x);
    if (!q.exec())
        return -1;
    qint64 linhas = 0;
    qint64 soma = 0;
    while (q.next()) {
        soma += q.value(0).toLongLong() + q.value(1).toString().size() + q.value(2).toString().size();
        ++linhas;
    }
    sumidouro = soma;
    return linhas;
}

// Opens a connection under its own name, apart from the program's. A failure is logged and the
// closed connection returned. The caller has to remove the name again, as medirtamanho does at its
// end.
QSqlDatabase abrirpiso(const QString& pasta, const QString& nome)
{
    QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
    banco.setDatabaseName(pasta + QStringLiteral("/dados.mdb"));
    if (!banco.open())
        dizer(QStringLiteral("cannot open ") + pasta + QStringLiteral(": ") + banco.lastError().text());
    return banco;
}

// How the engine plans a statement with its bound values, one detail per line.
QStringList plano(const QSqlDatabase& banco, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(banco);
    q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    for (const QVariant& x : valores)
        q.addBindValue(x);
    QStringList detalhes;
    if (!q.exec())
        return {QStringLiteral("(EXPLAIN failed: ") + q.lastError().text() + QLatin1Char(')')};
    const int coluna = q.record().indexOf(QStringLiteral("detail"));
    while (q.next())
        detalhes << q.value(coluna).toString();
    return detalhes;
}

// Looks for both wordings because SQLite writes COVERING between USING and INDEX when the index
// alone answers the query, which the first text would not match. One matching line of the plan is
// enough.
bool usaindicedata(const QStringList& detalhes)
{
    for (const QString& d : detalhes)
        if (d.contains(QStringLiteral("USING INDEX ") + QLatin1String(esquema::indicedata)) ||
            d.contains(QStringLiteral("USING COVERING INDEX ") + QLatin1String(esquema::indicedata)))
            return true;
    return false;
}

// Reads one field of the process's own status, in kB, or -1 when it is not there. For VmHWM the
// line "VmHWM:   204800 kB" loses its name and colon, is trimmed to "204800 kB" and split at the
// space, giving 204800.
qint64 kbdestatus(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray chave = QByteArray(campo) + ':';
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(chave))
            return linha.mid(chave.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Child processes. Each prints one line of numbers and leaves at once, so teardown is never timed.
[[noreturn]] void sair(const QString& linha)
{
    std::printf("%s\n", qPrintable(linha));
    // _exit runs no destructors or exit handlers and leaves stdio unflushed, so this flush is what
    // gets the line to the parent.
    std::fflush(stdout);
    _exit(0);
}

// Prints three numbers: ms until the window is built, ms until its list is painted, and its row
// count. The clock starts inside main, so process launch and Qt's own start are in the parent's
// figure alone.
int filhoarranque(const QString& pasta, int v)
{
    Q_UNUSED(v); // the parent stored the view before starting this process
    QElapsedTimer t;
    t.start();
    pastas::definirprograma(pasta);
    auto* janela = new frmprincipal;
    const double construcao = double(t.nsecsElapsed()) / 1e6;
    contapinturas pinturas;
    janela->lstlista()->viewport()->installEventFilter(&pinturas);
    janela->show();
    if (!esperarpintura(pinturas, 0))
        sair(QStringLiteral("erro no paint"));
    sair(QStringLiteral("%1 %2 %3")
             .arg(construcao)
             .arg(double(t.nsecsElapsed()) / 1e6)
             .arg(janela->lstlista()->modelo()->linhas()));
}

// The floor for a start-up: an empty window painted, then the view's rows read vezes times. Prints
// the ms until the window's paint, the ms until the last read, and the rows.
int filhovazia(const QString& pasta, int v, int vezes)
{
    QElapsedTimer t;
    t.start();
    QMainWindow janela;
    janela.resize(545, 416);
    contapinturas pinturas;
    janela.installEventFilter(&pinturas);
    janela.show();
    if (!esperarpintura(pinturas, 0))
        sair(QStringLiteral("erro no paint"));
    const double janelams = double(t.nsecsElapsed()) / 1e6;
    qint64 linhas = 0;
    for (int i = 0; i < std::max(1, vezes); ++i)
        linhas = lerpiso(pasta, v);
    sair(QStringLiteral("%1 %2 %3").arg(janelams).arg(double(t.nsecsElapsed()) / 1e6).arg(linhas));
}

// Prints peak and current resident memory in kB and the row count, for the view the parent stored
// beforehand. A process of its own is needed because the peak covers a process's whole life and
// would include earlier loads.
int filhomemoria(const QString& pasta)
{
    pastas::definirprograma(pasta);
    frmprincipal* janela = abrirjanela();
    sair(QStringLiteral("%1 %2 %3")
             .arg(kbdestatus("VmHWM"))
             .arg(kbdestatus("VmRSS"))
             .arg(janela->lstlista()->modelo()->linhas()));
}

// Loads one view again and again, for a profiler to watch: --filho-perfil <pasta> <visao> <vezes>.
int filhoperfil(const QString& pasta, int v, int vezes)
{
    pastas::definirprograma(pasta);
    // The window opens on the one-day view; v is stored afterwards, so the loads repeated below
    // are the ones that bring its rows in.
    escolhervisao(visoes::hoje);
    frmprincipal* janela = abrirjanela();
    escolhervisao(v);
    QList<double> t;
    for (int i = 0; i < vezes; ++i)
        t << cronometrar([&] {
            janela->carregarlista();
            janela->lstlista()->doItemsLayout();
        });
    sair(QStringLiteral("%1 %2").arg(mediana(t)).arg(janela->lstlista()->modelo()->linhas()));
}

#ifdef QUOPLA_BENCH_RELATORIOS
// Writes the text (1) or HTML (0) report of every reminder again and again, for a profiler to watch:
// --filho-relatorio <pasta> <1|0> <vezes>.
int filhorelatorio(const QString& base, const QString& pasta, bool texto, int vezes)
{
    pastas::definirprograma(pasta);
    escolhervisao(visoes::todos);
    auto* janela = new frmprincipal;
    const double ms =
        cronometrar([&] { repetirrelatorio(*janela, base + QStringLiteral("/perfil.txt"), texto, vezes); });
    // Average ms per report; the lower limit of 1 avoids dividing by zero when no count was given.
    sair(QStringLiteral("%1").arg(ms / std::max(1, vezes)));
}
#endif

struct opcoes {
    QString base;
    // Has to be in ascending order: the last one is taken as the largest, and the query plans, the
    // QSqlQuery reference, the memory check, the start-up target and the targets for the dated
    // views belong to it alone.
    QList<qint64> tamanhos{10000, 100000, 1000000};
    int repeticoes = 5;
    int repeticoesprocesso = 3;
    bool sogerar = false;
    bool soeditor = false;
    bool relatar = false; // report only: a target falling short does not fail the run
    quint64 semente = sementepadrao;
};

// Runs this program again in a child mode; its whole life is timed from start to exit. The numbers it printed
// come back in saida.
double processo(const opcoes& o, const QStringList& argumentos, QStringList& saida)
{
    // The time covers launch, work and exit, as the timer starts before p.start. A child that has
    // not finished in 600,000 ms, ten minutes, is killed. Output such as "12.5 80.3 10000" comes
    // back as three texts that the caller picks by position.
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--base"), o.base} + argumentos);
    if (!p.waitForFinished(600000))
        p.kill();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    saida = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    const QByteArray erros = p.readAllStandardError().trimmed();
    if (!erros.isEmpty())
        dizer(QStringLiteral("  child said: ") + QString::fromLocal8Bit(erros).left(400));
    return ms;
}

// Indexed by view number, so the order has to follow the constants in visoes and there must be a
// name for each of the visoes::quantidade views.
const char* nomesvisoes[] = {"todos", "hoje", "amanha", "7dias", "15dias"};

// Holds one run: the measuring methods add figures to m_tabela and pass-or-fail results to
// m_verificacoes, and concluir prints and judges both at the end.
class bancada {
public:
    explicit bancada(opcoes o) : m_o(std::move(o)) {}
    int executar();

private:
    void medirtamanho(qint64 n, const QString& pasta);
    void medirarranque(qint64 n, const QString& pasta, const QList<int>& visoes);
    void medirverificacao(qint64 n, const QSqlDatabase& banco);
    void medirmemoria(qint64 n, const QString& pasta, const QString& pastavazia);
    void instrumentar(qint64 n, frmprincipal& janela);
    void imprimir() const;
    // Prints the table and the verdict; the exit status.
    int concluir() const;

    opcoes m_o;
    QList<medicao> m_tabela;
    QList<verificacao> m_verificacoes;
    QStringList m_planos;
};

// One window serves the whole size: per view a check and the timings, then the watched load, the
// file checks and, at 100,000, the reports.
void bancada::medirtamanho(qint64 n, const QString& pasta)
{
    pastas::definirprograma(pasta);
    escolhervisao(visoes::hoje);
    frmprincipal* janela = abrirjanela();

    QSqlDatabase piso = abrirpiso(pasta, QStringLiteral("piso"));
    modelolista* modelo = janela->lstlista()->modelo();
    for (int v = 0; v < visoes::quantidade; ++v) {
        escolhervisao(v);
        // Warm both paths once, and check that the list holds exactly the floor's rows, in its order.
        janela->carregarlista();
        std::vector<qint64> chaves;
        const qint64 linhas = lerpiso(pasta, v, &chaves);
        bool iguais = qint64(modelo->linhas()) == linhas;
        for (qint64 i = 0; iguais && i < linhas; ++i)
            iguais = modelo->chave(int(i)) == chaves[size_t(i)];
        m_verificacoes.append({QStringLiteral("N=%1 %2: list holds the %3 rows of the raw read, same order")
                                   .arg(n)
                                   .arg(QLatin1String(nomesvisoes[v]))
                                   .arg(linhas),
                               iguais});

        if (n == m_o.tamanhos.last() && modgeral::registros) {
            const conjuntoregistros& r = *modgeral::registros;
            const QStringList contagem = plano(piso, r.instrucaocontagem(), r.valores());
            const QStringList consulta = plano(piso, r.instrucao(), r.valores());
            m_planos << QStringLiteral("%1: %2").arg(QLatin1String(nomesvisoes[v]), r.instrucao())
                     << QStringLiteral("    plan: ") + consulta.join(QStringLiteral(" | "))
                     << QStringLiteral("    count: %1").arg(r.instrucaocontagem())
                     << QStringLiteral("    plan: ") + contagem.join(QStringLiteral(" | "));
            // The view of everything has no condition on data, so the index has no part in it.
            if (v != visoes::todos)
                m_verificacoes.append({QStringLiteral("N=%1 %2: the view's query and its count use the index on data")
                                           .arg(n)
                                           .arg(QLatin1String(nomesvisoes[v])),
                                       usaindicedata(consulta) && usaindicedata(contagem)});
        }

        QList<double> tpiso, tqt, tchamada, tpintada;
        // Floor and loads are timed in turn within a round, so a change in the machine's load
        // falls on both rather than on one side of the ratio.
        for (int i = 0; i < m_o.repeticoes; ++i) {
            tpiso << cronometrar([&] { lerpiso(pasta, v); });
            if (n == m_o.tamanhos.last())
                tqt << cronometrar([&] { lerqsqlquery(piso, v); });
            tchamada << cronometrar([&] { janela->carregarlista(); });
            // The same again with the layout the view defers to its next paint, so no cost per row hides there.
            tpintada << cronometrar([&] {
                janela->carregarlista();
                janela->lstlista()->doItemsLayout();
            });
        }
        const QString nome = QStringLiteral("carregarlista %1").arg(QLatin1String(nomesvisoes[v]));
        const bool grande = n == m_o.tamanhos.last();
        double meta = 0;
        if (v == visoes::todos && n >= 100000)
            meta = 2.5;
        else if (v != visoes::todos && grande)
            meta = 3;
        const QString piso_ = QStringLiteral("raw read of the view's rows");
        m_tabela.append({n, nome, linhas, mediana(tchamada), mediana(tpiso), piso_, meta});
        m_tabela.append(
            {n, nome + QStringLiteral(" + view layout"), linhas, mediana(tpintada), mediana(tpiso), piso_, meta});
        if (!tqt.isEmpty())
            m_tabela.append({n, QStringLiteral("  the same rows through QSqlQuery (reference)"), linhas, mediana(tqt),
                             mediana(tpiso), piso_, 0});
        dizer(QStringLiteral("N=%1 %2: floor %3 ms, call %4 ms, call+layout %5 ms")
                  .arg(n)
                  .arg(QLatin1String(nomesvisoes[v]))
                  .arg(mediana(tpiso), 0, 'f', 1)
                  .arg(mediana(tchamada), 0, 'f', 1)
                  .arg(mediana(tpintada), 0, 'f', 1));
    }

    instrumentar(n, *janela);
    medirverificacao(n, piso);

#ifdef QUOPLA_BENCH_RELATORIOS
    if (n == 100000) {
        escolhervisao(visoes::todos);
        janela->carregarlista();
        const QString tmp = m_o.base + QStringLiteral("/relatorios");
        QDir().mkpath(tmp);
        // A report takes some tens of milliseconds and its floor, one write of 10-15 MB, moves by several
        // milliseconds from one write to the next on a shared machine: more repetitions steady both medians.
        if (!medirrelatorios(*janela, tmp, 3 * m_o.repeticoes, m_tabela))
            m_verificacoes.append({QStringLiteral("reports wrote the expected bytes"), false});
    }
#endif

    // Qt wants no QSqlDatabase object left on a connection when it is removed, so this one is
    // emptied first.
    piso = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("piso"));
    janela->close();
    delete janela;
    modgeral::liberar();
}

// One load of the whole list watched for what a long load must not do: a repaint, a signal or a regrowth per
// row. The progress bar, on the other hand, must keep moving.
void bancada::instrumentar(qint64 n, frmprincipal& janela)
{
    escolhervisao(visoes::todos);
    modelolista* modelo = janela.lstlista()->modelo();
    QProgressBar* barra = janela.barraprogresso();
    contapinturas pinturaslista, pinturasbarra;
    janela.lstlista()->viewport()->installEventFilter(&pinturaslista);
    barra->installEventFilter(&pinturasbarra);
    qint64 sinaislinhas = 0, resets = 0, valores = 0;
    int ultimovalor = -1;
    QList<QMetaObject::Connection> c;
    c << QObject::connect(modelo, &QAbstractItemModel::rowsInserted, [&] { ++sinaislinhas; });
    c << QObject::connect(modelo, &QAbstractItemModel::rowsRemoved, [&] { ++sinaislinhas; });
    c << QObject::connect(modelo, &QAbstractItemModel::dataChanged, [&] { ++sinaislinhas; });
    c << QObject::connect(modelo, &QAbstractItemModel::layoutChanged, [&] { ++sinaislinhas; });
    c << QObject::connect(modelo, &QAbstractItemModel::modelReset, [&] { ++resets; });
    c << QObject::connect(barra, &QProgressBar::valueChanged, [&](int x) {
        ++valores;
        ultimovalor = x;
    });
    // Zeroed before the flag goes up, so earlier large blocks are not counted.
    blocosgrandes = 0;
    bytesgrandes = 0;
    contandoblocos = true;
    const double ms = cronometrar([&] { janela.carregarlista(); });
    contandoblocos = false;
    // The handlers write to this function's local variables, and the window is used again
    // afterwards.
    for (const auto& x : c)
        QObject::disconnect(x);
    janela.lstlista()->viewport()->removeEventFilter(&pinturaslista);
    barra->removeEventFilter(&pinturasbarra);
    const qint64 linhas = modelo->linhas();

    // The bar overlaps the list's lower edge, so each of its repaints paints that strip of the list as well;
    // any other repaint of the list would be the load's own.
    m_verificacoes.append(
        {QStringLiteral("N=%1 todos: %2 list repaints (the strip under the bar, %3 bar repaints) and %4 "
                        "row/data/layout signals during the load, %5 reset")
             .arg(n)
             .arg(pinturaslista.pinturas)
             .arg(pinturasbarra.pinturas)
             .arg(sinaislinhas)
             .arg(resets),
         pinturaslista.pinturas <= pinturasbarra.pinturas && sinaislinhas == 0 && resets == 1});
    // The bar moves about every 40 ms of a load: ask for one move per 100 ms at least, and no more than the
    // pace allows, whatever the number of rows.
    const qint64 esperados = qint64(ms / 100.0);
    // A 400 ms load has to bring at least 4 repaints and may make at most 10 + 2 = 12 value
    // changes.
    const qint64 maximo = qint64(ms / 40.0) + 2;
    // The bar ends on the row count, one short of its maximum: 10,000 of 10,001.
    m_verificacoes.append(
        {QStringLiteral("N=%1 todos: progress bar moved during a %2 ms load: %3 repaints, %4 value changes, last "
                        "value %5 of max %6")
             .arg(n)
             .arg(ms, 0, 'f', 0)
             .arg(pinturasbarra.pinturas)
             .arg(valores)
             .arg(ultimovalor)
             .arg(barra->maximum()),
         pinturasbarra.pinturas >= esperados && ultimovalor == linhas && barra->maximum() == linhas + 1});
    m_verificacoes.append({QStringLiteral("N=%1 todos: progress bar costs nothing per row (%2 value changes for "
                                          "%3 rows, at most %4 at its pace)")
                               .arg(n)
                               .arg(valores)
                               .arg(linhas)
                               .arg(maximo),
                           valores <= maximo});
    // At most one rather than exactly one: a short list can fit in a block under 1 MiB and count
    // none.
    m_verificacoes.append({QStringLiteral("N=%1 todos: %2 blocks of 1 MiB or more taken during the load (%3 MiB): "
                                          "the rows are never regrown")
                               .arg(n)
                               .arg(blocosgrandes.load())
                               .arg(double(bytesgrandes.load()) / 1048576.0, 0, 'f', 1),
                           blocosgrandes.load() <= 1});
}

void bancada::medirarranque(qint64 n, const QString& pasta, const QList<int>& visoesmedidas)
{
    for (int v : visoesmedidas) {
        QList<double> tjanela, tvazia, tvaziadupla, tconstrucao, tpiso;
        qint64 linhas = 0;
        escolhervisao(v);
        // A later start of the day, as most are. The first start of a day also checks every page of the file and
        // takes the daily backup: timed here once, apart.
        pastas::definirprograma(pasta);
        QFile::remove(copiaseguranca::dehoje());
        QElapsedTimer tcopia;
        tcopia.start();
        copiaseguranca::diaria();
        const double copiams = double(tcopia.nsecsElapsed()) / 1e6;
        for (int i = 0; i < m_o.repeticoesprocesso; ++i) {
            QStringList s;
            tjanela << processo(m_o, {QStringLiteral("--filho-arranque"), pasta, QString::number(v)}, s);
            tconstrucao << s.value(0).toDouble();
            linhas = s.value(2).toLongLong();
            tvazia << processo(m_o, {QStringLiteral("--filho-vazia"), pasta, QString::number(v), QStringLiteral("1")},
                               s);
            tpiso << s.value(1).toDouble() - s.value(0).toDouble();
            tvaziadupla << processo(
                m_o, {QStringLiteral("--filho-vazia"), pasta, QString::number(v), QStringLiteral("2")}, s);
        }
        // The start a user waits for on every launch: the usual view on the largest file, against a bare window
        // that reads the view twice, as the start-up's double fill must. Against a single read the ratio is
        // mostly the window's own fixed cost, which an empty reminder file shows as well. The other starts are
        // shown for information.
        const double meta = (v == visoes::setedias && n == m_o.tamanhos.last()) ? 2 : 0;
        const QString nome = n ? QStringLiteral("start-up %1, whole process").arg(QLatin1String(nomesvisoes[v]))
                               : QStringLiteral("start-up %1, empty reminder file").arg(QLatin1String(nomesvisoes[v]));
        m_tabela.append({n, nome, linhas, mediana(tjanela), mediana(tvazia),
                         QStringLiteral("process showing an empty QMainWindow + raw read"), 0});
        m_tabela.append({n, QStringLiteral("  first start of a day: page check and daily backup (once)"), linhas,
                         copiams, 0, QStringLiteral("before the window; later starts of the day skip it"), 0});
        m_tabela.append({n, QStringLiteral("  same, against the two reads start-up makes"), linhas, mediana(tjanela),
                         mediana(tvaziadupla), QStringLiteral("process showing an empty QMainWindow + raw read twice"),
                         meta});
        m_tabela.append({n, QStringLiteral("  of which construction (double fill)"), linhas, mediana(tconstrucao), 0,
                         QStringLiteral("raw read in the floor process: %1 ms").arg(mediana(tpiso), 0, 'f', 1), 0});
        dizer(QStringLiteral("N=%1 start-up %2: %3 ms (empty window + raw read %4 ms)")
                  .arg(n)
                  .arg(QLatin1String(nomesvisoes[v]))
                  .arg(mediana(tjanela), 0, 'f', 1)
                  .arg(mediana(tvazia), 0, 'f', 1));
    }
}

// What a full check of the file on its first open in a process would add to start-up.
void bancada::medirverificacao(qint64 n, const QSqlDatabase& banco)
{
    for (const char* pragma : {"PRAGMA quick_check", "PRAGMA integrity_check"}) {
        const double ms = cronometrar([&] {
            QSqlQuery q(banco);
            q.exec(QLatin1String(pragma));
            // SQLite does its work as rows are fetched, so the result is read to the end within
            // the timing.
            while (q.next()) {
            }
        });
        m_tabela.append({n, QStringLiteral("store check: %1").arg(QLatin1String(pragma)), n, ms, 0,
                         QStringLiteral("one run, for reference"), 0});
    }
}

void bancada::medirmemoria(qint64 n, const QString& pasta, const QString& pastavazia)
{
    QStringList s, vazio;
    escolhervisao(visoes::todos);
    processo(m_o, {QStringLiteral("--filho-memoria"), pasta}, s);
    processo(m_o, {QStringLiteral("--filho-memoria"), pastavazia}, vazio);
    // kB to MiB: 204,800 kB is 200. With 50 MiB for the empty list and 1,000,000 rows, the 150 MiB
    // between them come to 157 bytes per row. A child that returned no number gives 0, which fails
    // the check.
    const double mib = s.value(0).toDouble() / 1024.0;
    const double base = vazio.value(0).toDouble() / 1024.0;
    const qint64 linhas = s.value(2).toLongLong();
    m_verificacoes.append({QStringLiteral("N=%1 todos: peak resident memory %2 MiB (an empty list: %3 MiB; %4 "
                                          "bytes per row above it) <= 250 MiB")
                               .arg(n)
                               .arg(mib, 0, 'f', 1)
                               .arg(base, 0, 'f', 1)
                               .arg(linhas ? (mib - base) * 1048576.0 / double(linhas) : 0, 0, 'f', 0),
                           mib > 0 && mib <= 250});
    dizer(QStringLiteral("N=%1 peak memory %2 MiB").arg(n).arg(mib, 0, 'f', 1));
}

void bancada::imprimir() const
{
    std::printf("\nQuopla list benchmark: today pinned at %s, seed %llu, %d repetitions in-process, %d per child "
                "process; medians in ms.\n",
                qPrintable(hojebench.toString(Qt::ISODate)), static_cast<unsigned long long>(m_o.semente),
                m_o.repeticoes, m_o.repeticoesprocesso);
    imprimircarga();
    imprimirtabela(m_tabela);
    std::printf("\nChecks:\n");
    for (const verificacao& v : m_verificacoes)
        std::printf("  %-11s %s\n", v.ok ? "PASS" : "FALLS SHORT", qPrintable(v.texto));
    std::printf("\nQuery plans of the statements the store ran (N=%lld):\n",
                static_cast<long long>(m_o.tamanhos.last()));
    for (const QString& p : m_planos)
        std::printf("  %s\n", qPrintable(p));
    std::fflush(stdout);
}

int bancada::executar()
{
    if (m_o.soeditor) {
        if (!medireditor(m_o.base, m_o.repeticoes, m_tabela))
            m_verificacoes.append({QStringLiteral("the editor showed each description whole"), false});
        return concluir();
    }
    QString erro;
    // Made first: the memory check at the last size and the empty start-up both need it.
    const QString vazia = gerador::preparar(m_o.base, 0, m_o.semente, hojebench, erro);
    if (vazia.isEmpty()) {
        dizer(QStringLiteral("cannot make the empty database: ") + erro);
        return 1;
    }
    for (qint64 n : m_o.tamanhos) {
        dizer(QStringLiteral("preparing %1 reminders (made once, then kept under %2)").arg(n).arg(m_o.base));
        QElapsedTimer t;
        t.start();
        const QString pasta = gerador::preparar(m_o.base, n, m_o.semente, hojebench, erro);
        if (pasta.isEmpty()) {
            dizer(QStringLiteral("cannot make the database: ") + erro);
            return 1;
        }
        dizer(QStringLiteral("  ready in %1 s").arg(double(t.elapsed()) / 1000.0, 0, 'f', 1));
        if (m_o.sogerar)
            continue;
        medirtamanho(n, pasta);
        medirarranque(n, pasta, {visoes::setedias, visoes::todos});
        if (n == m_o.tamanhos.last())
            medirmemoria(n, pasta, vazia);
    }
    if (m_o.sogerar)
        return 0;
    dizer(QStringLiteral("start-up on an empty reminder file"));
    medirarranque(0, vazia, {visoes::setedias});
    dizer(QStringLiteral("opening long descriptions in the editor"));
    if (!medireditor(m_o.base, m_o.repeticoes, m_tabela))
        m_verificacoes.append({QStringLiteral("the editor showed each description whole"), false});
    return concluir();
}

int bancada::concluir() const
{
    imprimir();
    const veredicto v = julgar(m_tabela, m_verificacoes);
    std::printf("\nSummary of the targets (ratio to the floor measured beside each line):\n");
    for (const QString& l : v.linhas)
        std::printf("%s\n", qPrintable(l));
    if (!v.curtos.isEmpty())
        std::printf("%s\n", m_o.relatar ? "Reported only (--relatar): the exit status stays 0."
                                        : "Exit status 1 (--relatar reports without failing).");
    std::fflush(stdout);
    // The conditional binds loosest: 0 when nothing fell short or --relatar was given, else 1.
    return v.curtos.isEmpty() || m_o.relatar ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    opcoes o;
    o.base = QDir::currentPath() + QStringLiteral("/bench-dados");
    QString modo;
    QStringList resto;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // An option that needs a value but stands at the very end has none to take and falls
        // through to resto.
        const bool valor = i + 1 < argc;
        if (a == QLatin1String("--base") && valor)
            o.base = QDir(QString::fromLocal8Bit(argv[++i])).absolutePath();
        else if (a == QLatin1String("--n") && valor) {
            o.tamanhos.clear();
            for (const QString& x : QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(',')))
                o.tamanhos << x.toLongLong();
        } else if (a == QLatin1String("--repeticoes") && valor)
            o.repeticoes = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (a == QLatin1String("--semente") && valor)
            o.semente = QString::fromLocal8Bit(argv[++i]).toULongLong();
        else if (a == QLatin1String("--so-gerar"))
            o.sogerar = true;
        else if (a == QLatin1String("--so-editor"))
            o.soeditor = true;
        else if (a == QLatin1String("--relatar"))
            o.relatar = true;
        else if (a.startsWith(QLatin1String("--filho-")))
            modo = a;
        else
            resto << a;
    }

    // Everything the bench and its children write stays under the base folder.
    QDir().mkpath(o.base);
    const QString runtime = o.base + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The XDG rules want a runtime folder that its owner alone can enter, hence the permissions.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    // Offscreen unless the caller chose a platform, so no display is needed. The variables set
    // here have to be in place before QApplication is built, which reads them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");

    QApplication aplicacao(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quopla"));
    QCoreApplication::setApplicationName(QStringLiteral("Quopla"));
    prepararambiente(o.base);

    // A child mode ends inside its function through sair; a missing argument reads as an empty
    // text or 0.
    if (modo == QLatin1String("--filho-arranque"))
        return filhoarranque(resto.value(0), resto.value(1).toInt());
    if (modo == QLatin1String("--filho-vazia"))
        return filhovazia(resto.value(0), resto.value(1).toInt(), resto.value(2).toInt());
#ifdef QUOPLA_BENCH_RELATORIOS
    if (modo == QLatin1String("--filho-relatorio"))
        return filhorelatorio(o.base, resto.value(0), resto.value(1).toInt() != 0, resto.value(2).toInt());
#endif
    if (modo == QLatin1String("--filho-perfil"))
        return filhoperfil(resto.value(0), resto.value(1).toInt(), resto.value(2).toInt());
    if (modo == QLatin1String("--filho-memoria"))
        return filhomemoria(resto.value(0));
    if (modo == QLatin1String("--filho-editor"))
        sair(QString::number(
            repetireditor(o.base, resto.value(0).toLongLong(), resto.value(1).toInt(), resto.value(2).toInt())));

    bancada b(o);
    return b.executar();
}
