// SPDX-License-Identifier: GPL-3.0-or-later
#include "sincronia/frmsincronia.h"

#include "sincronia/sincronizador.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmsincronia::frmsincronia(sincronizador* sinc, QWidget* parent) : QDialog(parent), m_sinc(sinc)
{
    setObjectName(QStringLiteral("frmsincronia"));
    setWindowTitle(QStringLiteral("Synchronization account"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* campos = new QFormLayout;
    const auto campo = [&](const char* nome, const QString& legenda, const QString& dica) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setPlaceholderText(dica);
        e->setMinimumWidth(320);
        campos->addRow(legenda, e);
        return e;
    };
    m_endereco = campo("txtendereco", QStringLiteral("Server address:"), QStringLiteral("https://dav.example.com/"));
    m_usuario = campo("txtusuario", QStringLiteral("User name:"), QString());
    m_calendario = campo("txtcalendario", QStringLiteral("Calendar:"), QStringLiteral("when the server has several"));
    m_senha = campo("txtsenha", QStringLiteral("Password:"), QString());
    m_senha->setEchoMode(QLineEdit::Password);

    m_resultado = new QLabel(this);
    m_resultado->setObjectName(QStringLiteral("lblresultado"));
    m_resultado->setWordWrap(true);
    m_resultado->setTextFormat(Qt::PlainText);

    auto* botoes = new QDialogButtonBox(this);
    m_configurar = botoes->addButton(QStringLiteral("Set up"), QDialogButtonBox::AcceptRole);
    m_configurar->setObjectName(QStringLiteral("cmdconfigurar"));
    QPushButton* fechar = botoes->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    fechar->setObjectName(QStringLiteral("cmdfechar"));
    connect(m_configurar, &QPushButton::clicked, this, &frmsincronia::configurar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(campos);
    tudo->addWidget(m_resultado);
    tudo->addWidget(botoes);
}

void frmsincronia::configurar()
{
    if (m_endereco->text().trimmed().isEmpty() || m_usuario->text().trimmed().isEmpty()) {
        m_resultado->setText(QStringLiteral("Give the server's address and the user name."));
        return;
    }
    if (!m_sinc->configurar(m_endereco->text().trimmed(), m_usuario->text().trimmed(), m_calendario->text().trimmed(),
                            m_senha->text())) {
        m_resultado->setText(QStringLiteral("A sync is under way; try again when it ends."));
        return;
    }
    m_configurar->setEnabled(false);
    m_resultado->setText(QStringLiteral("Looking for the calendar..."));
    // Only the answer to this setup; a sync started meanwhile is not one.
    m_ligacao = connect(m_sinc, &sincronizador::terminou, this, [this](bool sucesso, const QString& texto) {
        disconnect(m_ligacao);
        m_configurar->setEnabled(true);
        m_senha->clear();
        m_resultado->setText(sucesso ? texto : texto.section(QStringLiteral("Sync failed: "), -1));
        if (sucesso)
            emit configurado();
    });
}
