#include "reports/comandosrelatorio.h"

namespace comandosrelatorio {

void salvartxt(frmprincipal&) {}
void salvarhtml(frmprincipal&) {}
void imprimir(frmprincipal&) {}

} // namespace comandosrelatorio
