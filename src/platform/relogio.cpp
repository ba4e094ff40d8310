// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/relogio.h"

namespace {
QDateTime momentofixo;
}

namespace relogio {

QDate hoje()
{
    return agora().date();
}

QDateTime agora()
{
    return momentofixo.isValid() ? momentofixo : QDateTime::currentDateTime();
}

void fixar(const QDateTime& momento)
{
    momentofixo = momento;
}

} // namespace relogio
