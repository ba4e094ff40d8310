#include "terminal/saidapadrao.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

saidapadrao::saidapadrao(QObject* parent) : QIODevice(parent)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

saidapadrao::~saidapadrao()
{
    if (m_retorno)
        escrevertudo("\r", 1);
}

bool saidapadrao::escrevertudo(const char* dados, qint64 tamanho)
{
    while (tamanho > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, dados, size_t(tamanho));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        dados += n;
        tamanho -= n;
    }
    return true;
}

qint64 saidapadrao::writeData(const char* dados, qint64 tamanho)
{
    const char* p = dados;
    const char* fim = dados + tamanho;
    if (m_retorno && p < fim) {
        // A CR held back from the last piece is written only when no LF follows it.
        m_retorno = false;
        if (*p != '\n' && !escrevertudo("\r", 1))
            return -1;
    }
    while (p < fim) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(fim - p)));
        if (!cr)
            return escrevertudo(p, fim - p) ? tamanho : -1;
        if (!escrevertudo(p, cr - p))
            return -1;
        if (cr + 1 == fim) {
            m_retorno = true;
            return tamanho;
        }
        p = cr[1] == '\n' ? cr + 1 : cr;
        if (p == cr) {
            if (!escrevertudo(cr, 1))
                return -1;
            p = cr + 1;
        }
    }
    return tamanho;
}
