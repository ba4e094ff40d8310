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

// Whether the window can be shown: a display is named (DISPLAY, WAYLAND_DISPLAY, -display) or the toolkit is told
// which platform to use (QT_QPA_PLATFORM, -platform).
bool temtela(const QStringList& argumentos);

// Runs the subcommand named by argumentos[1] (argumentos[0] is the program) and returns the exit status.
int executar(const QStringList& argumentos);

// Takes the options every command shares out of argumentos (--file PATH, before or after the command, before any
// "--") and applies them, leaving the program, the command and the command's own arguments. Returns -1 to go on,
// otherwise the exit status after reporting a usage error or a missing file.
int lerglobais(QStringList& argumentos);

// What --file does, for the helps.
QString ajudaarquivo();

// What the subcommands share.

// A line on standard output, or on standard error after the program's name.
void escrever(const QString& linha);
void erro(const QString& linha);
// A text as it is on standard output; a line as it is on standard error.
void escrevertexto(const QString& texto);
void linhaerro(const QString& linha);

// A text as it may be shown on a terminal: every control character but tab, and but line breaks when quebras is
// set, written as \n, \r, \xHH or \u00HH, so that no text kept in the file can move the cursor, retitle the
// terminal or change its state.
QString legivel(const QString& texto, bool quebras = false);
// Whether UTF-8 bytes hold a character that legivel writes otherwise.
bool temcontrole(const char* dados, qsizetype tamanho);

// A description from standard input, as add and edit take it with "-": UTF-8 text, its last line ends dropped.
// False, with the failure reported, when it cannot be read or is not UTF-8 text.
bool lerentrada(QString& texto, int& codigo);

// Reports a failure of the store on the reminder file, naming the file.
void errodobanco(const QString& descricao);

// Opens the store as the window does at start: today's backup first, then the shared connection with its
// checks. False, with the failure reported, when the store cannot be used.
bool abrirbanco();

} // namespace terminal
