// SPDX-License-Identifier: GPL-3.0-or-later
// The find benchmark: each keystroke of the main window's find bar at a million reminders, from the key to the
// list painted, and what the find index costs: its size, and the time it adds to an open, an add, an edit and an
// import-sized transaction, each measured against a copy of the same file without the index in the same run.
#include "gerador.h"
#include "medicao.h"

#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "platform/configuracoes.h"
#include "platform/pastas.h"
#include "platform/relogio.h"
#include "store/busca.h"
#include "store/lembretes.h"
#include "store/modgeral.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

const QDate hojegerador(2026, 3, 15);

void dizer(const QString& t)
{
    std::fprintf(stderr, "%s\n", qPrintable(t));
    std::fflush(stderr);
}

bool copiar(const QString& de, const QString& para)
{
    QFile::remove(para);
    return QFile::copy(de, para);
}

// The file without the find index: what every figure here is set against.
bool semindice(const QString& arquivo)
{
    modgeral::liberar();
    bool ok = false;
    {
        QSqlDatabase b = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("semindice"));
        b.setDatabaseName(arquivo);
        ok = b.open();
        QSqlQuery q(b);
        for (const char* s :
             {"DROP TRIGGER IF EXISTS lembrete_busca_insercao", "DROP TRIGGER IF EXISTS lembrete_busca_alteracao",
              "DROP TRIGGER IF EXISTS lembrete_busca_remocao", "DROP TABLE IF EXISTS lembrete_busca",
              "DROP TABLE IF EXISTS lembrete_busca_pendente", "DROP TABLE IF EXISTS lembrete_busca_estado", "VACUUM"})
            ok = ok && q.exec(QLatin1String(s));
        b.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("semindice"));
    return ok;
}

// Pages of the file and of the index's tables.
QPair<qint64, qint64> tamanhos(const QString& arquivo)
{
    QPair<qint64, qint64> r{0, 0};
    {
        QSqlDatabase b = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tamanho"));
        b.setDatabaseName(arquivo);
        if (b.open()) {
            QSqlQuery q(b);
            if (q.exec(QStringLiteral("SELECT sum(pgsize), sum(CASE WHEN name LIKE 'lembrete_busca%' THEN pgsize "
                                      "ELSE 0 END) FROM dbstat")) &&
                q.next())
                r = {q.value(0).toLongLong(), q.value(1).toLongLong()};
        }
        b.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tamanho"));
    return r;
}

// Medians of an open, an add and an edit (each its own transaction, as the editor writes), and one transaction of
// import adds, on the file as it is.
struct custos {
    double abertura = 0;
    double adicao = 0;
    double edicao = 0;
    double importacao = 0;
};

custos medircustos(const QString& arquivo, int repeticoes, int nimportacao)
{
    pastas::definirarquivo(arquivo);
    custos c;
    QList<double> v;
    modgeral::conectarbanco();
    for (int i = 0; i < repeticoes; ++i)
        v.append(cronometrar([] { modgeral::conectarbanco(); }));
    c.abertura = mediana(v);
    v.clear();
    QList<qint64> chaves;
    for (int i = 0; i < repeticoes; ++i)
        v.append(cronometrar([&] {
            lembretes::numatransacao([&] {
                chaves.append(
                    lembretes::adicionar({QStringLiteral("2026/03/20"), QStringLiteral("Conta de água e luz %1").arg(i),
                                          QStringLiteral("Pagar até sexta-feira")}));
            });
        }));
    c.adicao = mediana(v);
    v.clear();
    for (int i = 0; i < repeticoes; ++i)
        v.append(cronometrar([&] {
            lembretes::numatransacao([&] {
                lembretes::atualizar(chaves[i], {QStringLiteral("2026/03/21"), QStringLiteral("Conta paga %1").arg(i),
                                                 QStringLiteral("Paga na quinta-feira")});
            });
        }));
    c.edicao = mediana(v);
    c.importacao = cronometrar([&] {
        lembretes::numatransacao([&] {
            for (int i = 0; i < nimportacao; ++i)
                lembretes::adicionar({QStringLiteral("2026/05/%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("Evento importado número %1").arg(i),
                                      QStringLiteral("Descrição do evento %1, com acentos e 🎆").arg(i)});
        });
    });
    modgeral::liberar();
    return c;
}

// The longest the window's thread went without turning to its events, watched by a timer every few milliseconds.
class vigia {
public:
    vigia()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_pior = std::max(m_pior, double(m_desde.nsecsElapsed()) / 1e6 - 5);
            m_desde.start();
        });
        m_timer.start();
        m_desde.start();
    }
    void recomecar()
    {
        m_pior = 0;
        m_desde.start();
    }
    double pior() const { return m_pior; }

