// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace comandospreferencias {

// Shows the preferences window.
void mostrar();

} // namespace comandospreferencias
