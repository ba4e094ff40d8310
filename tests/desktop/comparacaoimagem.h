// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// Screenshots against the pictures checked in under referencias/. Fonts and anti-aliasing differ a little from
// one machine to the next, so a picture matches when nearly all its pixels are close to the reference's.
namespace comparacaoimagem {

// Share of pixels whose every channel is within the tolerance; 0 when the sizes differ.
double parecidos(const QImage& a, const QImage& b, int tolerancia);

// Whether two pictures are close enough to count as the same: the test every reference check applies.
bool parecida(const QImage& a, const QImage& b);

QString referencias();

// Whether QUOPLA_ATUALIZAR_REFERENCIAS=1 asks this run to rewrite the references instead of checking them.
bool atualizando();

// Checks vista against referencias/<nome>.png. On a mismatch, false with the reason in motivo and this run's
// picture saved beside the test's working folder. When atualizando(), writes the reference and returns true.
bool conferir(const QImage& vista, const QString& nome, QString& motivo);

} // namespace comparacaoimagem
