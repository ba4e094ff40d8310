// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class frmprincipal;

// What the program sets up once, before its first window: the application's names and how the store reports
// a failure to open the database (a critical message box) or tells something else (a warning box).
void prepararprograma();

// Starts a run: today's backup of the reminders, taken before anything of this run can change them, then the main
// window, shown. A backup that could not be made, or a clock set behind the newest backup, is also told in the
// main window's status bar, at the first start of the day that meets it.
frmprincipal* abrirprograma();
