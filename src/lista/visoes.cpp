// SPDX-License-Identifier: GPL-3.0-or-later
#include "lista/visoes.h"

#include "store/busca.h"
#include "store/datas.h"
#include "store/lembretes.h"

namespace {

// Rows follow the order of enum visao, whose values index them; the last column must stay lower
// case, because porvalor lowers only its argument.
constexpr visoes::definicao tabela[visoes::quantidade] = {
    {"mnutodos", "All the reminders", "Todos", "todos"},
    {"mnuhoje", "But reminders of today", "Hoje", "hoje"},
    {"mnuamanha", "But reminders of tomorrow", "Amanha", "amanha"},
    {"mnu7dias", "But reminders of up to 7 days", "7dias", "7dias"},
    {"mnu15dias", "But reminders of up to 15 days", "15dias", "15dias"},
};

} // namespace

namespace visoes {

QStringList cabecalhos()
{
    return {QStringLiteral("Date"), QStringLiteral("Heading of the reminder"), QStringLiteral("Remaining days")};
}

const definicao& de(int v)
{
    // v must be 0 to 4: a -1 from porvalor has to be dealt with before this call.
    return tabela[v];
}

int porvalor(const QString& valor)
{
    const QString v = valor.toLower();
    for (int i = 0; i < quantidade; ++i)
        if (v == QLatin1String(tabela[i].comparado))
            return i;
    return -1;
}

QDate primeirodia(int v, const QDate& dia)
{
    return v == amanha ? dia.addDays(1) : dia;
}

QDate ultimodia(int v, const QDate& dia)
{
    switch (v) {
    case amanha:
        return dia.addDays(1);
    case setedias:
        // Both ends count: from the 10th this gives the 17th, eight days in all.
        return dia.addDays(7);
    case quinzedias:
        return dia.addDays(15);
    default:
        return dia;
    }
}

QString estatus(int v, const QDate& dia)
{
    const QString hojetexto = datas::textoexibicao(dia);
    switch (v) {
    case todos:
        return QStringLiteral("Info: Showing to all the reminders");
    case hoje:
        return QStringLiteral("Info: Showing only reminders of today ") + hojetexto;
    case amanha:
        return QStringLiteral("Info: Showing only reminders of tomorrow ") + datas::textoexibicao(dia.addDays(1));
    case setedias:
        return QStringLiteral("Info: Showing only reminders of up to 7 days ") + QStringLiteral("between ") +
               hojetexto + QStringLiteral(" and ") + datas::textoexibicao(dia.addDays(7));
    case quinzedias:
        return QStringLiteral("Info: Showing only reminders of up to 15 days ") + QStringLiteral("between ") +
               hojetexto + QStringLiteral(" and ") + datas::textoexibicao(dia.addDays(15));
    default:
        return QString();
    }
}

void abrir(int v, const QDate& dia)
{
    if (v < 0 || v >= quantidade || v == todos)
        lembretes::abrirtodos();
    else if (v == hoje || v == amanha)
        lembretes::abrirdia(primeirodia(v, dia));
    else
        lembretes::abririntervalo(primeirodia(v, dia), ultimodia(v, dia));
}

QPair<QDate, QDate> diasbusca(int v, const QDate& dia)
{
    if (v < 0 || v >= quantidade || v == todos)
        return {};
    return {primeirodia(v, dia), ultimodia(v, dia)};
}

void abrir(int v, const QDate& dia, const QString& texto)
{
    const auto [primeiro, ultimo] = diasbusca(v, dia);
    busca::abrir(texto, primeiro, ultimo, false);
}

qint64 contar(int v, const QDate& dia)
{
    const auto [primeiro, ultimo] = diasbusca(v, dia);
    return busca::contar(primeiro, ultimo);
}

} // namespace visoes
