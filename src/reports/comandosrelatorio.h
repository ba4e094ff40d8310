// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/c_relatorios.h"

class QProgressBar;
class janelaprincipal;

// The report commands of the main window: the list as shown, saved as text or HTML, or printed.
namespace comandosrelatorio {

void salvartxt(janelaprincipal& principal);
void salvarhtml(janelaprincipal& principal);
void imprimir(janelaprincipal& principal);

// What shows an export's progress on a progress bar, as the save commands attach it to the main window's. The
// bar is not owned: once it is gone nothing is driven.
c_relatorios::acompanhamento acompanharbarra(QProgressBar* barra);

} // namespace comandosrelatorio
