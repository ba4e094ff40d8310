# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of src/tools.
quopla_teste(tst_pormes tst_pormes.cpp)
quopla_teste(tst_calculardias tst_calculardias.cpp)
quopla_teste(tst_ferramentas tst_ferramentas.cpp)
quopla_teste(tst_fundo tst_fundo.cpp gifteste.h)
# The for-date list's columns again on a desktop scaled by one and a half.
quopla_rodar(tst_pormes_escala COMMAND tst_pormes colunasinteiras ENVIRONMENT QUOPLA_ESCALA_TESTE=1.5)
