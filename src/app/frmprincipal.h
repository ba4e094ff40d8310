// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lista/janelaprincipal.h"
#include "store/versaobanco.h"

#include <QMainWindow>

class QLabel;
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
    // The reminder file as the list last read it.
    versaobanco m_versaolista;
};
