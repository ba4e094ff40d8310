// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preferences/cores.h"

#include <QColor>

namespace corqt {

// A stored colour (0xBBGGRR) as the opaque colour the screen shows.
inline QColor cor(qint32 bgr)
{
    return QColor::fromRgb(QRgb(0xFF000000u | cores::rgb(bgr)));
}

} // namespace corqt
