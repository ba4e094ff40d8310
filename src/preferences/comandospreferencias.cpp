#include "preferences/comandospreferencias.h"

namespace comandospreferencias {

void mostrar() {}

} // namespace comandospreferencias
