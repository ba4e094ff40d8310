#include "tools/comandosferramentas.h"

namespace comandosferramentas {

void calendario() {}
void calculadora() {}
void pordata() {}
void sobre() {}
void visitarsite() {}

} // namespace comandosferramentas
