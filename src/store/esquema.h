#pragma once

// The reminder table. Each reminder carries an integer key so that Edit and Remove reach exactly the row the
// user picked, whatever its title; dates are kept as "yyyy/mm/dd" text and the index on them serves the views.
namespace esquema {

inline constexpr const char* tabela = "lembrete";
inline constexpr const char* indicedata = "ix_lembrete_data";

// "IF NOT EXISTS": two copies of the program started together on a first run both find no table.
inline constexpr const char* criartabela =
    "CREATE TABLE IF NOT EXISTS lembrete (id INTEGER PRIMARY KEY, data TEXT, titulo TEXT, descricao TEXT)";
inline constexpr const char* criarindice = "CREATE INDEX IF NOT EXISTS ix_lembrete_data ON lembrete (data)";

} // namespace esquema
