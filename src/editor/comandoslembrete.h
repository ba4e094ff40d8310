// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class janelaprincipal;

// New, Edit and Remove, run from the main window on its selected reminder.
namespace comandoslembrete {

void novo(janelaprincipal& principal);
void editar(janelaprincipal& principal);
void remover(janelaprincipal& principal);

} // namespace comandoslembrete
