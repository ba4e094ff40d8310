// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The reminder table. Each reminder carries an integer key so that Edit and Remove reach exactly the row the
// user picked, whatever its title; dates are kept as "yyyy/mm/dd" text.
namespace esquema {

inline constexpr const char* tabela = "lembrete";

// "IF NOT EXISTS": two copies of the program started together on a first run both find no table.
inline constexpr const char* criartabela =
    "CREATE TABLE IF NOT EXISTS lembrete (id INTEGER PRIMARY KEY, data TEXT, titulo TEXT, descricao TEXT)";

// The views read the key, the date and the heading of a range of days. With the heading in the index they are
// answered from the index alone, a few neighbouring pages, instead of one page of the table per reminder; every
// index entry carries the rowid, so it names no key column and fits a table of the three columns alone. Files made
// earlier hold it as (data, id, titulo) under the same name, which serves the views as well.
inline constexpr const char* indicedata = "ix_lembrete_datatitulo";
inline constexpr const char* criarindice =
    "CREATE INDEX IF NOT EXISTS ix_lembrete_datatitulo ON lembrete (data, titulo)";
// The date-only index of earlier files, which the one above replaces.
inline constexpr const char* indiceantigo = "ix_lembrete_data";

} // namespace esquema
