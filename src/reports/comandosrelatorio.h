#pragma once

class frmprincipal;

// The report commands of the main window: the list as shown, saved as text or HTML, or printed.
namespace comandosrelatorio {

void salvartxt(frmprincipal& principal);
void salvarhtml(frmprincipal& principal);
void imprimir(frmprincipal& principal);

} // namespace comandosrelatorio
