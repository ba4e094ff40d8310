// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/listavisao.h"

class modelolista;

// A list of reminders (the main window's and the for-date window's) over a flat model, so that a million rows
// cost no widget per row. Its dates and day counts always show whole: the heading column gives up the room
// they need in the current font.
class listalembretes : public listavisao {
    Q_OBJECT

public:
    // Widths in pixels, one per header.
    listalembretes(const QStringList& cabecalhos, const QList<int>& larguras, QWidget* parent = nullptr);

    modelolista* modelo() const { return m_modelo; }

protected:
    // Every date text the list can show, and day counts of the length of the longest one listed.
    QStringList maislargos(int coluna) const override;

private:
    modelolista* m_modelo;
};
