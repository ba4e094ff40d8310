// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of repeating reminders, as ratios measured in one run: the day's move of every repeating reminder
// against a raw UPDATE of the same rows in one transaction; and whole `quopla list` runs, with nothing to move,
// on a file where many reminders repeat against the same file where none does, and against the sqlite3 shell.
// Arguments: [--n TOTAL] [--repetem N] [--repeticoes R] [--pasta DIR].
#include "platform/pastas.h"
#include "platform/relogio.h"
#include "store/datas.h"
#include "store/lembretes.h"
#include "store/modgeral.h"
#include "store/repeticao.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

const char* const regrasdoeditor[] = {
    "FREQ=DAILY", "FREQ=WEEKLY", "FREQ=WEEKLY;INTERVAL=2", "FREQ=MONTHLY", "FREQ=MONTHLY;BYMONTHDAY=-1", "FREQ=YEARLY"};

bool executar(sqlite3* banco, const char* sql)
{
    char* erro = nullptr;
    if (sqlite3_exec(banco, sql, nullptr, nullptr, &erro) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "sqlite: %s\n", erro);
    sqlite3_free(erro);
    return false;
}

// A file of total reminders, `repetem` of them spread evenly and repeating from an anchor weeks, months or years
// back, dated dia: nothing needs moving on dia, and everything repeating does on the day after.
bool gerar(const QString& arquivo, qint64 total, qint64 repetem, const QDate& dia)
{
    QFile::remove(arquivo);
    // The program's own schema and indexes first.
    pastas::definirprograma(QFileInfo(arquivo).absolutePath());
    modgeral::conectarbanco();
    modgeral::liberar();
    sqlite3* banco = nullptr;
    if (sqlite3_open(arquivo.toUtf8().constData(), &banco) != SQLITE_OK)
        return false;
    bool ok = executar(banco, "BEGIN") &&
              executar(banco, "CREATE TABLE IF NOT EXISTS repeticao (id INTEGER PRIMARY KEY, regra TEXT NOT NULL, "
                              "ancora TEXT NOT NULL)");
    sqlite3_stmt* lembrete = nullptr;
    sqlite3_stmt* regra = nullptr;
    sqlite3_prepare_v2(banco, "INSERT INTO lembrete (data, titulo, descricao) VALUES (?, ?, '')", -1, &lembrete,
                       nullptr);
    sqlite3_prepare_v2(banco, "INSERT INTO repeticao VALUES (?, ?, ?)", -1, &regra, nullptr);
    const QByteArray data = datas::textoarmazenado(dia).toLatin1();
    // The reminders that do not repeat lie in the past, as old reminders do in a file kept for years.
    const QByteArray passada = datas::textoarmazenado(dia.addDays(-400)).toLatin1();
    const qint64 passo = repetem > 0 ? total / repetem : total + 1;
    for (qint64 i = 0; ok && i < total; ++i) {
        const QByteArray titulo = "reminder " + QByteArray::number(i);
        const bool repete = i % passo == 0 && i / passo < repetem;
        sqlite3_bind_text(lembrete, 1, (repete ? data : passada).constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(lembrete, 2, titulo.constData(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(lembrete) == SQLITE_DONE;
        sqlite3_reset(lembrete);
        if (ok && repete) {
            const char* r = regrasdoeditor[(i / passo) % 6];
            // Anchored so that dia is an occurrence of each rule: whole weeks, months or years before it.
            const int k = 1 + int(i % 7);
            QDate ancora = dia.addDays(-7 * 2 * k);
            if (r[5] == 'M')
                ancora = dia.addMonths(-k);
            else if (r[5] == 'Y')
                ancora = dia.addYears(-k);
            if (QByteArray(r).contains("BYMONTHDAY=-1"))
                ancora = QDate(ancora.year(), ancora.month(), ancora.daysInMonth());
            const QByteArray textoancora = datas::textoarmazenado(ancora).toLatin1();
            sqlite3_bind_int64(regra, 1, sqlite3_last_insert_rowid(banco));
            sqlite3_bind_text(regra, 2, r, -1, SQLITE_STATIC);
            sqlite3_bind_text(regra, 3, textoancora.constData(), -1, SQLITE_TRANSIENT);
            ok = sqlite3_step(regra) == SQLITE_DONE;
            sqlite3_reset(regra);
        }
    }
    sqlite3_finalize(lembrete);
    sqlite3_finalize(regra);
    ok = ok && executar(banco, "COMMIT");
    sqlite3_close(banco);
    return ok;
}

bool copiar(const QString& de, const QString& para)
{
    QFile::remove(para);
    return QFile::copy(de, para);
}

// The same rows written as the move writes them, straight through the engine: the floor.
double updatebruto(const QString& arquivo, const QList<std::pair<qint64, QByteArray>>& mudancas)
{
    sqlite3* banco = nullptr;
    sqlite3_open(arquivo.toUtf8().constData(), &banco);
    executar(banco, "PRAGMA synchronous = EXTRA");
    QElapsedTimer t;
    t.start();
    executar(banco, "BEGIN");
    sqlite3_stmt* c = nullptr;
    sqlite3_prepare_v2(banco, "UPDATE lembrete SET data = ? WHERE rowid = ?", -1, &c, nullptr);
    for (const auto& [chave, data] : mudancas) {
        sqlite3_bind_text(c, 1, data.constData(), int(data.size()), SQLITE_STATIC);
        sqlite3_bind_int64(c, 2, chave);
        sqlite3_step(c);
        sqlite3_reset(c);
    }
    sqlite3_finalize(c);
    executar(banco, "COMMIT");
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(banco);
    return ms;
}

// What the move will write, read back from a moved copy.
QList<std::pair<qint64, QByteArray>> movidas(const QString& arquivo, const QByteArray& antes)
{
    QList<std::pair<qint64, QByteArray>> r;
    sqlite3* banco = nullptr;
    sqlite3_open(arquivo.toUtf8().constData(), &banco);
    sqlite3_stmt* c = nullptr;
    sqlite3_prepare_v2(banco, "SELECT rowid, data FROM lembrete WHERE data > ?", -1, &c, nullptr);
    sqlite3_bind_text(c, 1, antes.constData(), int(antes.size()), SQLITE_STATIC);
    while (sqlite3_step(c) == SQLITE_ROW)
        r.append({sqlite3_column_int64(c, 0), QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(c, 1)))});
    sqlite3_finalize(c);
    sqlite3_close(banco);
    return r;
}

double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// One whole run of a program, its output thrown away; milliseconds, or -1 when it failed.
double rodar(const QString& programa, const QStringList& argumentos, QByteArray* erro = nullptr,
             const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(programa, argumentos);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (erro)
        *erro = p.readAllStandardError();
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const auto opcao = [&](const char* nome, const QString& padrao) {
        const qsizetype i = args.indexOf(QLatin1String(nome));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : padrao;
    };
    const qint64 total = opcao("--n", QStringLiteral("1000000")).toLongLong();
    const qint64 repetem = opcao("--repetem", QString::number(total / 10)).toLongLong();
    const int repeticoes = opcao("--repeticoes", QStringLiteral("5")).toInt();
    QTemporaryDir temporaria;
    const QString pasta = opcao("--pasta", temporaria.path());
    QDir().mkpath(pasta);
    modgeral::definirrelator([](const QString&, const QString& t) { std::fprintf(stderr, "%s\n", qPrintable(t)); });

    // The move: every repeating reminder on yesterday, moved at today's first open.
    const QDate ontem(2026, 3, 14);
    const QDate hoje = ontem.addDays(1);
    const QString modelo = pasta + QStringLiteral("/modelo/dados.mdb");
    QDir().mkpath(QFileInfo(modelo).absolutePath());
    std::fprintf(stderr, "making %lld reminders, %lld repeating...\n", total, repetem);
    if (!gerar(modelo, total, repetem, ontem))
        return 2;

    QList<double> movimento;
    QList<double> bruto;
    qint64 movidos = 0;
    for (int r = 0; r < repeticoes; ++r) {
        const QString copia = pasta + QStringLiteral("/mover/dados.mdb");
        QDir().mkpath(QFileInfo(copia).absolutePath());
        copiar(modelo, copia);
        pastas::definirprograma(QFileInfo(copia).absolutePath());
        // Opened on the day its dates hold, so the full check of the file and the open are not timed.
        relogio::fixar(QDateTime(ontem, QTime(12, 0)));
        modgeral::conectarbanco();
        QElapsedTimer t;
        t.start();
        const QString motivo = repeticao::avancar(hoje);
        movimento.append(double(t.nsecsElapsed()) / 1e6);
        modgeral::liberar();
        if (!motivo.isEmpty()) {
            std::fprintf(stderr, "the move failed: %s\n", qPrintable(motivo));
            return 2;
        }
        const auto mudancas = movidas(copia, datas::textoarmazenado(ontem).toLatin1());
        movidos = mudancas.size();
        const QString outra = pasta + QStringLiteral("/bruto.mdb");
        copiar(modelo, outra);
        bruto.append(updatebruto(outra, mudancas));
    }

    // Later starts: nothing to move (every date is today or later), with the rules and without them.
    const QDate real = QDate::currentDate();
    const QString comregras = pasta + QStringLiteral("/comregras/dados.mdb");
    const QString semregras = pasta + QStringLiteral("/semregras/dados.mdb");
    QDir().mkpath(QFileInfo(comregras).absolutePath());
    QDir().mkpath(QFileInfo(semregras).absolutePath());
    if (!gerar(comregras, total, repetem, real.addDays(1)) || !gerar(semregras, total, 0, real.addDays(1)))
        return 2;
    {
        sqlite3* b = nullptr;
        sqlite3_open(semregras.toUtf8().constData(), &b);
        executar(b, "DROP TABLE repeticao");
        sqlite3_close(b);
    }
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), pasta + QStringLiteral("/xdg"));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta + QStringLiteral("/xdg"));
    const QString programa = QStringLiteral(QUOPLA_PROGRAMA);
    // One run each first: the day's backup of each file and the page cache.
    for (const QString& f : {comregras, semregras})
        rodar(programa, {QStringLiteral("--file"), f, QStringLiteral("list")}, nullptr, ambiente);
    QList<double> com, sem, shell, primeira;
    for (int r = 0; r < repeticoes; ++r) {
        // As the day's first start: the day of the last move forgotten, so every rule is read.
        {
            sqlite3* b = nullptr;
            sqlite3_open(comregras.toUtf8().constData(), &b);
            executar(b, "DELETE FROM repeticaodia");
            sqlite3_close(b);
        }
        primeira.append(
            rodar(programa, {QStringLiteral("--file"), comregras, QStringLiteral("list")}, nullptr, ambiente));
        com.append(rodar(programa, {QStringLiteral("--file"), comregras, QStringLiteral("list")}, nullptr, ambiente));
        sem.append(rodar(programa, {QStringLiteral("--file"), semregras, QStringLiteral("list")}, nullptr, ambiente));
        shell.append(rodar(QStringLiteral("sqlite3"),
                           {semregras, QStringLiteral("SELECT rowid, data, titulo FROM lembrete ORDER BY rowid")}));
    }
    // The libraries a listing loads, with rules and with none.
    ambiente.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    QByteArray carregadascom, carregadassem;
    rodar(programa, {QStringLiteral("--file"), comregras, QStringLiteral("list")}, &carregadascom, ambiente);
    rodar(programa, {QStringLiteral("--file"), semregras, QStringLiteral("list")}, &carregadassem, ambiente);
    const auto bibliotecas = [](const QByteArray& saida) {
        QStringList r;
        for (const QByteArray& linha : saida.split('\n'))
            if (const qsizetype i = linha.indexOf("file="); i >= 0 && linha.contains("[0];  needed by"))
                r.append(QString::fromUtf8(linha.mid(i + 5, linha.indexOf(' ', i) - i - 5)));
        r.removeDuplicates();
        r.sort();
        return r;
    };
    const QStringList carregadas = bibliotecas(carregadassem);
    const bool mesmas = !carregadas.isEmpty() && bibliotecas(carregadascom) == carregadas;

    const double rmov = mediana(movimento) / mediana(bruto);
    const double rcom = mediana(com) / mediana(sem);
    const double rshell = mediana(com) / mediana(shell);
    const double rprimeira = mediana(primeira) / mediana(sem);
    std::printf("repeating reminders: %lld reminders, %lld repeating, %lld moved, median of %d runs\n", total, repetem,
                movidos, repeticoes);
    std::printf("  %-52s %9.1f ms  floor %9.1f ms  %5.2fx  target <= 2.00x  %s\n",
                "the day's move (floor: raw UPDATE of the same rows)", mediana(movimento), mediana(bruto), rmov,
                rmov <= 2.0 ? "PASS" : "FALLS SHORT");
    std::printf("  %-52s %9.1f ms  floor %9.1f ms  %5.2fx  target <= 1.10x  %s\n",
                "quopla list, nothing to move (floor: nothing repeats)", mediana(com), mediana(sem), rcom,
                rcom <= 1.1 ? "PASS" : "FALLS SHORT");
    std::printf("  %-52s %9.1f ms  floor %9.1f ms  %5.2fx  (once a day)\n",
                "quopla list, the day's first (floor: nothing repeats)", mediana(primeira), mediana(sem), rprimeira);
    std::printf("  %-52s %9.1f ms  floor %9.1f ms  %5.2fx  (as before: see terminalbench)\n",
                "quopla list with rules (floor: sqlite3 shell)", mediana(com), mediana(shell), rshell);
    std::printf("  %-52s %s (%lld libraries)\n", "quopla list loads the same libraries with rules",
                mesmas ? "PASS" : "FALLS SHORT", qint64(carregadas.size()));
    return rmov <= 2.0 && rcom <= 1.1 && mesmas ? 0 : 1;
}
