#pragma once

#include <QString>
#include <exception>

// A store operation that failed, carrying the engine's description for the message boxes.
class falhabanco : public std::exception {
public:
    explicit falhabanco(QString descricao) : m_descricao(std::move(descricao)), m_utf8(m_descricao.toUtf8()) {}
    const QString& descricao() const { return m_descricao; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_descricao;
    QByteArray m_utf8;
};
