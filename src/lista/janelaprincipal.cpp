// SPDX-License-Identifier: GPL-3.0-or-later
#include "lista/janelaprincipal.h"

namespace {

janelaprincipal* instancia = nullptr;

} // namespace

janelaprincipal* janelaprincipal::principal()
{
    return instancia;
}

janelaprincipal::janelaprincipal()
{
    instancia = this;
}

janelaprincipal::~janelaprincipal()
{
    if (instancia == this)
        instancia = nullptr;
}
