// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/modulocalendario.h"

#include "terminal/calendario.h"
#include "terminal/icalendario.h"
#include "terminal/notificacao.h"
#include "terminal/sincronia.h"
#include "terminal/terminal.h"

Q_DECL_EXPORT int quopla_calendario(const QStringList& chamada)
{
    // The options every command shares, applied again to this module's own copy of the program's state.
    QStringList argumentos = chamada;
    if (const int fim = terminal::lerglobais(argumentos); fim >= 0)
        return fim;
    const QString comando = argumentos.value(1);
    if (comando == QLatin1String("export"))
        return calendario::exportar(argumentos);
    if (comando == QLatin1String("import"))
        return calendario::importar(argumentos);
    if (comando == QLatin1String("notify"))
        return notificacao::notificar(argumentos);
    if (comando == QLatin1String("sync"))
        return sincronia::executar(argumentos);
    terminal::erro(QStringLiteral("unknown command: ") + comando);
    return terminal::invalido;
}

Q_DECL_EXPORT QDate quopla_ocorrencia(const QString& regra, const QDate& ancora, const QDate& hoje)
{
    return icalendario::ocorrencia(regra, ancora, hoje);
}
