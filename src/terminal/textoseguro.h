// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Texts of the store as they may leave the program for a calendar or a terminal: a control character there
// moves a terminal's cursor, rings its bell or is refused by other calendars, and a heading split over lines
// breaks every list that gives one line to each reminder.
namespace textoseguro {

// Without control characters other than the tab and line breaks (CR, LF), which carry no text.
QString semcontroles(QString t);

// On one line: each line break (CR LF, CR, LF, or the Unicode line and paragraph separators) becomes a space.
// mudou, when given, tells whether there was any.
QString numalinha(QString t, bool* mudou = nullptr);

// A heading as it is shown or written: one line, without control characters.
QString titulo(const QString& t);

} // namespace textoseguro
