// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The windows' entry point. The windows are built as a module of their own, which the program loads only when it
// is started without arguments, so that the command line starts without mapping the widget, print and display
// libraries they link.
extern "C" int quopla_janelas(int argc, char* argv[]);