private:
    QTimer m_timer;
    QElapsedTimer m_desde;
    double m_pior = 0;
};

// Each keystroke of a text typed into the find bar over the "todos" view: how long the window takes each key typed
// back to back (the search runs on its own thread meanwhile), then each prefix on its own, from its key to the
// list painted with the first rows found ("first screen"), and to the last part and count shown ("complete"), and
// the longest the window was kept from its events while the list filled.
QList<medicao> mediracoes(const QString& arquivo, qint64 n, const QStringList& textos)
{
    QList<medicao> tabela;
    pastas::definirarquivo(arquivo);
    configuracoes::gravar(QStringLiteral("Preferencias"), QStringLiteral("Exibir"), QStringLiteral("Todos"));
    frmprincipal janela;
    janela.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    janela.abrirbusca();
    QLineEdit* caixa = janela.txtbusca();
    const auto pintar = [&] { janela.lstlista()->viewport()->repaint(); };
    const auto primeiratela = [&] {
        while (janela.buscando())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        pintar();
    };
    const auto completa = [&] {
        while (janela.buscando() || janela.preenchendo())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        pintar();
    };
    vigia v;
    const auto linha = [&](const QString& passo, qint64 linhas, double ms) {
        tabela.append({n, passo, linhas, ms, 0, QString(), 0});
    };
    const auto pior = [](const QList<double>& l) { return l.isEmpty() ? 0 : *std::max_element(l.begin(), l.end()); };
    for (const QString& texto : textos) {
        QList<double> teclas;
        caixa->clear();
        completa();
        for (const QChar c : texto)
            teclas.append(cronometrar([&] {
                caixa->insert(QString(c));
                for (int i = 0; i < 3; ++i)
                    QCoreApplication::processEvents();
                pintar();
            }));
        const double tela = cronometrar(primeiratela);
        const double tudo = tela + cronometrar(completa);
        const qint64 linhas = janela.lstlista()->modelo()->rowCount();
        linha(QStringLiteral("find bar, each key of \"%1\" typed back to back (worst %2 ms)")
                  .arg(texto)
                  .arg(pior(teclas), 0, 'f', 1),
              linhas, mediana(teclas));
        linha(QStringLiteral("  from the last key to the first screen painted"), linhas, tela);
        linha(QStringLiteral("  from the last key to the list complete"), linhas, tudo);
        dizer(QStringLiteral("typing %1: median %2 ms, worst %3 ms a key; first screen %4 ms, complete %5 ms after "
                             "the last key, %6 rows")
                  .arg(texto)
                  .arg(mediana(teclas))
                  .arg(pior(teclas))
                  .arg(tela)
                  .arg(tudo)
                  .arg(linhas));
        // Each prefix alone, as a slow typist waits for it.
        QList<double> telas;
        QList<double> tudos;
        QList<double> parados;
        caixa->clear();
        completa();
        for (const QChar c : texto) {
            v.recomecar();
            telas.append(cronometrar([&] {
                caixa->insert(QString(c));
                primeiratela();
            }));
            tudos.append(telas.last() + cronometrar(completa));
            parados.append(v.pior());
        }
        linha(QStringLiteral("find bar, each prefix of \"%1\" to its first screen painted (worst %2 ms)")
                  .arg(texto)
                  .arg(pior(telas), 0, 'f', 1),
              linhas, mediana(telas));
        linha(QStringLiteral("  the same to the list complete (worst %1 ms)").arg(pior(tudos), 0, 'f', 1), linhas,
              mediana(tudos));
        linha(QStringLiteral("  the window kept from its events meanwhile, longest (worst %1 ms)")
                  .arg(pior(parados), 0, 'f', 1),
              linhas, mediana(parados));
        dizer(QStringLiteral("each prefix of %1: first screen median %2 ms, worst %3 ms; complete median %4 ms, "
                             "worst %5 ms; window held at most %6 ms")
                  .arg(texto)
                  .arg(mediana(telas))
                  .arg(pior(telas))
                  .arg(mediana(tudos))
                  .arg(pior(tudos))
                  .arg(pior(parados)));
        QStringList cada;
        for (qsizetype i = 0; i < telas.size(); ++i)
            cada << QStringLiteral("%1/%2/%3")
                        .arg(telas[i], 0, 'f', 0)
                        .arg(tudos[i], 0, 'f', 0)
                        .arg(parados[i], 0, 'f', 0);
        dizer(QStringLiteral("  per prefix, first screen/complete/window held ms: ") + cada.join(QLatin1Char(' ')));
    }
    janela.fecharbusca();
    janela.close();
    return tabela;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication aplicacao(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quopla"));
    QCoreApplication::setApplicationName(QStringLiteral("Quopla"));
    QString base = QDir::currentPath() + QStringLiteral("/bench-dados");
    qint64 n = 1000000;
    int repeticoes = 21;
    int nimportacao = 100000;
    const QStringList a = QCoreApplication::arguments();
    // Only the find bar's keys, on the file with its index a previous --so-teclas run kept (made when missing).
    const bool soteclas = a.contains(QLatin1String("--so-teclas"));
    for (int i = 1; i + 1 < a.size(); i += 2) {
        if (a[i] == QLatin1String("--so-teclas"))
            --i;
        if (a[i] == QLatin1String("--base"))
            base = QDir(a[i + 1]).absolutePath();
        else if (a[i] == QLatin1String("--n"))
            n = a[i + 1].toLongLong();
        else if (a[i] == QLatin1String("--repeticoes"))
            repeticoes = a[i + 1].toInt();
        else if (a[i] == QLatin1String("--importacao"))
            nimportacao = a[i + 1].toInt();
    }
    QDir().mkpath(base);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, base + QStringLiteral("/config"));
    relogio::fixar(QDateTime(hojegerador, QTime(10, 30, 0)));

    QString erro;
    const QString pasta = gerador::preparar(base, n, 20260315, hojegerador, erro);
    if (pasta.isEmpty()) {
        dizer(QStringLiteral("cannot make the database: ") + erro);
        return 1;
    }
    const QString original = pasta + QStringLiteral("/dados.mdb");
    const QString com = base + QStringLiteral("/busca-com.mdb");
    const QString sem = base + QStringLiteral("/busca-sem.mdb");
    QList<medicao> tabela;
    const QStringList textos{QStringLiteral("Žižek İstanbul ü"), QStringLiteral("aniversário")};
    if (soteclas) {
        const QString guardado = base + QStringLiteral("/busca-teclas.mdb");
        if (!QFile::exists(guardado) && !copiar(original, guardado))
            return 1;
        pastas::definirarquivo(guardado);
        modgeral::conectarbanco();
        modgeral::liberar();
        tabela += mediracoes(guardado, n, textos);
        imprimirtabela(tabela);
        imprimircarga();
        return 0;
    }

    // The first open that can write builds the index.
    if (!copiar(original, com) || !semindice(com) || !copiar(com, sem))
        return 1;
    pastas::definirarquivo(com);
    const double construcao = cronometrar([] { modgeral::conectarbanco(); });
    const bool emuso = busca::emuso();
    modgeral::liberar();
    dizer(QStringLiteral("index built in %1 ms (in use: %2)").arg(construcao).arg(emuso));
    tabela.append({n, QStringLiteral("find index built at the first open"), n, construcao, 0, QString(), 0});
    const auto [total, indice] = tamanhos(com);
    const auto [totalsem, zero] = tamanhos(sem);
    Q_UNUSED(zero);
    dizer(QStringLiteral("file %1 MiB with the index (%2 MiB of it), %3 MiB without")
              .arg(double(total) / 1048576, 0, 'f', 1)
              .arg(double(indice) / 1048576, 0, 'f', 1)
              .arg(double(totalsem) / 1048576, 0, 'f', 1));

    // The same index built in pieces, as the main window builds a large file's behind itself: how long in all, and
    // the longest one piece held the file (what a save waits for, at worst).
    {
        const QString partes = base + QStringLiteral("/busca-partes.mdb");
        if (!copiar(sem, partes))
            return 1;
        pastas::definirarquivo(partes);
        busca::definirconstrucao(false);
        modgeral::conectarbanco();
        modgeral::liberar();
        QElapsedTimer peca;
        double maislonga = 0;
        int pecas = 0;
        busca::definirconstrucaoempartes(busca::linhasporpartepadrao, [&] {
            maislonga = std::max(maislonga, double(peca.nsecsElapsed()) / 1e6);
            ++pecas;
            peca.start();
        });
        const std::atomic<bool> segue{false};
        bool pronto = false;
        peca.start();
        const double empartes = cronometrar([&] { pronto = busca::construirempartes(partes, segue); });
        busca::definirconstrucaoempartes();
        busca::definirconstrucao(true);
        modgeral::conectarbanco();
        pronto = pronto && busca::emuso();
        modgeral::liberar();
        const auto [totalpartes, indicepartes] = tamanhos(partes);
        Q_UNUSED(totalpartes);
        dizer(QStringLiteral("index built in %1 pieces in %2 ms, the longest %3 ms (whole: %4), %5 MiB")
                  .arg(pecas + 1)
                  .arg(empartes)
                  .arg(maislonga)
                  .arg(pronto)
                  .arg(double(indicepartes) / 1048576, 0, 'f', 1));
        tabela.append({n,
                       QStringLiteral("find index built in %1 pieces behind the window (longest %2 ms; %3 MiB)")
                           .arg(pecas + 1)
                           .arg(maislonga, 0, 'f', 0)
                           .arg(double(indicepartes) / 1048576, 0, 'f', 1),
                       n, empartes, construcao, QStringLiteral("the same built at the first open"), 0});
        QFile::remove(partes);
        pastas::definirarquivo(com);
    }

    // What typing costs, on the file with its index. A phrase of the generated text's words, rarer at each key,
    // and a word found in about half the reminders.
    tabela += mediracoes(com, n, textos);

    // What the index adds to the store's writes and opens.
    const QString comcopia = base + QStringLiteral("/busca-com-escrita.mdb");
    if (!copiar(com, comcopia) || !copiar(sem, sem + QStringLiteral(".escrita")))
        return 1;
    const custos ccom = medircustos(comcopia, repeticoes, nimportacao);
    busca::definirindice(false);
    const custos csem = medircustos(sem + QStringLiteral(".escrita"), repeticoes, nimportacao);
    busca::definirindice(true);
    const QString piso = QStringLiteral("the same without the index");
    tabela.append({n, QStringLiteral("open (conectarbanco)"), 0, ccom.abertura, csem.abertura, piso, 0});
    tabela.append({n, QStringLiteral("add, one transaction"), 1, ccom.adicao, csem.adicao, piso, 0});
    tabela.append({n, QStringLiteral("edit, one transaction"), 1, ccom.edicao, csem.edicao, piso, 0});
    tabela.append({n, QStringLiteral("import-sized transaction of adds"), nimportacao, ccom.importacao, csem.importacao,
                   piso, 0});
    tabela.append({n,
                   QStringLiteral("index size: %1 MiB of %2 MiB (without: %3 MiB)")
                       .arg(double(indice) / 1048576, 0, 'f', 1)
                       .arg(double(total) / 1048576, 0, 'f', 1)
                       .arg(double(totalsem) / 1048576, 0, 'f', 1),
                   0, 0, 0, QString(), 0});
    imprimirtabela(tabela);
    imprimircarga();
    for (const QString& f : {com, sem, comcopia, sem + QStringLiteral(".escrita")})
        QFile::remove(f);
    return 0;
}
