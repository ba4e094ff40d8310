// SPDX-License-Identifier: GPL-3.0-or-later
#include "barramentoteste.h"

#include "apoio/ambientenucleo.h"

#include <QFile>
#include <QJsonDocument>

#include <csignal>
#include <sys/prctl.h>

namespace {

// A test that dies leaves no bus or service behind.
void morrercomopai(QProcess& p)
{
    // The modifier runs in the child before the program is executed, so the kernel sends SIGTERM
    // to the child when its parent dies.
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

} // namespace

barramentoteste::~barramentoteste()
{
    // The service goes before the bus it is connected to, and both before m_pasta removes the
    // folder holding the socket.
    pararservico();
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
}

bool barramentoteste::iniciar()
{
    const QString configuracao = m_pasta.filePath(QStringLiteral("sessao.conf"));
    QFile f(configuracao);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig>\n"
                           "  <type>session</type>\n"
                           "  <listen>unix:dir=%1</listen>\n"
                           "  <auth>EXTERNAL</auth>\n"
                           "  <policy context=\"default\">\n"
                           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                           "    <allow eavesdrop=\"true\"/>\n"
                           "    <allow own=\"*\"/>\n"
                           "  </policy>\n"
                           "</busconfig>\n")
                .arg(m_pasta.path())
                .toUtf8());
    f.close();
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    morrercomopai(m_daemon);
    // With unix:dir the daemon picks the socket's name itself, so the address is known only from
    // the line it prints.
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + configuracao,
                                                   QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    // Data may arrive in pieces, so it waits until a whole line is there, up to 10 seconds for
    // each piece.
    while (!m_daemon.canReadLine())
        if (!m_daemon.waitForReadyRead(10000))
            return false;
    m_endereco = QString::fromUtf8(m_daemon.readLine()).trimmed();
    return !m_endereco.isEmpty();
}

bool barramentoteste::iniciarservico(const QStringList& capacidades)
{
    pararservico();
    m_servico = std::make_unique<QProcess>();
    m_servico->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    morrercomopai(*m_servico);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_endereco);
    m_servico->setProcessEnvironment(ambiente);
    m_servico->start(apoioteste::caminho("SERVIDORNOTIFICACOES"), {capacidades.join(QLatin1Char(','))});
    while (!m_servico->canReadLine())
        if (!m_servico->waitForReadyRead(10000))
            return false;
    return m_servico->readLine().trimmed() == "pronto";
}

QList<QJsonObject> barramentoteste::pararservico()
{
    QList<QJsonObject> chamadas;
    if (!m_servico)
        return chamadas;
    // Each call is written out before it is answered, so every call already answered is in the pipe.
    m_servico->terminate();
    m_servico->waitForFinished(5000);
    const QList<QByteArray> linhas = m_servico->readAllStandardOutput().split('\n');
    // The text ends in a newline, so split yields an empty last piece, which is skipped.
    for (const QByteArray& linha : linhas)
        if (!linha.isEmpty())
            chamadas.append(QJsonDocument::fromJson(linha).object());
    m_servico.reset();
    return chamadas;
}
