// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/destinosaida.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The descriptor of this process that a name reaches through /proc/<this process>/fd, where /dev/fd/N,
// /dev/stdout and a shell's process substitution lead; -1 for any other name. Opened again by name, such a
// descriptor would lose what the shell gave it: a pipe has no name to open, and a file opened for appending would
// be written from its start.
int descritorproprio(const QString& nome)
{
    const QString proprio = QStringLiteral("/proc/%1/fd").arg(::getpid());
    QString caminho = QFileInfo(nome).absoluteFilePath();
    for (int passo = 0; passo < 40; ++passo) {
        const QFileInfo info(caminho);
        const QString pasta = QFileInfo(info.path()).canonicalFilePath();
        if (pasta.isEmpty())
            return -1;
        bool numero = false;
        const int descritor = info.fileName().toInt(&numero);
        if (pasta == proprio && numero && descritor >= 0)
            return descritor;
        caminho = pasta + QLatin1Char('/') + info.fileName();
        char alvo[PATH_MAX];
        const ssize_t n = ::readlink(QFile::encodeName(caminho).constData(), alvo, sizeof alvo);
        if (n <= 0)
            return -1; // no link: the name's own file
        const QString seguinte = QFile::decodeName(QByteArray(alvo, n));
        caminho = QDir::isAbsolutePath(seguinte) ? seguinte : pasta + QLatin1Char('/') + seguinte;
    }
    return -1;
}

} // namespace

destinosaida::destinosaida(const QString& nome) : m_nome(nome) {}

destinosaida::destinosaida(int descritor) : m_descritor(descritor) {}

bool destinosaida::abrir(QIODevice::OpenMode modo)
{
    int descritor = m_descritor;
    if (descritor < 0)
        descritor = descritorproprio(m_nome);
    if (descritor >= 0) {
        m_nolugar = true;
        // Checked first: QFile takes any number as a descriptor.
        if (::fcntl(descritor, F_GETFL) < 0) {
            m_motivo = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        // Every write goes straight to the descriptor, so a failure is seen at the write that meets it.
        return m_nolocal.open(descritor, modo | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    }
    struct stat estado {};
    if (::stat(QFile::encodeName(m_nome).constData(), &estado) == 0) {
        if (S_ISDIR(estado.st_mode)) {
            m_motivo = QString::fromLocal8Bit(std::strerror(EISDIR));
            return false;
        }
        if (!S_ISREG(estado.st_mode)) {
            m_nolugar = true;
            m_nolocal.setFileName(m_nome);
            return m_nolocal.open(modo | QIODevice::Unbuffered | QIODevice::ExistingOnly);
        }
    }
    m_substituto.setFileName(m_nome);
    return m_substituto.open(modo);
}

QIODevice& destinosaida::dispositivo()
{
    return m_nolugar ? static_cast<QIODevice&>(m_nolocal) : m_substituto;
}

void destinosaida::cancelar()
{
    m_cancelado = true;
    if (m_nolugar)
        m_nolocal.close();
    else
        m_substituto.cancelWriting();
}

bool destinosaida::concluir()
{
    if (!m_nolugar)
        return m_substituto.commit();
    if (m_cancelado)
        return false;
    m_nolocal.close();
    return m_nolocal.error() == QFileDevice::NoError;
}

QString destinosaida::motivo() const
{
    if (!m_motivo.isEmpty())
        return m_motivo;
    return m_nolugar ? m_nolocal.errorString() : m_substituto.errorString();
}
