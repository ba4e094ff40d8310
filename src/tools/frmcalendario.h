// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCalendarWidget;

// A month calendar to look at dates, nothing more.
class frmcalendario : public QWidget {
    Q_OBJECT

public:
    explicit frmcalendario(QWidget* parent = nullptr);

private:
    QCalendarWidget* m_calendario = nullptr;
};
