# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of src/lista: the list model.
quopla_teste(tst_modelolista tst_modelolista.cpp CORE)
