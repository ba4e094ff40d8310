// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLabel;
class QProgressBar;
class QWidget;
class listalembretes;

// What the commands of the editor and of the reports need of the main window: its list as shown, the status
// label that says what the list holds, the progress bar, and a reload. The main window implements it, so the
// commands live below it and never see the window itself.
class janelaprincipal {
public:
    // The main window while one exists.
    static janelaprincipal* principal();

    virtual QWidget* janela() = 0;
    virtual listalembretes* lstlista() const = 0;
    virtual QLabel* lblestatus() const = 0;
    virtual QProgressBar* barraprogresso() const = 0;
    // Refills the list from the store under the remembered view.
    virtual void carregarlista() = 0;
    // What the reports say the list holds: the status label's text, unless the list is filtered.
    virtual QString descricaolista() const;

protected:
    janelaprincipal();
    ~janelaprincipal();
};
