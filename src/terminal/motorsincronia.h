// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "terminal/clientedav.h"

#include "store/estadosincronia.h"

#include <QStringList>
#include <QUrl>

// One two-way sync of the reminders with the account's calendar.
//
// What the server changed since the last sync is asked with one sync-collection report (RFC 6578), or, where the
// server has none, by comparing every item's ETag; the changed items are read with calendar-multiget. Both are
// applied in one local transaction. Then what changed here (anything that differs from what the last sync
// agreed) is sent with conditional writes, so that nothing changed on the server in the meantime is overwritten;
// what those writes left is recorded in small transactions as they go. The sync token is kept only when all of
// this is done: a sync cut anywhere is finished by the next, which recognises whatever the cut one had already
// done by its ETag, or by its UID and content.
class motorsincronia {
public:
    motorsincronia(clientedav& cliente, const estadosincronia::conta& conta);

    // Throws falhadav or falhabanco; what was recorded before stays recorded.
    void sincronizar();

    int recebidos = 0;
    int enviados = 0;
    QStringList conflitos; // the headings of the copies kept of this computer's versions
    QStringList pulados;   // items of the server that cannot be read, by address and reason
    QStringList pendentes; // changed on the server while being sent: the next sync takes them
    QStringList recusados; // refused by the server, with its status

private:
    struct remoto {
        QString href;
        QString etag;
        QByteArray ics;
    };

    void listar(QHash<QString, QString>& mudados, QSet<QString>& removidos, QString& token,
                QHash<QString, QByteArray>& corpos);
    QList<remoto> buscar(const QStringList& hrefs);
    void aplicar(const QList<remoto>& recebidos, const QSet<QString>& removidos);
    void enviar();

    QString chavehref(const QString& href) const;
    QUrl url(const QString& chave) const;

    clientedav& m_cliente;
    estadosincronia::conta m_conta;
    QUrl m_calendario;
};
