// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/calendario.h"

#include "terminal/comandos.h"
#include "terminal/icalendario.h"
#include "terminal/terminal.h"

#include "platform/relogio.h"
#include "reports/c_relatorios.h"
#include "reports/destinosaida.h"
#include "store/datas.h"
#include "store/falhabanco.h"
#include "store/identidades.h"
#include "store/lembretes.h"
#include "store/modgeral.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QUuid>
#include <cstdio>
#include <unistd.h>

namespace {

// Equal reminders must give equal hashes, so both callers pass the date as the store's text, not
// as a QDate. A collision does no harm: a matching hash only leads to a real lookup in the store.
size_t hashconteudo(const lembrete& l)
{
    return qHashMulti(0, l.data, l.titulo, l.descricao);
}

// The UUID is random, so calling this twice for one reminder gives two identities. What keeps an
// identity stable between exports is that lerlembretes records it with registro.gravar.
QString novouid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@quopla");
}

// Reads every reminder with its identity, giving one to each reminder that has none yet. Throws falhabanco.
QList<icalendario::evento> lerlembretes(qint64& semdata)
{
    QList<icalendario::evento> eventos;
    semdata = 0;
    lembretes::numatransacao([&] {
        identidades::preparar();
        identidades::abrirtodos();
        // Positions in eventos, not keys, of the reminders still without an identity. With key 7
        // already identified and key 9 not, semuid holds 1 and eventos[1].uid holds "9" until the
        // second loop turns it back into the number 9.
        QList<qsizetype> semuid;
        {
            conjuntoregistros& r = *modgeral::registros;
            const int id = r.indice(QStringLiteral("id"));
            const int data = r.indice(QStringLiteral("Data"));
            const int titulo = r.indice(QStringLiteral("titulo"));
            const int descricao = r.indice(QStringLiteral("descricao"));
            const int uid = r.indice(QStringLiteral("uid"));
            QList<qint64> chaves;
            eventos.reserve(r.RecordCount());
            for (; !r.fim(); r.MoveNext()) {
                const QDate dia = datas::lerarmazenado(r.valor(data).toString());
                // An undated row is only counted, for the caller to report. It is left before the
                // uid check, so it gets no new identity either.
                if (!dia.isValid()) {
                    ++semdata;
                    continue;
                }
                icalendario::evento e{r.valor(uid).toString(), dia, r.valor(titulo).toString(),
                                      r.valor(descricao).toString()};
                if (e.uid.isEmpty()) {
                    // Taken before the append below, so the current size is the index this event
                    // is about to get.
                    semuid.append(eventos.size());
                    // The key rides in the uid until the new identity is made below.
                    e.uid = QString::number(r.inteiro(id));
                }
                eventos.append(e);
            }
        }
        // The reference r ended with the block above, so nothing points into the result set when
        // it is released. Identities are written only after this, never while the rows are being
        // walked.
        modgeral::registros.reset();
        if (semuid.isEmpty())
            return;
        identidades::registro registro;
        for (qsizetype i : semuid) {
            const qint64 chave = eventos[i].uid.toLongLong();
            // The exported uid and the recorded one must be the same string, or the next export
            // would show this reminder under another identity.
            eventos[i].uid = novouid();
            registro.gravar(chave, eventos[i].uid);
        }
    });
    return eventos;
}

// Gathers events until at least 1 MiB (1 << 20 bytes) is waiting, then writes it, so memory use
// doesn't grow with the whole calendar's text. It stops at the first failed write. An empty list
// still gives a complete calendar, inicio() followed by fim().
bool escrevercalendario(QIODevice& saida, const QList<icalendario::evento>& eventos)
{
    const icalendario::escritor escritor(relogio::agora());
    QByteArray pedaco = escritor.inicio();
    constexpr qsizetype tamanhopedaco = 1 << 20;
    for (const icalendario::evento& e : eventos) {
        pedaco += escritor.vevent(e);
        if (pedaco.size() >= tamanhopedaco) {
            if (!escrevertudo(saida, pedaco))
                return false;
            pedaco.clear();
        }
    }
    pedaco += escritor.fim();
    return escrevertudo(saida, pedaco);
}

