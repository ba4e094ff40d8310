// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "barramentoteste.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// A Secret Service of the test's own: GNOME Keyring's daemon on a private session bus, keeping its keyrings in the
// folders the given environment names (the test's temporary ones), its login keyring made and unlocked with a
// password given on its standard input. The test reads what it keeps over D-Bus, as any client of the service.
class chaveiroteste {
public:
    chaveiroteste() = default;
    ~chaveiroteste();
    chaveiroteste(const chaveiroteste&) = delete;
    chaveiroteste& operator=(const chaveiroteste&) = delete;

    // The bus alone, with no service on it.
    bool iniciarbarramento();
    // The daemon, on that bus; true once it owns org.freedesktop.secrets.
    bool iniciarservico(const QProcessEnvironment& ambiente);
    void pararservico();
    QString endereco() const { return m_barramento.endereco(); }

    // The secrets the store holds, each as "label name=value...: secret" with its attributes, sorted; {"failed: why"}
    // when they cannot be read.
    QStringList segredos();
    // Deletes every item of the store; false when one could not be.
    bool apagartudo();

private:
    QStringList itens(QString& falha);

    barramentoteste m_barramento;
    QProcess m_servico;
    int m_conexoes = 0;
};
