# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of src/app.
quopla_teste(tst_frmprincipal tst_frmprincipal.cpp)
quopla_teste(tst_aparencia tst_aparencia.cpp)
quopla_teste(tst_cargalista tst_cargalista.cpp)
# The list's columns again on a desktop scaled by one and a half.
quopla_rodar(tst_aparencia_escala COMMAND tst_aparencia colunasinteiras ENVIRONMENT QUOPLA_ESCALA_TESTE=1.5)
# The command line saving while the window is open.
quopla_teste(tst_recarga tst_recarga.cpp PROGRAM)
# Sync from the window, its command played by a script of the test's own.
quopla_teste(tst_sincroniajanela tst_sincroniajanela.cpp)
quopla_teste(tst_barrabusca tst_barrabusca.cpp)
