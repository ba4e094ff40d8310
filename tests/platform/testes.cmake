# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of src/platform: the seams.
quopla_teste(tst_costuras tst_costuras.cpp)
