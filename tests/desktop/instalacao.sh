#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build, stripped as the README says, under a temporary prefix and under a packaging root, checks
# the launcher, the metadata and the icons with the desktop's own validators, then starts the installed program
# and checks that its database went to the per-user data folder, not beside the binary.
set -euo pipefail
build=$1
id=example.quopla.Quopla
icones=$(cd "$(dirname "$0")/../../data/icones" && pwd)
tmp=$(mktemp -d)
programa=
trap '[ -n "$programa" ] && kill "$programa" 2>/dev/null; rm -rf "$tmp"' EXIT

falha() { echo "FAIL: $*" >&2; exit 1; }

# Width and height from a PNG's header.
tamanho_png() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $3*256+$4, $7*256+$8 }'; }

verificar() {
    local raiz=$1
    desktop-file-validate "$raiz/share/applications/$id.desktop" || falha "desktop-file-validate"
    appstreamcli validate --no-net "$raiz/share/metainfo/$id.metainfo.xml" || falha "appstreamcli validate"
    grep -q '^Exec=quopla$' "$raiz/share/applications/$id.desktop" || falha "launcher does not run quopla"
    [ -x "$raiz/bin/quopla" ] || falha "no binary in $raiz/bin"
    # Installed as the README says, the binary carries no symbols or debugging information.
    ! readelf -S "$raiz/bin/quopla" | grep -qE '\.(symtab|debug_info)\b' || falha "$raiz/bin/quopla is not stripped"
    # The core, the windows and the calendar commands are private libraries, each stripped. The modules show
    # their entry points and hold no strong definition of the core's: one copy of the store in a process.
    local nucleo
    nucleo=$(find "$raiz/lib" -path "*/quopla/libquopla-nucleo.so")
    [ -n "$nucleo" ] || falha "no libquopla-nucleo.so under $raiz/lib"
    ! readelf -S "$nucleo" | grep -qE '\.(symtab|debug_info)\b' || falha "$nucleo is not stripped"
    local doNucleo
    doNucleo=$(nm -D --defined-only "$nucleo" | awk '$2 ~ /^[TDBR]$/ { print $3 }' | sort)
    [ -n "$doNucleo" ] || falha "$nucleo defines nothing"
    local modulo entrada
    for entrada in janelas calendario; do
        modulo=$(find "$raiz/lib" -path "*/quopla/quopla-$entrada.so")
        [ -n "$modulo" ] || falha "no quopla-$entrada.so under $raiz/lib"
        ! readelf -S "$modulo" | grep -qE '\.(symtab|debug_info)\b' || falha "$modulo is not stripped"
        nm -D --defined-only "$modulo" | awk '{ print $3 }' | grep -qx "quopla_$entrada" ||
            falha "$modulo does not export quopla_$entrada"
        readelf -d "$modulo" | grep -q 'NEEDED.*\[libquopla-nucleo\.so\]' || falha "$modulo does not link the core"
        local dobrados
        dobrados=$(comm -12 <(nm -D --defined-only "$modulo" | awk '$2 ~ /^[TDBR]$/ { print $3 }' | sort) \
            <(echo "$doNucleo"))
        [ -z "$dobrados" ] || falha "$modulo holds its own copy of: $(head -c 400 <<<"$dobrados")"
    done
    # Neither the program nor its core links the libraries the modules bring, so the command line needs no
    # display and a listing does not pay for loading them.
    local demais
    demais=$(readelf -d "$raiz/bin/quopla" "$nucleo" |
        grep -E 'NEEDED.*(Qt6(Gui|Widgets|PrintSupport|DBus)|libX|libGL|fontconfig|libical|libdbus)' || true)
    [ -z "$demais" ] || falha "the program links what its modules bring: $demais"
    # The icons installed are the committed ones, as they are: the build draws none of its own.
    local svg="$raiz/share/icons/hicolor/scalable/apps/$id.svg"
    grep -q '<svg' "$svg" || falha "no scalable icon"
    cmp -s "$svg" "$icones/quopla.svg" || falha "$svg is not data/icones/quopla.svg"
    local manual="$raiz/share/man/man1/quopla.1"
    [ -s "$manual" ] || falha "no manual page"
    # The page renders without a warning from the formatter, and its synopsis names every command of the program.
    local avisos
    avisos=$(LC_ALL=C.UTF-8 groff -man -ww -z "$manual" 2>&1) || falha "groff refused the manual page"
    [ -z "$avisos" ] || falha "manual page: $avisos"
    for comando in $("$raiz/bin/quopla" --help | sed -n 's/^  \([a-z]\+\) .*/\1/p'); do
        grep -q "^\.B quopla $comando\$" "$manual" || falha "the manual page's synopsis lacks $comando"
    done
    # Shell completion where bash-completion, zsh and fish look for that of installed programs.
    for completar in bash-completion/completions/quopla zsh/site-functions/_quopla fish/vendor_completions.d/quopla.fish; do
        [ -s "$raiz/share/$completar" ] || falha "no shell completion $completar"
    done
    for t in 16 32 48 64 128 256; do
        local png="$raiz/share/icons/hicolor/${t}x${t}/apps/$id.png"
        [ -s "$png" ] || falha "no ${t}x${t} icon"
        [ "$(tamanho_png "$png")" = "${t}x${t}" ] || falha "$png is $(tamanho_png "$png")"
        cmp -s "$png" "$icones/quopla-$t.png" || falha "$png is not data/icones/quopla-$t.png"
    done
}

cmake --install "$build" --strip --prefix "$tmp/prefixo" >/dev/null
verificar "$tmp/prefixo"
DESTDIR="$tmp/pacote" cmake --install "$build" --strip --prefix /usr >/dev/null
verificar "$tmp/pacote/usr"

# A run of the installed copy, in a private home.
casa=$tmp/casa
mkdir -p "$casa/run" && chmod 700 "$casa/run"
export HOME=$casa XDG_DATA_HOME=$casa/dados XDG_CONFIG_HOME=$casa/config XDG_RUNTIME_DIR=$casa/run
export QT_QPA_PLATFORM=offscreen
banco=$XDG_DATA_HOME/Quopla/Quopla/dados.mdb
"$tmp/prefixo/bin/quopla" &
programa=$!
for _ in $(seq 600); do
    [ -s "$banco" ] || [ -e "$tmp/prefixo/bin/dados.mdb" ] && break
    kill -0 "$programa" 2>/dev/null || falha "the installed program ended on its own"
    sleep 0.1
done
kill "$programa"; wait "$programa" 2>/dev/null || true; programa=
[ -s "$banco" ] || falha "no database in the per-user data folder"
[ ! -e "$tmp/prefixo/bin/dados.mdb" ] || falha "the installed copy wrote beside its binary"
# The calendar commands come from their installed module, in both trees.
for raiz in "$tmp/prefixo" "$tmp/pacote/usr"; do
    "$raiz/bin/quopla" export - | grep -q '^BEGIN:VCALENDAR' || falha "$raiz/bin/quopla export gave no calendar"
done
echo "installed and validated"
