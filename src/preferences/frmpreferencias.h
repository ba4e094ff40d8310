// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <array>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;

// The preferences window: the list's font size, font name, font colour and the two colours of its row
// stripes. Every choice goes to the settings store as it is made; "Save and exit" only closes the window.
class frmpreferencias : public QWidget {
    Q_OBJECT

public:
    explicit frmpreferencias(QWidget* parent = nullptr);

    // Fills the font combo with every font family the screen offers, once each, in alphabetical order.
    void pegarfontes();

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The three swatch arrays, in the order of the keys below.
    enum grupocor { corfonte, corfundo1, corfundo2, grupos };

    void montarcontroles();
    QLabel* rotulo(const char* nome, const QString& texto, int esquerda, int topo, int largura, int altura, bool faixa);
    QComboBox* combo(const char* nome, const QString& rotulo, int esquerda, int topo, int largura);
    QButtonGroup* amostras(QWidget* quadro, const char* nome, const QString& rotulo, int colunas, int esquerda,
                           int passo, int topo);
    void Form_Load();
    // Chooses the swatch a stored index text names, as a click would; a text naming none chooses nothing.
    void escolher(grupocor grupo, const QString& indice);
    void opt_Click(grupocor grupo, int indice);
    void LostFocus(QComboBox* combo);
    void mostrartexto(QComboBox* combo, const QString& texto);

    QComboBox* m_tamanho = nullptr;
    QComboBox* m_fonte = nullptr;
    std::array<QButtonGroup*, grupos> m_amostras{};
    QPushButton* m_sair = nullptr;
};
