// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A session bus of the test's own (a dbus-daemon with its own configuration, in a temporary folder, that starts
// no service by itself), and on it, when asked, the recording notification service.
class barramentoteste {
public:
    barramentoteste() = default;
    ~barramentoteste();
    barramentoteste(const barramentoteste&) = delete;
    barramentoteste& operator=(const barramentoteste&) = delete;

    bool iniciar();
    QString endereco() const { return m_endereco; }

    // Starts the notification service advertising these capabilities; true once it owns its name.
    bool iniciarservico(const QStringList& capacidades);
    // Stops the service; the Notify calls it received, in order.
    QList<QJsonObject> pararservico();

private:
    QTemporaryDir m_pasta;
    QProcess m_daemon;
    std::unique_ptr<QProcess> m_servico;
    QString m_endereco;
};
