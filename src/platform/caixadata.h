// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// A date-entry box holding "dd/mm/yyyy" text; it may be empty, and what is typed stays as typed.
class caixadata : public QLineEdit {
    Q_OBJECT

public:
    explicit caixadata(QWidget* parent = nullptr);
};
