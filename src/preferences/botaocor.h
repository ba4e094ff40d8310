// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPushButton>

// A colour swatch: a checkable push button without text, filled with one colour; the chosen one shows pressed.
class botaocor : public QPushButton {
    Q_OBJECT

public:
    explicit botaocor(const QColor& cor, QWidget* parent = nullptr);

    QColor cor() const { return m_cor; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QColor m_cor;
};
