// SPDX-License-Identifier: GPL-3.0-or-later
#include "chaveiroteste.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>

namespace {

constexpr auto servico = "org.freedesktop.secrets";

QDBusMessage chamada(const QString& objeto, const char* interface, const char* metodo, const QVariantList& args = {})
{
    QDBusMessage m =
        QDBusMessage::createMethodCall(QLatin1String(servico), objeto, QLatin1String(interface), QLatin1String(metodo));
    m.setArguments(args);
    return m;
}

QVariant propriedade(QDBusConnection& c, const QString& objeto, const char* interface, const char* nome)
{
    const QDBusMessage r = c.call(
        chamada(objeto, "org.freedesktop.DBus.Properties", "Get", {QLatin1String(interface), QLatin1String(nome)}));
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
        return QVariant();
    return r.arguments().first().value<QDBusVariant>().variant();
}

QStringList caminhos(const QVariant& v)
{
    QStringList lista;
    for (const QDBusObjectPath& p : qdbus_cast<QList<QDBusObjectPath>>(v))
        lista.append(p.path());
    return lista;
}

} // namespace

chaveiroteste::~chaveiroteste()
{
    pararservico();
}

bool chaveiroteste::iniciarbarramento()
{
    return m_barramento.iniciar();
}

bool chaveiroteste::iniciarservico(const QProcessEnvironment& ambiente)
{
    QProcessEnvironment a = ambiente;
    a.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_barramento.endereco());
    m_servico.setProcessEnvironment(a);
    m_servico.setProcessChannelMode(QProcess::MergedChannels);
    m_servico.setStandardOutputFile(QProcess::nullDevice());
    // A test that dies leaves no keyring daemon behind.
    m_servico.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_servico.start(
        QStringLiteral("gnome-keyring-daemon"),
        {QStringLiteral("--foreground"), QStringLiteral("--components=secrets"), QStringLiteral("--unlock")});
    if (!m_servico.waitForStarted(10000))
        return false;
    // It reads the password until the end of its input.
    m_servico.write("senha-do-chaveiro");
    if (!m_servico.waitForBytesWritten(10000))
        return false;
    m_servico.closeWriteChannel();
    QDBusConnection c =
        QDBusConnection::connectToBus(m_barramento.endereco(), QStringLiteral("chaveiro-%1").arg(++m_conexoes));
    bool pronto = false;
    for (QDeadlineTimer limite(10000); !limite.hasExpired() && m_servico.state() == QProcess::Running;) {
        if ((pronto = c.interface()->isServiceRegistered(QLatin1String(servico))))
            break;
        QThread::msleep(50);
    }
    QDBusConnection::disconnectFromBus(c.name());
    return pronto;
}

void chaveiroteste::pararservico()
{
    if (m_servico.state() == QProcess::NotRunning)
        return;
    m_servico.terminate();
    if (!m_servico.waitForFinished(5000)) {
        m_servico.kill();
        m_servico.waitForFinished();
    }
}

QStringList chaveiroteste::itens(QString& falha)
{
    QDBusConnection c =
        QDBusConnection::connectToBus(m_barramento.endereco(), QStringLiteral("chaveiro-%1").arg(++m_conexoes));
    QStringList lista;
    if (!c.isConnected()) {
        falha = QStringLiteral("no bus");
        return lista;
    }
    const QVariant colecoes =
        propriedade(c, QStringLiteral("/org/freedesktop/secrets"), "org.freedesktop.Secret.Service", "Collections");
    if (!colecoes.isValid())
        falha = QStringLiteral("no collections");
    for (const QString& colecao : caminhos(colecoes))
        lista += caminhos(propriedade(c, colecao, "org.freedesktop.Secret.Collection", "Items"));
    QDBusConnection::disconnectFromBus(c.name());
    return lista;
}

QStringList chaveiroteste::segredos()
{
    QString falha;
    const QStringList lista = itens(falha);
    if (!falha.isEmpty())
        return {QStringLiteral("failed: ") + falha};
    QDBusConnection c =
        QDBusConnection::connectToBus(m_barramento.endereco(), QStringLiteral("chaveiro-%1").arg(++m_conexoes));
    const QDBusMessage sessao =
        c.call(chamada(QStringLiteral("/org/freedesktop/secrets"), "org.freedesktop.Secret.Service", "OpenSession",
                       {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))}));
    QStringList achados;
    if (sessao.type() != QDBusMessage::ReplyMessage || sessao.arguments().size() != 2) {
        achados.append(QStringLiteral("failed: no session: ") + sessao.errorMessage());
    } else {
        const QDBusObjectPath caminho = sessao.arguments().at(1).value<QDBusObjectPath>();
        for (const QString& item : lista) {
            QString rotulo = propriedade(c, item, "org.freedesktop.Secret.Item", "Label").toString();
            const auto atributos = qdbus_cast<QMap<QString, QString>>(
                propriedade(c, item, "org.freedesktop.Secret.Item", "Attributes").value<QDBusArgument>());
            for (auto a = atributos.cbegin(); a != atributos.cend(); ++a)
                rotulo += QLatin1Char(' ') + a.key() + QLatin1Char('=') + a.value();
            const QDBusMessage r =
                c.call(chamada(item, "org.freedesktop.Secret.Item", "GetSecret", {QVariant::fromValue(caminho)}));
            if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) {
                achados.append(rotulo + QStringLiteral(": failed: ") + r.errorMessage());
                continue;
            }
            const QDBusArgument arg = r.arguments().first().value<QDBusArgument>();
            QDBusObjectPath s;
            QByteArray parametros;
            QByteArray valor;
            QString tipo;
            arg.beginStructure();
            arg >> s >> parametros >> valor >> tipo;
            arg.endStructure();
            achados.append(rotulo + QStringLiteral(": ") + QString::fromUtf8(valor));
        }
    }
    QDBusConnection::disconnectFromBus(c.name());
    achados.sort();
    return achados;
}

bool chaveiroteste::apagartudo()
{
    QString falha;
    const QStringList lista = itens(falha);
    if (!falha.isEmpty())
        return false;
    QDBusConnection c =
        QDBusConnection::connectToBus(m_barramento.endereco(), QStringLiteral("chaveiro-%1").arg(++m_conexoes));
    bool ok = true;
    for (const QString& item : lista)
        ok = c.call(chamada(item, "org.freedesktop.Secret.Item", "Delete")).type() == QDBusMessage::ReplyMessage && ok;
    QDBusConnection::disconnectFromBus(c.name());
    return ok;
}
