// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "medicao.h"

// Times opening a reminder with a long description in the editor (the Edit command until the editor has been
// painted) against the 1 s an opening may take. Adds its lines to the table; false when a description did not
// reach the editor whole.
bool medireditor(const QString& base, int repeticoes, QList<medicao>& tabela);

// Opens one reminder of that size in the editor again and again, for a profiler to watch; its description is
// lines of text (0), one line of words (1) or one run without a space (2). Returns the median in ms.
double repetireditor(const QString& base, qint64 bytes, int forma, int vezes);
