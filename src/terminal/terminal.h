// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The program run from the command line: subcommands that list, add and remove reminders and move them to and
// from iCalendar files, each through the same store code as the windows. Nothing here needs a display.
namespace terminal {

// Exit statuses.
enum saida {
    sucesso = 0,
    falhou = 1,   // a file or the store failed
    invalido = 2, // wrong usage or invalid input
};

// Whether a command line (argumentos[0] is the program) is for the window: nothing but the toolkit's own window
// and application options (-style NAME, -session ID, -platform NAME, -reverse...), each with its value. X11
// session management starts a program with -session to bring its window back at login.
bool paraajanela(const QStringList& argumentos);

// Runs the subcommand named by argumentos[1] (argumentos[0] is the program) and returns the exit status.
int executar(const QStringList& argumentos);

// What the subcommands share.

// A line on standard output, or on standard error after the program's name.
void escrever(const QString& linha);
void erro(const QString& linha);
// A text as it is on standard output; a line as it is on standard error.
void escrevertexto(const QString& texto);
void linhaerro(const QString& linha);

// Opens the store as the window does at start: today's backup first, then the shared connection with its
// checks. False, with the failure reported, when the store cannot be used.
bool abrirbanco();

} // namespace terminal
