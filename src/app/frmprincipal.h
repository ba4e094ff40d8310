// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lista/janelaprincipal.h"
#include "store/versaobanco.h"

#include <QMainWindow>
#include <atomic>
#include <memory>

namespace busca {
struct parte;
struct resultado;
} // namespace busca

class QLabel;
class QLineEdit;
class QThread;
class QTimer;
class QMenu;
class QProgressBar;
class QToolBar;
class QWindow;
class barrastatus;
class listalembretes;
class sincronizador;

// The main window: the reminder list under one of five views, and the routing of every command.
class frmprincipal : public QMainWindow, public janelaprincipal {
    Q_OBJECT

public:
    explicit frmprincipal(QWidget* parent = nullptr);
    ~frmprincipal() override;

    // The main window while one exists.
    static frmprincipal* principal();

    QWidget* janela() override { return this; }
    void carregarlista() override;
    QString descricaolista() const override;
    // The find bar: opened by the Find command, it filters the view's rows to those holding its text.
    void abrirbusca();
    void fecharbusca();
    QLineEdit* txtbusca() const { return m_textobusca; }
    // Whether a search of the find bar is waiting to start or under way with none of its rows shown yet.
    bool buscando() const;
    // Whether the list shows the first rows a search found while it goes on looking for the rest.
    bool preenchendo() const;
    // Whether the find index of a large file is being built behind the window.
    bool construindoindice() const { return m_construcao != nullptr; }
    // Applies the stored font and colours to the list and paints its row stripes.
    void CarregarConfigSoft();
    // Runs the command of a toolbar button by its key; an unknown key does nothing.
    void Toolbar_ButtonClick(const QString& chave);

    listalembretes* lstlista() const override { return m_lista; }
    QLabel* lblestatus() const override { return m_estatus; }
    QProgressBar* barraprogresso() const override { return m_barra; }
    barrastatus* StatusBar() const { return m_barrastatus; }
    QMenu* mnupoupup() const { return m_popup; }
    sincronizador* sincronia() const { return m_sinc; }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void montarmenus();
    void montarcontroles();
    void centralizar();
    void Form_Load();
    void exibirvisao(int visao);
    void listrarlinhas(listalembretes* lista, qint32 cor1, qint32 cor2);
    void aojanelaativa(QWindow* janela);
    void sincronizar();
    // The rows of the view.
    void preencherlista();
    void iniciarbusca();
    void cancelarbusca();
    void construirindice();
    // A search's rows as they come, and its end, from its thread; those of a search replaced meanwhile are dropped.
    void receberparte(quint64 geracao, const busca::parte& p);
    void concluirbusca(quint64 geracao, const busca::resultado& r);

    QToolBar* m_toolbar = nullptr;
    QLabel* m_estatus = nullptr;
    listalembretes* m_lista = nullptr;
    QProgressBar* m_barra = nullptr;
    barrastatus* m_barrastatus = nullptr;
    QMenu* m_popup = nullptr;
    sincronizador* m_sinc = nullptr;
    QList<QAction*> m_acoesvisao;
    QWindow* m_ultimaativa = nullptr;
    bool m_jaativada = false;
    QWidget* m_barrabusca = nullptr;
    QLineEdit* m_textobusca = nullptr;
    QTimer* m_esperabusca = nullptr;
    // The searches still running, each on its own thread; only the latest one's answer is shown.
    QList<QThread*> m_buscas;
    // The build of the find index, while it runs.
    QThread* m_construcao = nullptr;
    std::shared_ptr<std::atomic<bool>> m_pararconstrucao;
    std::shared_ptr<std::atomic<bool>> m_cancelarbusca;
    quint64 m_geracaobusca = 0;
    // Whether the list holds the current search's rows yet, rather than those of the view or a previous search.
    bool m_partemostrada = false;
    // The reminder file as the current search started to read it.
    versaobanco m_versaobusca;
    // The status label's text for the view, which the label shows again when the find bar closes.
    QString m_estatusvisao;
    // What the filtered list holds, for the reports: found and the view's whole.
    qint64 m_achados = 0;
    qint64 m_totalvisao = 0;
    // The reminder file as the list last read it.
    versaobanco m_versaolista;
};
