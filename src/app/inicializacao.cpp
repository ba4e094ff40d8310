#include "app/inicializacao.h"

#include "platform/mensagem.h"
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
