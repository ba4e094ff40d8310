// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class c_relatorios;
class janelaprincipal;

// The report commands of the main window: the list as shown, saved as text or HTML, or printed.
namespace comandosrelatorio {

void salvartxt(janelaprincipal& principal);
void salvarhtml(janelaprincipal& principal);
void imprimir(janelaprincipal& principal);

// The exporter of the last save command, with the main window's progress bar attached; empty before the
// first save.
extern std::unique_ptr<c_relatorios> relatorio;

} // namespace comandosrelatorio
