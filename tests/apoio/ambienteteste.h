// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "apoio/ambientenucleo.h"
#include "platform/mensagem.h"

#include <QApplication>
#include <QList>
#include <QStringList>
#include <QUrl>

class frmprincipal;

// One window test's world: that of ambientenucleo, with every modal seam answered from queues instead of by a
// person.
class ambienteteste : public ambientenucleo {
public:
    explicit ambienteteste(const QDate& hoje = QDate(2026, 3, 15));
    ~ambienteteste() override;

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

    // A fresh main window, shown and exposed.
    frmprincipal* abrirprincipal();

    // Closes every loaded window; false when a top-level window is still visible afterwards.
    bool fecharjanelas();
};

class QTreeView;

namespace apoioteste {
// After QApplication: the application's names, a fixed locale, and the store's messages shown as boxes.
void prepararaplicacao();
// Whether the given columns of a list show their header and the text of every row whole: each one as wide as
// its header and its cells need (the style's own measure, past which it elides), and inside the list's width.
// false with what does not fit in motivo.
bool colunasinteiras(const QTreeView* lista, const QList<int>& colunas, QString& motivo);
} // namespace apoioteste

#define QUOPLA_TEST_MAIN(Classe)                                                                                       \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        apoioteste::prepararprocesso();                                                                                \
        QApplication app(argc, argv);                                                                                  \
        apoioteste::prepararaplicacao();                                                                               \
        Classe teste;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return apoioteste::executar(&teste, argc, argv);                                                               \
    }
