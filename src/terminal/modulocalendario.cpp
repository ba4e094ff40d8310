// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/modulocalendario.h"

#include "terminal/calendario.h"
#include "terminal/notificacao.h"
#include "terminal/terminal.h"

Q_DECL_EXPORT int quopla_calendario(const QStringList& argumentos)
{
    const QString comando = argumentos.value(1);
    if (comando == QLatin1String("export"))
        return calendario::exportar(argumentos);
    if (comando == QLatin1String("import"))
        return calendario::importar(argumentos);
    if (comando == QLatin1String("notify"))
        return notificacao::notificar(argumentos);
    terminal::erro(QStringLiteral("unknown command '%1'").arg(comando));
    return terminal::invalido;
}
