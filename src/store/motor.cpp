// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/motor.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>
#include <sqlite3.h>

namespace motor {

sqlite3* alca(const QSqlDatabase& banco)
{
    if (!banco.isOpen() || !banco.driver())
        return nullptr;
    const QVariant h = banco.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    static const bool mesma = mesmabiblioteca(banco);
    return mesma ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
}

bool mesmabiblioteca(const QSqlDatabase& banco)
{
    QSqlQuery q(banco);
    if (!banco.isOpen() || !q.exec(QStringLiteral("SELECT sqlite_version(), sqlite_source_id()")) || !q.next())
        return false;
    return q.value(0).toString() == QLatin1String(sqlite3_libversion()) &&
           q.value(1).toString() == QLatin1String(sqlite3_sourceid());
}

} // namespace motor
