# SPDX-License-Identifier: GPL-3.0-or-later
# The benchmark's own logic that decides its exit status.
quopla_teste(tst_veredicto tst_veredicto.cpp CORE)
target_include_directories(tst_veredicto PRIVATE ${PROJECT_SOURCE_DIR}/bench)
