// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/versaobanco.h"

#include "platform/pastas.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// Where the file header keeps the change counter, big-endian.
constexpr qint64 posicaocontador = 24;

} // namespace

versaobanco versaobanco::atual()
{
    return de(pastas::arquivobanco());
}

versaobanco versaobanco::de(const QString& arquivo)
{
    versaobanco v;
    const QFileInfo info(arquivo);
    if (!info.exists())
        return v;
    v.tamanho = info.size();
    v.modificado = info.lastModified();
    QFile f(arquivo);
    uchar bytes[4] = {};
    // A file too short to hold bytes 24 to 27, or one that cannot be read, keeps contador at 0;
    // size and modification time still tell its states apart.
    if (f.open(QIODevice::ReadOnly) && f.seek(posicaocontador) && f.read(reinterpret_cast<char*>(bytes), 4) == 4)
        v.contador = qFromBigEndian<quint32>(bytes);
    return v;
}
