#pragma once

// What the program sets up once, before its first window: the application's names and how the store reports
// a failure to open the database (a critical message box).
void prepararprograma();
