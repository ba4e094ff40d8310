// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/mensagem.h"

#include <QApplication>
#include <QDate>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <memory>
#include <thread>

class frmprincipal;

// One test's world: a fresh folder that is the program's folder (so dados.mdb lives there) and holds the
// settings, a pinned "today", and every modal seam answered from queues instead of by a person.
class ambienteteste {
public:
    explicit ambienteteste(const QDate& hoje = QDate(2026, 3, 15));
    ~ambienteteste();

    QString pasta() const { return m_pasta.path(); }
    QString banco() const { return pasta() + QStringLiteral("/dados.mdb"); }

    void fixarhoje(const QDate& hoje);

    // Writes a reminder straight into the file, creating the table when needed; returns its key (0 on failure).
    qint64 inserir(const QString& dataarmazenada, const QString& titulo, const QString& descricao = QString());
    qint64 inserir(const QDate& dia, const QString& titulo, const QString& descricao = QString());
    // The reminders in the file as "data|titulo|descricao", in key order.
    QStringList conteudo() const;

    // Message boxes shown, in order. Questions take the next queued answer; a question with none queued is
    // answered No and recorded in semresposta, which fails the test at cleanup.
    QList<mensagem::Caixa> caixas;
    QList<mensagem::Resposta> respostas;
    int semresposta = 0;

    // Save dialogs: the next file names to give (an empty text cancels), and what each dialog was asked.
    QStringList arquivos;
    QStringList dialogos;       // "title|filter|initial name"
    QStringList pastasdialogos; // the folder each dialog started in

    // What the shell was asked to open, and whether it manages to.
    QList<QUrl> abertos;
    bool shellabre = true;

    // Settings writes, in order, as "section/key=value".
    QStringList escritas;

    // A fresh main window, shown and exposed.
    frmprincipal* abrirprincipal();

    // Closes every loaded window; false when a top-level window is still visible afterwards.
    bool fecharjanelas();

private:
    QTemporaryDir m_pasta;
};

class QTreeView;

namespace apoioteste {
// Environment every test process needs before QApplication: offscreen, 96 DPI, a private runtime and home.
// QUOPLA_ESCALA_TESTE, when set, scales the desktop by that factor (as QT_SCALE_FACTOR does) for this process.
void prepararprocesso();
// After QApplication: the application's names and a fixed locale.
void prepararaplicacao();
// Whether the given columns of a list show their header and the text of every row whole: each one as wide as
// its header and its cells need (the style's own measure, past which it elides), and inside the list's width.
// false with what does not fit in motivo.
bool colunasinteiras(const QTreeView* lista, const QList<int>& colunas, QString& motivo);
// The given fields of every reminder in a reminder file, read-only and in key order, each row's values joined
// by '|' (by default "data|titulo|descricao"); integro, when given, tells whether the file passes SQLite's
// integrity check. Nothing when the file does not open.
QStringList lembretesdoarquivo(const QString& arquivo, bool* integro = nullptr,
                               const QString& campos = QStringLiteral("data, titulo, descricao"));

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

#define QUOPLA_TEST_MAIN(Classe)                                                                                       \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        apoioteste::prepararprocesso();                                                                                \
        QApplication app(argc, argv);                                                                                  \
        apoioteste::prepararaplicacao();                                                                               \
        Classe teste;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&teste, argc, argv);                                                                       \
    }
