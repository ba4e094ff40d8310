# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of src/editor.
quopla_teste(tst_editor tst_editor.cpp SECONDS 18 SEPARATE esperaoutroprograma)
quopla_teste(tst_editorrepeticao tst_editorrepeticao.cpp)
