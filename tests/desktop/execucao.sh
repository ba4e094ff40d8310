#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's run flow on a real (virtual) X display: the built program, started from a folder of its own with
# a private home, must put up its main window. No window manager runs, so the window is found by its title.
set -euo pipefail
binario=$1
modulo=$2
nucleo=$3
titulo='System of Quopla  -  quopla.example'
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A copy with its core, so the reminders file it creates beside itself lands in the temporary folder, not in the
# build tree.
mkdir -p "$tmp/programa" "$tmp/casa/run"
chmod 700 "$tmp/casa/run"
cp "$binario" "$tmp/programa/quopla"
cp "$nucleo" "$tmp/programa/"

export HOME=$tmp/casa XDG_DATA_HOME=$tmp/casa/dados XDG_CONFIG_HOME=$tmp/casa/config XDG_RUNTIME_DIR=$tmp/casa/run
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Without its windows' module the program says so and fails, rather than ending silently or hanging on a display.
status=0
erro=$("$tmp/programa/quopla" 2>&1 >/dev/null) || status=$?
[ "$status" = 1 ] || { echo "FAIL: without its module the program ended with status $status" >&2; exit 1; }
grep -q "cannot start the windows: ${modulo##*/} was found neither in $tmp/programa" <<<"$erro" ||
    { echo "FAIL: without its module the program said: $erro" >&2; exit 1; }
[ ! -e "$tmp/programa/dados.mdb" ] || { echo "FAIL: without its module the program made a reminders file" >&2; exit 1; }
cp "$modulo" "$tmp/programa/"

xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
    titulo=$1
    "$2" &
    programa=$!
    for _ in $(seq 600); do
        janela=$(xwininfo -root -tree | grep -F "\"$titulo\"" | awk "{ print \$1 }" | head -n1 || true)
        if [ -n "$janela" ] && xwininfo -id "$janela" | grep -q "Map State: IsViewable"; then
            xwininfo -id "$janela" | grep -E "Width|Height"
            # The program gives its windows its own icon.
            xprop -id "$janela" _NET_WM_ICON | grep -q "Icon (16 x 16)" || {
                echo "FAIL: the window carries no 16x16 icon" >&2
                kill "$programa"; exit 1
            }
            kill "$programa"; wait "$programa" 2>/dev/null || true
            echo "window shown: $titulo"
            exit 0
        fi
        kill -0 "$programa" 2>/dev/null || { echo "FAIL: the program ended without a window" >&2; exit 1; }
        sleep 0.1
    done
    kill "$programa"
    echo "FAIL: no window titled \"$titulo\"" >&2
    xwininfo -root -tree >&2
    exit 1
' _ "$titulo" "$tmp/programa/quopla"
