#include "editor/comandoslembrete.h"

namespace comandoslembrete {

void novo(frmprincipal&) {}
void editar(frmprincipal&) {}
void remover(frmprincipal&) {}

} // namespace comandoslembrete
