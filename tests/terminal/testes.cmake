# SPDX-License-Identifier: GPL-3.0-or-later
# The command line, run as the real program in a process with no display, and its calendar files against
# calcurse.
quopla_teste(tst_terminal tst_terminal.cpp PROGRAM SECONDS 20 ENVIRONMENT QUOPLA_MODULO_JANELAS=$<TARGET_FILE:quopla_ui>
    SEPARATE esperaoutroprograma importaenquantoadiciona)

# Standard output's line ends, in process.
quopla_teste(tst_saidapadrao tst_saidapadrao.cpp CORE)

# The recording notification service the notification tests put on their private session bus.
add_executable(servidornotificacoes ${CMAKE_CURRENT_LIST_DIR}/servidornotificacoes.cpp)
target_link_libraries(servidornotificacoes PRIVATE Qt6::Core Qt6::DBus)

# A private session bus with that service on it, for the notification and the sync tests.
add_library(quopla_barramentoteste STATIC ${CMAKE_CURRENT_LIST_DIR}/barramentoteste.cpp
    ${CMAKE_CURRENT_LIST_DIR}/barramentoteste.h)
target_link_libraries(quopla_barramentoteste PUBLIC quopla_apoionucleo Qt6::DBus)
target_compile_options(quopla_barramentoteste PRIVATE ${quopla_opcoes_teste})
target_precompile_headers(quopla_barramentoteste REUSE_FROM quopla_apoionucleo)
add_dependencies(quopla_barramentoteste servidornotificacoes)

# Notifications and the login entry: a core application like the command line itself, no display, no widgets.
quopla_teste(tst_notificacao tst_notificacao.cpp CORE PROGRAM LIBRARIES quopla_calendario quopla_barramentoteste
    ENVIRONMENT SERVIDORNOTIFICACOES=$<TARGET_FILE:servidornotificacoes>)

# The reading of the command line, in process: which runs open the window, how a command's arguments are read,
# what reaches a terminal, and the shells' completion.
quopla_teste(tst_linhacomando tst_linhacomando.cpp CORE ENVIRONMENT
    QUOPLA_COMPLETAR_BASH=${PROJECT_SOURCE_DIR}/data/completions/quopla.bash
    QUOPLA_COMPLETAR_ZSH=${PROJECT_SOURCE_DIR}/data/completions/_quopla
    QUOPLA_COMPLETAR_FISH=${PROJECT_SOURCE_DIR}/data/completions/quopla.fish)

# Sync with a CalDAV server: the program against a private Radicale, and a second client of the test's own.
# A disk that fills up: a library the test puts in LD_PRELOAD of the program, failing writes that grow the reminder
# file with ENOSPC after a given number of bytes.
add_library(discocheio MODULE ${CMAKE_CURRENT_LIST_DIR}/discocheio.cpp)

# The password's secret store is a GNOME Keyring the test starts on a private session bus; a server without WebDAV
# sync is Radicale behind the test's own proxy.
quopla_teste(tst_sincronia tst_sincronia.cpp chaveiroteste.cpp chaveiroteste.h CORE PROGRAM
    LIBRARIES Qt6::Network quopla_barramentoteste FUNCTION_TIMEOUT 240000 SECONDS 15 SEPARATE cortes discocheio
    ENVIRONMENT SERVIDORNOTIFICACOES=$<TARGET_FILE:servidornotificacoes> INTERMEDIARIO=${CMAKE_CURRENT_LIST_DIR}/intermediario.py
    DISCOCHEIO=$<TARGET_FILE:discocheio>)
add_dependencies(tst_sincronia discocheio)
# Qt Network changes the definitions the shared compiled header was made with.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/tst_sincronia.cpp ${CMAKE_CURRENT_LIST_DIR}/chaveiroteste.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
