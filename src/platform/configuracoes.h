// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

// The per-user settings store, read and written as text by section and key under the application "Quopla".
namespace configuracoes {

inline constexpr const char* aplicativo = "Quopla";

QString ler(const QString& secao, const QString& chave, const QString& padrao);
void gravar(const QString& secao, const QString& chave, const QString& texto);

// Tests watch the order of writes through this; an empty function stops watching.
using Observador = std::function<void(const QString& secao, const QString& chave, const QString& texto)>;
void observar(Observador observador);

} // namespace configuracoes
