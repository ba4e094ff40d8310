# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of src/store.
quopla_teste(tst_lembretes tst_lembretes.cpp CORE)
quopla_teste(tst_datas tst_datas.cpp CORE)
quopla_teste(tst_versaobanco tst_versaobanco.cpp CORE)
quopla_teste(tst_busca tst_busca.cpp CORE)
# The record set reads rows straight from the engine, and through the driver when the two are not one library;
# the main list is drawn from both ways.
quopla_teste(tst_conjuntoregistros tst_conjuntoregistros.cpp)

# Durability: daily copies, bad store files and settings, crashes in the middle of saves.
quopla_teste(tst_copiaseguranca tst_copiaseguranca.cpp)
quopla_teste(tst_falhasbanco tst_falhasbanco.cpp)
quopla_teste(tst_entradasinvalidas tst_entradasinvalidas.cpp)
# The crash test kills this writer in the middle of its saves, and watches the engine's own folder syncs. Its 200
# writer processes run in one test function: more room than the usual per-function limit under sanitizers.
add_executable(gravadorfilho ${CMAKE_CURRENT_LIST_DIR}/gravadorfilho.cpp)
target_link_libraries(gravadorfilho PRIVATE quopla_core)
quopla_teste(tst_queda tst_queda.cpp CORE LIBRARIES SQLite::SQLite3 FUNCTION_TIMEOUT 180000
    ENVIRONMENT GRAVADORFILHO=$<TARGET_FILE:gravadorfilho>)
add_dependencies(tst_queda gravadorfilho)

# Repeating reminders: the rule arithmetic against libical's, and the move at the first open of a day, which the
# crash test kills in its middle.
add_executable(movedorfilho ${CMAKE_CURRENT_LIST_DIR}/movedorfilho.cpp)
target_link_libraries(movedorfilho PRIVATE quopla_core)
quopla_teste(tst_repeticao tst_repeticao.cpp CORE LIBRARIES PkgConfig::LIBICAL SQLite::SQLite3
    ENVIRONMENT MOVEDORFILHO=$<TARGET_FILE:movedorfilho>)
add_dependencies(tst_repeticao movedorfilho)
