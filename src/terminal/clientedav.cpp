// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/clientedav.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

template <typename A, typename B> QString chave(const A& ns, const B& nome)
{
    return QString(ns) + QLatin1Char('|') + QString(nome);
}

// The code of a status line: "HTTP/1.1 404 Not Found" gives 404.
int codigo(const QString& linha)
{
    const QStringList partes = linha.simplified().split(QLatin1Char(' '));
    return partes.size() >= 2 ? partes[1].toInt() : 0;
}

void lerpropriedade(QXmlStreamReader& x, propriedadedav& p)
{
    int nivel = 1;
    while (nivel > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (nivel == 1)
                p.filhos.append(x.name().toString());
            if (x.namespaceUri() == QLatin1String(nsdav) && x.name() == QLatin1String("href")) {
                p.hrefs.append(x.readElementText().trimmed());
                continue;
            }
            // A calendar's component set names each component in an attribute.
            if (x.name() == QLatin1String("comp"))
                p.filhos.append(x.attributes().value(QLatin1String("name")).toString().toUpper());
            ++nivel;
        } else if (x.isEndElement()) {
            --nivel;
        } else if (x.isCharacters() || x.isCDATA()) {
            p.texto += x.text();
        }
    }
}

} // namespace

bool recursodav::tem(const char* ns, const char* nome) const
{
    return propriedades.contains(chave(QLatin1String(ns), QLatin1String(nome)));
}

propriedadedav recursodav::propriedade(const char* ns, const char* nome) const
{
    return propriedades.value(chave(QLatin1String(ns), QLatin1String(nome)));
}

multistatus lermultistatus(const QByteArray& corpo)
{
    multistatus m;
    QXmlStreamReader x(corpo);
    bool visto = false;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.namespaceUri() != QLatin1String(nsdav))
            continue;
        if (x.name() == QLatin1String("multistatus")) {
            visto = true;
        } else if (x.name() == QLatin1String("sync-token") && visto) {
            m.token = x.readElementText().trimmed();
        } else if (x.name() == QLatin1String("response") && visto) {
            recursodav r;
            while (!x.atEnd() && !(x.isEndElement() && x.name() == QLatin1String("response"))) {
                x.readNext();
                if (!x.isStartElement() || x.namespaceUri() != QLatin1String(nsdav))
                    continue;
                if (x.name() == QLatin1String("href")) {
                    r.href = x.readElementText().trimmed();
                } else if (x.name() == QLatin1String("status")) {
                    r.status = codigo(x.readElementText());
                } else if (x.name() == QLatin1String("propstat")) {
                    QHash<QString, propriedadedav> achadas;
                    int status = 0;
                    while (!x.atEnd() && !(x.isEndElement() && x.name() == QLatin1String("propstat"))) {
                        x.readNext();
                        if (!x.isStartElement())
                            continue;
                        if (x.namespaceUri() == QLatin1String(nsdav) && x.name() == QLatin1String("status")) {
                            status = codigo(x.readElementText());
                        } else if (x.namespaceUri() == QLatin1String(nsdav) && x.name() == QLatin1String("prop")) {
                            while (!x.atEnd()) {
                                x.readNext();
                                if (x.isEndElement() && x.name() == QLatin1String("prop"))
                                    break;
                                if (x.isStartElement()) {
                                    propriedadedav p;
                                    const QString k = chave(x.namespaceUri().toString(), x.name().toString());
                                    lerpropriedade(x, p);
                                    achadas.insert(k, p);
                                }
                            }
                        }
                    }
                    if (status / 100 == 2)
                        r.propriedades.insert(achadas);
                }
            }
            m.recursos.append(r);
        }
    }
    if (x.hasError() || !visto)
        throw falhadav(QStringLiteral("the server's answer is not a WebDAV multistatus"));
    return m;
}

