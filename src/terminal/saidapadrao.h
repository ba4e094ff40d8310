// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>

// Standard output as a device for the report writers, with their CR LF line ends written as the terminal's LF,
// so that the table reads and pipes like any other command's output. It gathers what it is given and writes it
// out in large pieces; a refused write (a closed pipe, a full disk) fails the write that needed it, or
// descarregar() at the end.
class saidapadrao : public QIODevice {
    Q_OBJECT

public:
    explicit saidapadrao(QObject* parent = nullptr);
    ~saidapadrao() override;
    bool isSequential() const override { return true; }

    // Writes out everything gathered so far; false when standard output refused it.
    bool descarregar();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* dados, qint64 tamanho) override;

private:
    QByteArray m_pendente;
    bool m_retorno = false; // the last piece ended with a CR still held back
};
