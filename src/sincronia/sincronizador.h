// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

// Runs `quopla sync` (or its setup) on the reminder file the window has open, as a process of its own: the
// window goes on answering while the server takes its time, and it reads the result from what the command
// prints. One run at a time.
class sincronizador : public QObject {
    Q_OBJECT

public:
    explicit sincronizador(QObject* parent = nullptr);
    ~sincronizador() override;

    // Whether an account is set up in the reminder file.
    static bool temconta();
    // The program run for it: this one unless a test says otherwise.
    static void definirprograma(const QString& programa);

    bool emandamento() const;
    // Syncs now; false when a run is already under way.
    bool sincronizar();
    // Sets up the account as quopla sync setup does, the password given on the command's standard input.
    bool configurar(const QString& endereco, const QString& usuario, const QString& calendario, const QString& senha);

signals:
    // "Synchronized: 3 received, 1 sent", or why it failed.
    void terminou(bool sucesso, const QString& texto, bool recebeu);

private:
    bool iniciar(const QStringList& argumentos, const QByteArray& entrada);
    void aoterminar();

    QProcess* m_processo = nullptr;
};
