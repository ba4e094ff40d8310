// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/saidapadrao.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr qsizetype tamanhopedaco = 1 << 16;

} // namespace

saidapadrao::saidapadrao(QObject* parent) : QIODevice(parent)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    m_pendente.reserve(tamanhopedaco + 4096);
}

saidapadrao::~saidapadrao()
{
    descarregar();
}

bool saidapadrao::descarregar()
{
    if (m_retorno) {
        m_pendente += '\r';
        m_retorno = false;
    }
    const char* p = m_pendente.constData();
    qsizetype resta = m_pendente.size();
    while (resta > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, size_t(resta));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
            m_pendente.clear();
            return false;
        }
        p += n;
        resta -= n;
    }
    m_pendente.clear();
    return true;
}

qint64 saidapadrao::writeData(const char* dados, qint64 tamanho)
{
    const char* p = dados;
    const char* fim = dados + tamanho;
    if (m_retorno && p < fim) {
        // A CR held back from the last piece stays only when no LF follows it.
        m_retorno = false;
        if (*p != '\n')
            m_pendente += '\r';
    }
    // A large piece goes out as it is taken in, so the gathered bytes never outgrow one output piece: memory
    // touched for the first time costs more here than the write calls saved.
    while (p < fim) {
        const char* limite = p + std::min<qint64>(fim - p, tamanhopedaco - m_pendente.size());
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(limite - p)));
        if (!cr) {
            m_pendente.append(p, limite - p);
            p = limite;
        } else {
            m_pendente.append(p, cr - p);
            if (cr + 1 == fim) {
                m_retorno = true;
                p = fim;
            } else {
                if (cr[1] != '\n')
                    m_pendente += '\r';
                p = cr + 1;
            }
        }
        if (m_pendente.size() >= tamanhopedaco && !descarregar())
            return -1;
    }
    return tamanho;
}
