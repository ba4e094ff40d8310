// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/modulos.h"

#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace modulos {

QFunctionPointer entrada(const QString& arquivo, const char* simbolo, QString& erro)
{
    // The program's folder from the kernel: the windows' module is loaded before any application object
    // exists to ask.
    const QString pasta = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    const QStringList pastas = {pasta, QFileInfo(pasta + QStringLiteral("/" QUOPLA_PASTA_MODULOS)).absoluteFilePath()};
    QStringList erros;
    for (const QString& lugar : pastas) {
        const QString caminho = lugar + QLatin1Char('/') + arquivo;
        if (!QFileInfo::exists(caminho))
            continue;
        // Destroying a QLibrary does not unload the module, so the pointer returned stays valid.
        QLibrary modulo(caminho);
        if (QFunctionPointer f = modulo.resolve(simbolo))
            return f;
        erros << modulo.errorString();
    }
    erro = erros.isEmpty() ? QStringLiteral("%1 was found neither in %2 nor in %3").arg(arquivo, pastas[0], pastas[1])
                           : erros.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace modulos
