# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of the program as a desktop application: the windows' look and access, installation, a real run.
quopla_teste(tst_desktop_janela tst_desktop_janela.cpp)
# The reference pictures; the capture test also rewrites the README's screenshot with the main window's picture.
set(referencias QUOPLA_REFERENCIAS=${CMAKE_CURRENT_LIST_DIR}/referencias)
quopla_teste(tst_desktop_captura tst_desktop_captura.cpp comparacaoimagem.cpp comparacaoimagem.h
    ENVIRONMENT ${referencias} QUOPLA_CAPTURA=${PROJECT_SOURCE_DIR}/docs/captura.png)
quopla_teste(tst_desktop_capturas tst_desktop_capturas.cpp comparacaoimagem.cpp comparacaoimagem.h
    janelasamostra.cpp janelasamostra.h ENVIRONMENT ${referencias})
quopla_teste(tst_desktop_acesso tst_desktop_acesso.cpp janelasamostra.cpp janelasamostra.h)
quopla_teste(tst_desktop_pastas tst_desktop_pastas.cpp)
quopla_teste(tst_desktop_icones tst_desktop_icones.cpp ENVIRONMENT
    QUOPLA_GERADORICONES=$<TARGET_FILE:geradoricones> QUOPLA_ICONES=${PROJECT_SOURCE_DIR}/data/icones)
add_dependencies(tst_desktop_icones geradoricones)

add_test(NAME desktop_instalacao COMMAND ${CMAKE_CURRENT_LIST_DIR}/instalacao.sh ${CMAKE_BINARY_DIR})
set_tests_properties(desktop_instalacao PROPERTIES TIMEOUT 120)

add_test(NAME desktop_execucao COMMAND ${CMAKE_CURRENT_LIST_DIR}/execucao.sh $<TARGET_FILE:quopla>
    $<TARGET_FILE:quopla_ui> $<TARGET_FILE:quopla_core>)
set_tests_properties(desktop_execucao PROPERTIES TIMEOUT 120)