clientedav::clientedav(const QString& usuario, const QString& senha, int segundos)
    : m_autorizacao("Basic " + (usuario + QLatin1Char(':') + senha).toUtf8().toBase64()), m_segundos(segundos)
{
    m_rede.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

bool clientedav::enderecoaceito(const QUrl& url, QString& motivo)
{
    if (!url.isValid() || url.host().isEmpty()) {
        motivo = QStringLiteral("not a server address: ") + url.toDisplayString(QUrl::RemoveUserInfo);
        return false;
    }
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() == QLatin1String("http")) {
        const QHostAddress endereco(url.host());
        if (url.host() == QLatin1String("localhost") || endereco.isLoopback())
            return true;
        motivo = QStringLiteral("plain http is accepted only for this computer's own address (localhost); use https "
                                "for ") +
                 url.host();
        return false;
    }
    motivo = QStringLiteral("the address must start with https:// (") + url.toDisplayString(QUrl::RemoveUserInfo) +
             QLatin1Char(')');
    return false;
}

respostadav clientedav::pedir(const QByteArray& metodo, const QUrl& url, const QByteArray& corpo,
                              const QList<QPair<QByteArray, QByteArray>>& cabecalhos)
{
    QUrl atual = url;
    for (int saltos = 0;; ++saltos) {
        QString motivo;
        if (!enderecoaceito(atual, motivo))
            throw falhadav(motivo);
        respostadav r = uma(metodo, atual, corpo, cabecalhos);
        const bool redireciona =
            r.status == 301 || r.status == 302 || r.status == 303 || r.status == 307 || r.status == 308;
        if (!redireciona || !r.cabecalhos.contains("location"))
            return r;
        if (saltos == 5)
            throw falhadav(QStringLiteral("the server redirects too many times: ") + atual.toDisplayString());
        atual = atual.resolved(QUrl::fromEncoded(r.cabecalhos.value("location")));
    }
}

respostadav clientedav::uma(const QByteArray& metodo, const QUrl& url, const QByteArray& corpo,
                            const QList<QPair<QByteArray, QByteArray>>& cabecalhos)
{
    QNetworkRequest pedido(url);
    pedido.setRawHeader("Authorization", m_autorizacao);
    pedido.setRawHeader("User-Agent", "Quopla");
    if (!corpo.isEmpty() && !cabecalhos.isEmpty() && metodo != "PUT")
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml; charset=utf-8"));
    for (const auto& [nome, valor] : cabecalhos)
        pedido.setRawHeader(nome, valor);
    pedido.setTransferTimeout(m_segundos * 1000);
    ++m_pedidos;
    QNetworkReply* resposta = m_rede.sendCustomRequest(pedido, metodo, corpo);
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    bool esgotou = false;
    QObject::connect(&limite, &QTimer::timeout, &laco, [&] {
        esgotou = true;
        resposta->abort();
    });
    QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    QList<QSslError> errosssl;
    QObject::connect(resposta, &QNetworkReply::sslErrors, &laco,
                     [&](const QList<QSslError>& erros) { errosssl = erros; });
    limite.start(m_segundos * 1000);
    if (!resposta->isFinished())
        laco.exec();
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> dono(resposta, [](QNetworkReply* r) { r->deleteLater(); });

    const QString servidor = url.host();
    respostadav r;
    r.url = url;
    r.status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (esgotou || resposta->error() == QNetworkReply::TimeoutError ||
        resposta->error() == QNetworkReply::OperationCanceledError)
        throw falhadav(QStringLiteral("the server %1 did not answer within %2 seconds").arg(servidor).arg(m_segundos));
    if (!errosssl.isEmpty() || resposta->error() == QNetworkReply::SslHandshakeFailedError)
        throw falhadav(
            QStringLiteral("the certificate of %1 could not be verified%2")
                .arg(servidor, errosssl.isEmpty() ? QString() : QStringLiteral(": ") + errosssl.first().errorString()));
    if (r.status == 401)
        throw falhadav(QStringLiteral("the server refused the user name or password"));
    if (r.status == 0)
        throw falhadav(QStringLiteral("cannot reach %1: %2").arg(servidor, resposta->errorString()));
    r.corpo = resposta->readAll();
    for (const auto& [nome, valor] : resposta->rawHeaderPairs())
        r.cabecalhos.insert(nome.toLower(), valor);
    return r;
}
