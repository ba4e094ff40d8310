#include "app/inicializacao.h"

#include "app/frmprincipal.h"
#include "platform/mensagem.h"
#include "store/copiaseguranca.h"
#include "store/modgeral.h"

#include <QApplication>

void prepararprograma()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quopla"));
    QCoreApplication::setApplicationName(QStringLiteral("Quopla"));
    modgeral::definirrelator([](const QString& titulo, const QString& texto) {
        mensagem::mostrar(QApplication::activeWindow(), mensagem::Icone::Critico, titulo, texto);
    });
}

frmprincipal* abrirprograma()
{
    const QString falhacopia = copiaseguranca::diaria();
    if (!falhacopia.isEmpty())
        qWarning("Quopla: today's backup of the reminders was not made: %s", qUtf8Printable(falhacopia));

    auto* principal = new frmprincipal;
    principal->show();
    return principal;
}
