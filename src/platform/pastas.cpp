// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pastas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString pastadefinida;
QString arquivoescolhido;

// An installed copy sits in <prefix>/bin beside <prefix>/share; its launcher there marks it wherever the prefix
// (or a packaging root) put it, not only at the prefix the build was configured with.
bool temlancador(const QString& pasta)
{
    return QFileInfo::exists(pasta + QStringLiteral("/../share/applications/example.quopla.Quopla.desktop"));
}

} // namespace

namespace pastas {

QString programa()
{
    return pastadefinida.isEmpty() ? QCoreApplication::applicationDirPath() : pastadefinida;
}

void definirprograma(const QString& pasta)
{
    pastadefinida = pasta;
}

void definirarquivo(const QString& arquivo)
{
    arquivoescolhido = arquivo;
}

QString arquivodefinido()
{
    return arquivoescolhido;
}

QString arquivobanco()
{
    if (!arquivoescolhido.isEmpty())
        return arquivoescolhido;
    const QString pasta = programa();
    const QFileInfo info(pasta);
#ifdef QUOPLA_PASTA_INSTALADA
    const bool nopadrao = pastadefinida.isEmpty() && QDir::cleanPath(info.absoluteFilePath()) ==
                                                         QDir::cleanPath(QStringLiteral(QUOPLA_PASTA_INSTALADA));
#else
    const bool nopadrao = false;
#endif
    const bool instalado = nopadrao || temlancador(pasta);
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
