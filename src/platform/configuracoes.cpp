// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/configuracoes.h"

#include <QSettings>

namespace {

configuracoes::Observador observador;

QString caminho(const QString& secao, const QString& chave)
{
    return secao + QLatin1Char('/') + chave;
}

} // namespace

namespace configuracoes {

QString ler(const QString& secao, const QString& chave, const QString& padrao)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(aplicativo), QLatin1String(aplicativo));
    const QVariant v = s.value(caminho(secao, chave));
    // A value of another type (a list written from outside) reads as absent rather than as junk.
    if (!v.isValid() || !v.canConvert<QString>() || v.userType() == QMetaType::QStringList)
        return padrao;
    return v.toString();
}

void gravar(const QString& secao, const QString& chave, const QString& texto)
{
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(aplicativo),
                    QLatin1String(aplicativo));
        const QString onde = caminho(secao, chave);
        // Rewriting the same text would only cost a synchronous flush of the whole file to disk.
        const QVariant atual = s.value(onde);
        if (atual.userType() != QMetaType::QString || atual.toString() != texto)
            s.setValue(onde, texto);
    }
    if (observador)
        observador(secao, chave, texto);
}

void observar(Observador o)
{
    observador = std::move(o);
}

} // namespace configuracoes
