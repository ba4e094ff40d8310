#pragma once

namespace comandospreferencias {

// Shows the preferences window.
void mostrar();

} // namespace comandospreferencias
