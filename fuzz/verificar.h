// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property is a crash for libFuzzer, which then keeps the input that shows it.
#define VERIFICAR(condicao)                                                                                            \
    do {                                                                                                               \
        if (!(condicao)) {                                                                                             \
            std::fprintf(stderr, "property broken: %s (%s:%d)\n", #condicao, __FILE__, __LINE__);                      \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)
