// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStatusBar>

class QLabel;
class QTimer;

// A status bar with a text panel that takes the width left, then the current date and the current time, which
// the bar keeps up to date by itself.
class barrastatus : public QStatusBar {
    Q_OBJECT

public:
    explicit barrastatus(int largurapainel, QWidget* parent = nullptr);

    void definirtexto(const QString& texto);
    QString texto() const;

private:
    void atualizarrelogio();

    QLabel* m_texto;
    QLabel* m_data;
    QLabel* m_hora;
    QTimer* m_relogio;
};
