// SPDX-License-Identifier: GPL-3.0-or-later
// A disk that fills up, for the program a test runs with this library in LD_PRELOAD: writes that would grow the
// reminder file, its journal or its write-ahead log fail with ENOSPC, as a real disk refuses new blocks and still
// takes writes over the ones a file has. The first QUOPLA_DISCO_TRANSACOES write transactions (each begins its
// rollback journal anew) take what they need; from the start of the next one the disk has QUOPLA_DISCO_LIVRE
// bytes left. QUOPLA_DISCO_ARQUIVO names the reminder file. Everything else is written as usual.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

long long livre = -1;      // bytes the disk still takes once it is filling; -1 until read from the environment
long long transacoes = -1; // write transactions still free of it

long long numero(const char* variavel)
{
    const char* v = std::getenv(variavel);
    return v ? std::atoll(v) : 0;
}

// 0: not the reminder file's; 1: the file or its log; 2: its rollback journal.
int doarquivo(int fd)
{
    static const char* arquivo = std::getenv("QUOPLA_DISCO_ARQUIVO");
    if (!arquivo || !*arquivo)
        return 0;
    char caminho[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), caminho, sizeof caminho - 1);
    if (n <= 0)
        return 0;
    caminho[n] = '\0';
    const std::string c(caminho);
    const std::string a(arquivo);
    if (c == a + "-journal")
        return 2;
    return c == a || c == a + "-wal" ? 1 : 0;
}

// Whether a write of n bytes at offset (the file's current end when negative) may go on; sets errno when not.
bool cabe(int fd, off_t offset, size_t n)
{
    const int tipo = doarquivo(fd);
    if (tipo == 0)
        return true;
    if (livre < 0) {
        livre = numero("QUOPLA_DISCO_LIVRE");
        transacoes = numero("QUOPLA_DISCO_TRANSACOES");
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return true;
    if (offset < 0)
        offset = ::lseek(fd, 0, SEEK_CUR);
    // A journal's first write: a write transaction begins.
    if (tipo == 2 && offset == 0 && st.st_size == 0 && transacoes >= 0)
        --transacoes;
    if (transacoes >= 0)
        return true;
    const long long fim = static_cast<long long>(offset) + static_cast<long long>(n);
    const long long cresce = fim > st.st_size ? fim - st.st_size : 0;
    if (cresce == 0)
        return true;
    if (cresce > livre) {
        livre = 0;
        errno = ENOSPC;
        return false;
    }
    livre -= cresce;
    return true;
}

template <typename F> F proxima(const char* nome)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nome));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* dados, size_t n)
{
    static auto real = proxima<ssize_t (*)(int, const void*, size_t)>("write");
    if (!cabe(fd, -1, n))
        return -1;
    return real(fd, dados, n);
}

ssize_t pwrite64(int fd, const void* dados, size_t n, off64_t offset)
{
    static auto real = proxima<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (!cabe(fd, offset, n))
        return -1;
    return real(fd, dados, n, offset);
}

ssize_t pwrite(int fd, const void* dados, size_t n, off_t offset)
{
    static auto real = proxima<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (!cabe(fd, offset, n))
        return -1;
    return real(fd, dados, n, offset);
}

int ftruncate64(int fd, off64_t tamanho)
{
    static auto real = proxima<int (*)(int, off64_t)>("ftruncate64");
    struct stat st {};
    if (::fstat(fd, &st) == 0 && tamanho > st.st_size && !cabe(fd, st.st_size, size_t(tamanho - st.st_size)))
        return -1;
    return real(fd, tamanho);
}

} // extern "C"
