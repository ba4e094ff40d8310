#pragma once

class frmprincipal;

// What the program sets up once, before its first window: the application's names and how the store reports
// a failure to open the database (a critical message box).
void prepararprograma();

// Starts a run: today's backup of the reminders, taken before anything of this run can change them, then the main
// window, shown.
frmprincipal* abrirprograma();
