# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a folder of src/ includes a folder at its own level or above it. Run as
#   cmake -DFONTES=<src folder> -P camadas.cmake
# Each folder has a level; a file may include its own folder and folders of a lower level only, so the
# tree stays a stack: system adapters at the bottom, the main window and the terminal on top. A new folder
# must be given its level here before anything in it builds past this check.
cmake_minimum_required(VERSION 3.25)

set(niveis
    platform 0
    store 1
    lista 2
    reports 3 editor 3 preferences 3 tools 3 sincronia 3
    terminal 4 app 4)

if(NOT FONTES)
    message(FATAL_ERROR "FONTES (the src folder) is not set")
endif()

set(conhecidas "")
list(LENGTH niveis total)
math(EXPR ultimo "${total} - 1")
foreach(i RANGE 0 ${ultimo} 2)
    math(EXPR j "${i} + 1")
    list(GET niveis ${i} pasta)
    list(GET niveis ${j} nivel)
    set(nivel_${pasta} ${nivel})
    list(APPEND conhecidas ${pasta})
endforeach()

set(falhas "")
file(GLOB pastas LIST_DIRECTORIES true RELATIVE ${FONTES} ${FONTES}/*)
foreach(pasta IN LISTS pastas)
    if(IS_DIRECTORY ${FONTES}/${pasta} AND NOT pasta IN_LIST conhecidas)
        list(APPEND falhas "src/${pasta}/ has no level in camadas.cmake")
    endif()
endforeach()

file(GLOB_RECURSE arquivos RELATIVE ${FONTES} ${FONTES}/*.h ${FONTES}/*.cpp)
foreach(arquivo IN LISTS arquivos)
    string(REGEX MATCH "^[^/]+/" pasta "${arquivo}")
    if(NOT pasta)
        continue() # main.cpp sits above every folder
    endif()
    string(REGEX REPLACE "/$" "" pasta "${pasta}")
    if(NOT DEFINED nivel_${pasta})
        continue()
    endif()
    file(STRINGS ${FONTES}/${arquivo} inclusoes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(linha IN LISTS inclusoes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*$" "\\1" alvo "${linha}")
        if(alvo STREQUAL pasta)
            continue()
        endif()
        if(NOT DEFINED nivel_${alvo})
            list(APPEND falhas "src/${arquivo}: includes ${alvo}/, which has no level")
        elseif(NOT nivel_${alvo} LESS nivel_${pasta})
            list(APPEND falhas "src/${arquivo}: ${pasta}/ (level ${nivel_${pasta}}) includes ${alvo}/ (level ${nivel_${alvo}})")
        endif()
    endforeach()
endforeach()

if(falhas)
    list(JOIN falhas "\n" texto)
    message(FATAL_ERROR "Includes against the layers:\n${texto}")
endif()
message(STATUS "Every folder of src/ includes only folders below it")
