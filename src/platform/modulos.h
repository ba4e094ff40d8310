// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFunctionPointer>
#include <QString>

// The program's own modules: parts that link libraries most runs never need (the windows; iCalendar files and
// notifications), loaded only by the runs that use them so that the others start without mapping those
// libraries.
namespace modulos {

// The entry point `simbolo` of the module file `arquivo`, looked for beside the program (a build folder, or a
// copy carried with its modules) and then where an installation puts it, relative to the program so that any
// prefix or packaging root works. Null, with `erro` saying why, when neither place gives it. Needs no
// application object.
QFunctionPointer entrada(const QString& arquivo, const char* simbolo, QString& erro);

} // namespace modulos
