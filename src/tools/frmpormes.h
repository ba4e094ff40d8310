// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCalendarWidget;
class QLabel;
class listalembretes;

// The reminders of one day picked on a month calendar. It reads the store through the shared connection and
// never opens one of its own; its list changes only when a day is picked.
class frmpormes : public QWidget {
    Q_OBJECT

public:
    explicit frmpormes(QWidget* parent = nullptr);

    // Fills the list with the reminders of the calendar's selected day. A store failure stops the filling at the
    // failing row, keeps the rows added so far and is thrown on as falhabanco.
    void carregarlista();

    QCalendarWidget* calendario() const { return m_calendario; }
    listalembretes* lstlista() const { return m_lista; }

private:
    void Form_Load();
    void calendario_DateClick();

    QCalendarWidget* m_calendario = nullptr;
    QLabel* m_rotulo = nullptr;
    listalembretes* m_lista = nullptr;
};
