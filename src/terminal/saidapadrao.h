#pragma once

#include <QIODevice>

// Standard output as a device for the report writers, with their CR LF line ends written as the terminal's LF,
// so that the table reads and pipes like any other command's output. Unbuffered here: the writes go straight
// out in the pieces the writers make, and a refused write (a closed pipe, a full disk) shows at once.
class saidapadrao : public QIODevice {
    Q_OBJECT

public:
    explicit saidapadrao(QObject* parent = nullptr);
    ~saidapadrao() override;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* dados, qint64 tamanho) override;

private:
    bool escrevertudo(const char* dados, qint64 tamanho);
    bool m_retorno = false; // the last piece ended with a CR still held back
};
