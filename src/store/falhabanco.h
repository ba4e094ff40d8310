// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>

namespace modgeral {
QString explicarfalha(QString descricao);
}

// A store operation that failed, carrying the engine's description for the message boxes.
//
// Every failure of the store passes through here, whichever statement met it, so this is where the store learns
// that its file is damaged: an engine text that says so marks the file for the rest of the run, and from then on
// every failure on that file says it is damaged and where its backups are (see modgeral::explicarfalha).
class falhabanco : public std::exception {
public:
    explicit falhabanco(QString descricao)
        : m_descricao(modgeral::explicarfalha(std::move(descricao))), m_utf8(m_descricao.toUtf8())
    {
    }
    const QString& descricao() const { return m_descricao; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_descricao;
    QByteArray m_utf8;
};
