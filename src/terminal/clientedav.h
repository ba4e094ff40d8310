// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <exception>

// A failure talking to the server, in words the user can act on. Never carries the password.
class falhadav : public std::exception {
public:
    explicit falhadav(QString texto) : m_texto(std::move(texto)), m_utf8(m_texto.toUtf8()) {}
    const QString& texto() const { return m_texto; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_texto;
    QByteArray m_utf8;
};

// One answer of the server.
struct respostadav {
    int status = 0;
    QByteArray corpo;
    QHash<QByteArray, QByteArray> cabecalhos; // names in lower case
    QUrl url;                                 // where it was answered, after redirects
};

// A property of a WebDAV multistatus answer: its text, the hrefs inside it and the names of its child elements
// (a resource type, the components a calendar takes).
struct propriedadedav {
    QString texto;
    QStringList hrefs;
    QStringList filhos;
};

// One <response> of a multistatus: the resource, the status of the response itself (a removal, in a sync report),
// and its properties found (status 200), by "namespace|name".
struct recursodav {
    QString href;
    int status = 0;
    QHash<QString, propriedadedav> propriedades;
    bool tem(const char* ns, const char* nome) const;
    propriedadedav propriedade(const char* ns, const char* nome) const;
};

struct multistatus {
    QList<recursodav> recursos;
    QString token; // <sync-token>, in a sync report
};

inline constexpr auto nsdav = "DAV:";
inline constexpr auto nscaldav = "urn:ietf:params:xml:ns:caldav";

// Reads a multistatus body; throws falhadav when it is not one.
multistatus lermultistatus(const QByteArray& corpo);

// Requests to one server, one at a time, over the connections Qt keeps alive. Each waits in a local event loop
// for at most the given time. https is verified against the system's certificates; plain http is refused unless
// the address is a loopback one, for the password travels in every request.
class clientedav {
public:
    clientedav(const QString& usuario, const QString& senha, int segundos);

    // Whether an address may be used: https, or http to a loopback address. Otherwise the reason.
    static bool enderecoaceito(const QUrl& url, QString& motivo);

    // Follows redirects (at most five, never to an address refused above). A refused password, a broken
    // connection, a certificate that does not verify or no answer in time throw falhadav; any HTTP status is
    // returned.
    respostadav pedir(const QByteArray& metodo, const QUrl& url, const QByteArray& corpo = QByteArray(),
                      const QList<QPair<QByteArray, QByteArray>>& cabecalhos = {});

    // How many requests were sent.
    int pedidos() const { return m_pedidos; }

private:
    respostadav uma(const QByteArray& metodo, const QUrl& url, const QByteArray& corpo,
                    const QList<QPair<QByteArray, QByteArray>>& cabecalhos);

    QNetworkAccessManager m_rede;
    QByteArray m_autorizacao;
    int m_segundos;
    int m_pedidos = 0;
};
