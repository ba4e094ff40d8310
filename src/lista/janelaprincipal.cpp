// SPDX-License-Identifier: GPL-3.0-or-later
#include "lista/janelaprincipal.h"

#include <QLabel>

namespace {

janelaprincipal* instancia = nullptr;

} // namespace

janelaprincipal* janelaprincipal::principal()
{
    return instancia;
}

QString janelaprincipal::descricaolista() const
{
    return lblestatus()->text();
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
