// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "medicao.h"

class frmprincipal;

// Times the text and HTML reports of the list as the main window shows it against one buffered write of the
// same bytes. Adds its lines to the table; false with a note when a report's bytes are not what was expected.
bool medirrelatorios(frmprincipal& janela, const QString& pastatemporaria, int repeticoes, QList<medicao>& tabela);

// Writes one report again and again into a file, for a profiler to watch.
void repetirrelatorio(frmprincipal& janela, const QString& caminho, bool texto, int vezes);
