// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The product's web site: the address, its host name and its domain name (the host without its first label).
namespace site {

inline constexpr const char* enderecosite = "https://www.quopla.example/";

QString endereco();
QString host();
QString dominio();

} // namespace site
