#pragma once

class frmprincipal;

// New, Edit and Remove, run from the main window on its selected reminder.
namespace comandoslembrete {

void novo(frmprincipal& principal);
void editar(frmprincipal& principal);
void remover(frmprincipal& principal);

} // namespace comandoslembrete
