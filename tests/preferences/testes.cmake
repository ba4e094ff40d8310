# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of src/preferences.
quopla_teste(tst_cores tst_cores.cpp CORE)
quopla_teste(tst_frmpreferencias tst_frmpreferencias.cpp)
