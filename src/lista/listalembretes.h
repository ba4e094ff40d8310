#pragma once

#include "platform/listavisao.h"

class modelolista;

// A list of reminders (the main window's and the for-date window's) over a flat model, so that a million rows
// cost no widget per row.
class listalembretes : public listavisao {
    Q_OBJECT

public:
    // Widths in pixels, one per header.
    listalembretes(const QStringList& cabecalhos, const QList<int>& larguras, QWidget* parent = nullptr);

    modelolista* modelo() const { return m_modelo; }

private:
    modelolista* m_modelo;
};
