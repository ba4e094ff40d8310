// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The About window: the banner, what the program is and who made it, and a link to the product's site.
class frmsobre : public QWidget {
    Q_OBJECT

public:
    explicit frmsobre(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Form_Load();
    void cmdok_Click();
    void Label5_Click();

    QLabel* m_link = nullptr;
    QPushButton* m_ok = nullptr;
};
