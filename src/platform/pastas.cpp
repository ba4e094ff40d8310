#include "platform/pastas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString pastadefinida;
}

namespace pastas {

QString programa()
{
    return pastadefinida.isEmpty() ? QCoreApplication::applicationDirPath() : pastadefinida;
}

void definirprograma(const QString& pasta)
{
    pastadefinida = pasta;
}

QString arquivobanco()
{
    const QString pasta = programa();
    const QFileInfo info(pasta);
#ifdef QUOPLA_PASTA_INSTALADA
    const bool instalado = pastadefinida.isEmpty() &&
                           QDir::cleanPath(info.absoluteFilePath()) == QDir::cleanPath(QStringLiteral(QUOPLA_PASTA_INSTALADA));
#else
    const bool instalado = false;
#endif
    if (!instalado && info.isDir() && info.isWritable())
        return pasta + QStringLiteral("/dados.mdb");
    // Reminders already kept beside the program stay the ones shown, even where that folder has become read-only
    // (the store then answers every save with its read-only error instead of hiding them behind another file).
    if (!instalado && QFileInfo::exists(pasta + QStringLiteral("/dados.mdb")))
        return pasta + QStringLiteral("/dados.mdb");
    if (!instalado && !info.exists())
        return pasta + QStringLiteral("/dados.mdb"); // a missing folder is reported when the store opens

    const QString dados = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dados);
    return dados + QStringLiteral("/dados.mdb");
}

} // namespace pastas
