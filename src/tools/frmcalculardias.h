// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class caixadata;

// The number of days between two typed dates.
class frmcalculardias : public QWidget {
    Q_OBJECT

public:
    explicit frmcalculardias(QWidget* parent = nullptr);

private:
    void Form_Load();
    void cmdcalcular_Click();

    caixadata* m_inicio = nullptr;
    caixadata* m_fim = nullptr;
    QPushButton* m_calcular = nullptr;
    QLineEdit* m_dias = nullptr;
};
