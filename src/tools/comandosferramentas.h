// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The extra tools of the main menu and the web-site command.
namespace comandosferramentas {

void calendario();
void calculadora();
void pordata();
void sobre();
// Opens the product's web site in the browser.
void visitarsite();

} // namespace comandosferramentas
