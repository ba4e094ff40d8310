// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

// One test's world without any window: a fresh folder that is the program's folder (so dados.mdb lives there)
// and holds the settings, and a pinned "today". Tests of the store, the list model and the exporter use it
// alone; the windows' tests use ambienteteste, which adds the modal seams.
class ambientenucleo {
public:
    explicit ambientenucleo(const QDate& hoje = QDate(2026, 3, 15));
    virtual ~ambientenucleo();

    QString pasta() const { return m_pasta.path(); }
    QString banco() const { return pasta() + QStringLiteral("/dados.mdb"); }

    void fixarhoje(const QDate& hoje);

    // Writes a reminder straight into the file, creating the table when needed; returns its key (0 on failure).
    qint64 inserir(const QString& dataarmazenada, const QString& titulo, const QString& descricao = QString());
    qint64 inserir(const QDate& dia, const QString& titulo, const QString& descricao = QString());
    // The reminders in the file as "data|titulo|descricao", in key order.
    QStringList conteudo() const;

    // Settings writes, in order, as "section/key=value".
    QStringList escritas;

    // What the store told the user, in order, when no window is there to show it (a test started by
    // QUOPLA_TEST_MAIN_NUCLEO).
    struct Relato {
        bool falha; // a failure, otherwise a notice
        QString titulo;
        QString texto;
    };
    QList<Relato> relatos;

private:
    QTemporaryDir m_pasta;
};

namespace apoioteste {
// Environment every test process needs before its application object: offscreen, 96 DPI, a private runtime and
// home. QUOPLA_ESCALA_TESTE, when set, scales the desktop by that factor (as QT_SCALE_FACTOR does).
void prepararprocesso();
// After a windowless application object: the application's names, a fixed locale, and the store's messages
// recorded in the current ambientenucleo.
void prepararnucleo();
// A file of the build or of the source tree that a test runs or reads, by the name of the variable its run was
// given (quopla_rodar in tests/CMakeLists.txt): no path is compiled into a test, so that every build folder
// shares the compiled tests. Ends the process, saying why, when the run was not given it (a test started by
// hand rather than through ctest).
QString caminho(const char* variavel);
// Runs the test object's functions, as QTest::qExec does. A run given QUOPLA_FUNCOES_A_PARTE (quopla_teste's
// SEPARATE), whose command line names no function, leaves out the functions listed there: runs of their own take
// them, so that a long test program spreads over the cores.
int executar(QObject* teste, int argc, char* argv[]);
// The given fields of every reminder in a reminder file, read-only and in key order, each row's values joined
// by '|' (by default "data|titulo|descricao"); integro, when given, tells whether the file passes SQLite's
// integrity check. Nothing when the file does not open.
QStringList lembretesdoarquivo(const QString& arquivo, bool* integro = nullptr,
                               const QString& campos = QStringLiteral("data, titulo, descricao"));
// Runs statements on a reminder file, in order and stopping at the first that fails, through a connection of the
// test's own, as another program would; whether all of them ran.
bool executarsql(const QString& arquivo, const QStringList& sqls);

// Another program's save under way: a connection of its own holds a reminder file's write lock for ms
// milliseconds on a thread of its own, then lets it go without writing. The lock is held once the constructor
// returns with obtido() true; the destructor waits for the release.
class outroescritor {
public:
    outroescritor(const QString& arquivo, int ms);
    ~outroescritor();
    outroescritor(const outroescritor&) = delete;
    outroescritor& operator=(const outroescritor&) = delete;

    bool obtido() const { return m_obtido; }

private:
    std::thread m_linha;
    bool m_obtido = false;
};
} // namespace apoioteste

#define QUOPLA_TEST_MAIN_NUCLEO(Classe)                                                                                \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        apoioteste::prepararprocesso();                                                                                \
        QCoreApplication app(argc, argv);                                                                              \
        apoioteste::prepararnucleo();                                                                                  \
        Classe teste;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return apoioteste::executar(&teste, argc, argv);                                                               \
    }
