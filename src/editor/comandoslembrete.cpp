// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/comandoslembrete.h"

#include "editor/frmlembretesys.h"
#include "lista/janelaprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "platform/formularios.h"
#include "platform/mensagem.h"
#include "store/falhabanco.h"
#include "store/lembretes.h"
#include "store/modgeral.h"

#include <QPushButton>

namespace {

frmlembretesys* mostrareditor()
{
    return qobject_cast<frmlembretesys*>(
        formularios::mostrar(QStringLiteral("frmlembretesys"), [] { return new frmlembretesys; }));
}

// The selected row of the main list, or -1 after telling the user there is none.
int linhaescolhida(janelaprincipal& principal)
{
    listalembretes* lista = principal.lstlista();
    const int linha = lista->linhaselecionada();
    // An empty model counts as no selection, whatever row the view still reports.
    if (lista->modelo()->rowCount() == 0 || linha < 0) {
        mensagem::mostrar(principal.janela(), mensagem::Icone::Aviso, QStringLiteral("Editar"),
                          QStringLiteral("No reminder was selected!"));
        return -1;
    }
    return linha;
}

void erro(janelaprincipal& principal, const QString& descricao)
{
    mensagem::mostrar(principal.janela(), mensagem::Icone::Critico, QStringLiteral("Erro"),
                      QStringLiteral("The following error occurred: ") + descricao);
}

QString textocampo(const conjuntoregistros& r, const char* nome)
{
    return r.campo(QLatin1String(nome)).toString();
}

} // namespace

namespace comandoslembrete {

void novo(janelaprincipal&)
{
    frmlembretesys* editor = mostrareditor();
    // The caption is what makes the editor's save add a reminder instead of changing one.
    editor->setWindowTitle(frmlembretesys::legendaadicionar());
}

void editar(janelaprincipal& principal)
{
    const int linha = linhaescolhida(principal);
    if (linha < 0)
        return;
    const qint64 chave = principal.lstlista()->modelo()->chave(linha);

    // Read the reminder before touching the editor, so a reminder removed since the list was loaded leaves the
    // editor as it was instead of opening it on empty fields.
    lembrete achado;
    lembretegravado gravado;
    try {
        lembretes::abrirchave(chave);
        conjuntoregistros& r = *modgeral::registros;
        if (r.fim()) {
            r.fechar();
            erro(principal, QStringLiteral("the selected reminder no longer exists; it may have been removed"));
            return;
        }
        achado = lembrete{textocampo(r, "Data"), textocampo(r, "titulo"), textocampo(r, "descricao")};
        // Taken before the record set is closed; the editor hands it back to lembretes::atualizar
        // when the user saves.
        gravado = lembretes::gravadoatual();
        r.fechar();
    } catch (const falhabanco& e) {
        erro(principal, e.descricao());
        return;
    }

    frmlembretesys* editor = mostrareditor();
    editor->setWindowTitle(frmlembretesys::legendaeditar());
    editor->cmdacao()->setText(frmlembretesys::legendaeditar());
    modgeral::consultaedicao = chave;
    // Filled after the editor exists, because its constructor puts in today's date and the
    // starting description, which these values must replace.
    editor->preencher(achado, gravado);
}

void remover(janelaprincipal& principal)
{
    const int linha = linhaescolhida(principal);
    if (linha < 0)
        return;
    modelolista* modelo = principal.lstlista()->modelo();
    const qint64 chave = modelo->chave(linha);
    const QString titulo = modelo->celula(linha, 1);
    if (mensagem::perguntar(principal.janela(), QStringLiteral("Remove"),
                            QStringLiteral("Are you sure that desire remove the reminder ") + titulo +
                                QStringLiteral("?")) != mensagem::Resposta::Sim)
        return;
    try {
        // Only the row the user picked, even when other reminders share its title. In a transaction of its own,
        // so that it waits its turn behind another program's save like the editor's saves do.
        lembretes::numatransacao([chave] { lembretes::remover(chave); });
    } catch (const falhabanco& e) {
        erro(principal, e.descricao());
        return;
    }
    principal.carregarlista();
}

} // namespace comandoslembrete
