// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

// The program run from the command line: subcommands that list, add and remove reminders and move them to and
// from iCalendar files, each through the same store code as the windows. Nothing here needs a display.
namespace terminal {

// Exit statuses.
enum saida {
    sucesso = 0,
    falhou = 1,   // a file or the store failed
    invalido = 2, // wrong usage or invalid input
};

// Runs the subcommand named by argumentos[1] (argumentos[0] is the program) and returns the exit status.
int executar(const QStringList& argumentos);

// What the subcommands share.

// A line on standard output, or on standard error after the program's name.
void escrever(const QString& linha);
void erro(const QString& linha);

// A parser for one subcommand: help option and the subcommand's own line in the usage. Options and
// positional arguments are added by the caller.
void prepararparser(QCommandLineParser& parser, const QString& nome, const QString& sintaxe, const QString& descricao);
// Parses the subcommand's arguments. Returns -1 to go on, otherwise the exit status to end with: after the
// help, or after a usage error, which it reports.
int analisar(QCommandLineParser& parser, const QStringList& argumentos, int minimo, int maximo);

// Opens the store as the window does at start: today's backup first, then the shared connection with its
// checks. False, with the failure reported, when the store cannot be used.
bool abrirbanco();

} // namespace terminal