// The file, or standard input for "-", opened for reading. False, with the failure reported, when it cannot be.
bool abrirarquivo(const QString& nome, QFile& arquivo)
{
    const bool aberto = nome == QLatin1String("-") ? arquivo.open(stdin, QIODevice::ReadOnly)
                                                   : (arquivo.setFileName(nome), arquivo.open(QIODevice::ReadOnly));
    if (aberto)
        return true;
    terminal::erro(QStringLiteral("cannot read %1: %2").arg(nome, arquivo.errorString()));
    return false;
}

// Thrown out of the import's transaction when the file is refused after some of its items were added.
struct arquivorecusado {};

// The month of a day, as the key of the months whose reminders were read.
int mesde(const QDate& dia)
{
    return dia.year() * 12 + dia.month() - 1;
}

} // namespace

namespace calendario {

int exportar(const QStringList& argumentos)
{
    linhacomando::leitura leitura;
    if (const int fim = leitura.ler(*comandos::de(QStringLiteral("export")), argumentos); fim >= 0)
        return fim;
    const QString nome = leitura.posicionais().value(0, QStringLiteral("-"));

    // The place is opened first, so that one that cannot be written leaves the store untouched. A file is written
    // beside its final name and put in place only when complete, as the reports are; a device or a pipe is written
    // as it is.
    const bool padrao = nome == QLatin1String("-");
    std::fflush(stdout);
    destinosaida destino = padrao ? destinosaida(STDOUT_FILENO) : destinosaida(nome);
    if (!destino.abrir(QIODevice::WriteOnly)) {
        terminal::erro(QStringLiteral("cannot write %1: %2").arg(nome, destino.motivo()));
        return terminal::falhou;
    }
    QIODevice& saida = destino.dispositivo();

    if (!terminal::abrirbanco())
        return terminal::falhou;
    QList<icalendario::evento> eventos;
    qint64 semdata = 0;
    try {
        eventos = lerlembretes(semdata);
    } catch (const falhabanco& e) {
        terminal::erro(e.descricao());
        return terminal::falhou;
    }
    if (semdata > 0)
        terminal::erro(QStringLiteral("%1 reminder(s) without a valid date were left out").arg(semdata));

    const bool escrito = escrevercalendario(saida, eventos);
    QString motivo = escrito ? QString() : destino.motivo();
    if (!escrito)
        destino.cancelar();
    if (!destino.concluir() && motivo.isEmpty())
        motivo = destino.motivo();
    if (!motivo.isEmpty() || !escrito) {
        terminal::erro(
            QStringLiteral("cannot write %1: %2").arg(padrao ? QStringLiteral("standard output") : nome, motivo));
        return terminal::falhou;
    }
    return terminal::sucesso;
}

int importar(const QStringList& argumentos)
{
    linhacomando::leitura leitura;
    if (const int fim = leitura.ler(*comandos::de(QStringLiteral("import")), argumentos); fim >= 0)
        return fim;
    const QString nome = leitura.posicionais().value(0);

    QFile arquivo;
    if (!abrirarquivo(nome, arquivo))
        return terminal::falhou;
    icalendario::leitor leitor(arquivo);
    const auto recusar = [&] {
        if (leitor.falhouleitura()) {
            terminal::erro(QStringLiteral("cannot read %1: %2; nothing was imported").arg(nome, leitor.erro()));
            return terminal::falhou;
        }
        terminal::erro(QStringLiteral("%1: %2; nothing was imported").arg(nome, leitor.erro()));
        return terminal::invalido;
    };
    // The store is opened only once the file has shown an item, so that a file that is no calendar at all
    // leaves it alone.
    icalendario::item item;
    if (!leitor.proximo(item))
        return recusar();

    if (!terminal::abrirbanco())
        return terminal::falhou;
    qint64 adicionados = 0;
    qint64 presentes = 0;
    qint64 recorrentes = 0;
    qint64 quebras = 0;
    QMap<QString, qint64> motivos;
    try {
        lembretes::numatransacao([&] {
            identidades::preparar();
            identidades::registro registro;
            // What the store holds, as hashes: only an item whose hash is there costs a lookup. Identities are
            // read whole; the reminders month by month, as the file's items reach them, so that memory follows
            // the days the file touches and not the store. A month is read before this run adds to it, and
            // what the run adds goes into the hashes as it is added.
            QSet<size_t> uids;
            QSet<size_t> conteudos;
            QSet<int> meses;
            {
                identidades::abriruids();
                conjuntoregistros& r = *modgeral::registros;
                const int uid = r.indice(QStringLiteral("uid"));
                for (; !r.fim(); r.MoveNext())
                    uids.insert(qHash(r.valor(uid).toString()));
                modgeral::registros.reset();
            }
            const auto lermes = [&](const QDate& dia) {
                const QDate primeiro(dia.year(), dia.month(), 1);
                identidades::abrirconteudos(primeiro, primeiro.addMonths(1).addDays(-1));
                conjuntoregistros& r = *modgeral::registros;
                const int data = r.indice(QStringLiteral("Data"));
                const int titulo = r.indice(QStringLiteral("titulo"));
                const int descricao = r.indice(QStringLiteral("descricao"));
                for (; !r.fim(); r.MoveNext())
                    conteudos.insert(hashconteudo(
                        lembrete{r.valor(data).toString(), r.valor(titulo).toString(), r.valor(descricao).toString()}));
                modgeral::registros.reset();
            };
            do {
                if (!item.motivo.isEmpty()) {
                    ++motivos[item.motivo];
                    continue;
                }
                if (!meses.contains(mesde(item.dia))) {
                    lermes(item.dia);
                    meses.insert(mesde(item.dia));
                }
                const lembrete novo{datas::textoarmazenado(item.dia), item.titulo, item.descricao};
                const size_t hashuid = qHash(item.uid);
                const size_t hashnovo = hashconteudo(novo);
                // Items added earlier in this run count too: the transaction sees its own rows.
                if ((!item.uid.isEmpty() && uids.contains(hashuid) && registro.temuid(item.uid)) ||
                    (conteudos.contains(hashnovo) && registro.tem(novo))) {
                    ++presentes;
                    continue;
                }
                const qint64 chave = lembretes::adicionar(novo);
                if (!item.uid.isEmpty()) {
                    registro.gravar(chave, item.uid);
                    uids.insert(hashuid);
                }
                conteudos.insert(hashnovo);
                ++adicionados;
                if (item.recorrente)
                    ++recorrentes;
                if (item.quebras)
                    ++quebras;
            } while (leitor.proximo(item));
            if (!leitor.erro().isEmpty())
                throw arquivorecusado();
        });
    } catch (const arquivorecusado&) {
        return recusar();
    } catch (const falhabanco& e) {
        terminal::erro(QStringLiteral("The following error occurred: ") + e.descricao() +
                       QStringLiteral("; nothing was imported"));
        return terminal::falhou;
    }

    qint64 pulados = 0;
    for (qint64 n : std::as_const(motivos))
        pulados += n;
    terminal::escrever(
        QStringLiteral("%1 added, %2 already present, %3 skipped").arg(adicionados).arg(presentes).arg(pulados));
    if (recorrentes > 0)
        terminal::escrever(QStringLiteral("  %1 recurring: only the first occurrence was added").arg(recorrentes));
    if (quebras > 0)
        terminal::escrever(QStringLiteral("  %1 heading(s) with line breaks: each break became a space").arg(quebras));
    for (auto m = motivos.cbegin(); m != motivos.cend(); ++m)
        terminal::escrever(QStringLiteral("  %1 skipped: %2").arg(m.value()).arg(m.key()));
    if (leitor.ignoradas() > 0)
        terminal::escrever(QStringLiteral("  %1 line(s) left out: not a property (NAME:value), the first at line %2")
                               .arg(leitor.ignoradas())
                               .arg(leitor.primeiraignorada()));
    return terminal::sucesso;
}

} // namespace calendario
