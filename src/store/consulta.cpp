// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/consulta.h"

#include "store/errobanco.h"
#include "store/falhabanco.h"
#include "store/modgeral.h"

#include <QSqlDatabase>

namespace consulta {

QSqlQuery preparada(const QString& sql)
{
    QSqlDatabase banco = modgeral::conexao();
    if (!banco.isOpen())
        throw falhabanco(QStringLiteral("the database is not open"));
    QSqlQuery q(banco);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw falhabanco(errobanco::descricao(q.lastError()));
    return q;
}

QSqlQuery executar(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = preparada(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw falhabanco(errobanco::descricao(q.lastError()));
    return q;
}

} // namespace consulta
