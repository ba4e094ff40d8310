# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of src/reports.
quopla_teste(tst_c_relatorios tst_c_relatorios.cpp CORE)
quopla_teste(tst_comandosrelatorio tst_comandosrelatorio.cpp)
quopla_teste(tst_impressao tst_impressao.cpp)
