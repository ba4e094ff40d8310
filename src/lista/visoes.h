// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>

// The five views of the main list: what each writes to the settings, what it matches, and what it shows.
namespace visoes {

enum visao { todos, hoje, amanha, setedias, quinzedias, quantidade };

struct definicao {
    const char* menu;    // menu item name
    const char* legenda; // menu caption
    const char* gravado; // value written to "Exibir"
    const char* comparado;
};

const definicao& de(int v);

// The view matching a stored "Exibir" value, letter case ignored; -1 for any other value.
int porvalor(const QString& valor);

// The main list's column headers, which its reports carry too.
QStringList cabecalhos();

// The status label text of a view on a given day.
QString estatus(int v, const QDate& dia);

// The first and last day a view shows (both included); todos has none.
QDate primeirodia(int v, const QDate& dia);
QDate ultimodia(int v, const QDate& dia);

// Opens the view's rows in the store as the main list shows them (modgeral::registros), with the day counts
// taken against dia. Any other value than the five (a setting edited from outside) shows every reminder.
// Throws falhabanco.
void abrir(int v, const QDate& dia);
// The same, only the rows whose heading or description holds texto (see busca).
void abrir(int v, const QDate& dia, const QString& texto);
// How many rows the view holds.
qint64 contar(int v, const QDate& dia);
// The days of the view as find takes them: both invalid for every reminder.
QPair<QDate, QDate> diasbusca(int v, const QDate& dia);

} // namespace visoes
