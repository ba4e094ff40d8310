// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/caixadata.h"

#include "platform/formularios.h"

#include <QFont>
#include <QPalette>

caixadata::caixadata(QWidget* parent) : QLineEdit(parent)
{
    setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 8.25));
    setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
    // Exactly the length of dd/mm/yyyy: eight digits and two slashes.
    setMaxLength(10);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    setPalette(p);
}
