// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/calendario.h"

#include "terminal/comandos.h"
#include "terminal/icalendario.h"
#include "terminal/terminal.h"

#include "platform/relogio.h"
#include "reports/c_relatorios.h"
#include "store/datas.h"
#include "store/falhabanco.h"
#include "store/identidades.h"
#include "store/lembretes.h"
#include "store/modgeral.h"
#include "store/repeticao.h"

#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QUuid>
#include <cstdio>

namespace {

size_t hashconteudo(const lembrete& l)
{
    return qHashMulti(0, l.data, l.titulo, l.descricao);
}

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
        const QHash<qint64, repeticao::repeticaogravada> regras = repeticao::todas();
        identidades::abrirtodos();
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
                if (!dia.isValid()) {
                    ++semdata;
                    continue;
                }
                icalendario::evento e{r.valor(uid).toString(), dia, r.valor(titulo).toString(),
                                      r.valor(descricao).toString(), QString()};
                // A repeating reminder is its whole series: from its anchor, with its rule.
                if (const auto regra = regras.constFind(r.inteiro(id)); regra != regras.constEnd())
                    if (const QDate ancora = datas::lerarmazenado(regra->ancora); ancora.isValid()) {
                        e.dia = ancora;
                        e.regra = regra->regra;
                    }
                if (e.uid.isEmpty()) {
                    semuid.append(eventos.size());
                    // The key rides in the uid until the new identity is made below.
                    e.uid = QString::number(r.inteiro(id));
                }
                eventos.append(e);
            }
        }
        modgeral::registros.reset();
        if (semuid.isEmpty())
            return;
        identidades::registro registro;
        for (qsizetype i : semuid) {
            const qint64 chave = eventos[i].uid.toLongLong();
            eventos[i].uid = novouid();
            registro.gravar(chave, eventos[i].uid);
        }
    });
    return eventos;
}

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

// The whole file, or standard input for "-". False, with the failure reported, when it cannot be read.
bool lerarquivo(const QString& nome, QByteArray& bytes)
{
    QFile arquivo;
    const bool aberto = nome == QLatin1String("-") ? arquivo.open(stdin, QIODevice::ReadOnly)
                                                   : (arquivo.setFileName(nome), arquivo.open(QIODevice::ReadOnly));
    if (aberto) {
        bytes = arquivo.readAll();
        if (arquivo.error() == QFileDevice::NoError)
            return true;
    }
    terminal::erro(QStringLiteral("cannot read %1: %2").arg(nome, arquivo.errorString()));
    return false;
}

} // namespace

namespace calendario {

int exportar(const QStringList& argumentos)
{
    linhacomando::leitura leitura;
    if (const int fim = leitura.ler(*comandos::de(QStringLiteral("export")), argumentos); fim >= 0)
        return fim;
    const QString nome = leitura.posicionais().value(0, QStringLiteral("-"));

    // The file is opened first, so that a place it cannot be written leaves the store untouched. It is written
    // beside its final name and put in place only when complete, as the reports are.
    const bool padrao = nome == QLatin1String("-");
    QSaveFile arquivo(nome);
    QFile saidapadrao;
    std::fflush(stdout);
    QIODevice& saida = padrao ? static_cast<QIODevice&>(saidapadrao) : arquivo;
    if (!(padrao ? saidapadrao.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered)
                 : arquivo.open(QIODevice::WriteOnly))) {
        terminal::erro(QStringLiteral("cannot write %1: %2").arg(nome, saida.errorString()));
        return terminal::falhou;
    }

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
    QString motivo = escrito ? QString() : saida.errorString();
    if (!padrao) {
        if (!escrito)
            arquivo.cancelWriting();
        if (!arquivo.commit() && motivo.isEmpty())
            motivo = arquivo.errorString();
    }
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

    QByteArray bytes;
    if (!lerarquivo(nome, bytes))
        return terminal::falhou;
    QList<icalendario::item> itens;
    QString problema;
    if (!icalendario::ler(bytes, itens, problema)) {
        terminal::erro(QStringLiteral("%1: %2; nothing was imported").arg(nome, problema));
        return terminal::invalido;
    }
    bytes.clear();

    if (!terminal::abrirbanco())
        return terminal::falhou;
    qint64 adicionados = 0;
    qint64 presentes = 0;
    qint64 recorrentes = 0;
    qint64 repetidos = 0;
    QMap<QString, qint64> motivos;
    try {
        lembretes::numatransacao([&] {
            identidades::preparar();
            identidades::registro registro;
            // What the store holds in the file's days, as hashes: only an item whose hash is there costs a lookup.
            QSet<size_t> uids;
            QSet<size_t> conteudos;
            QDate primeiro;
            QDate ultimo;
            for (const icalendario::item& i : std::as_const(itens))
                if (i.motivo.isEmpty()) {
                    primeiro = primeiro.isValid() ? std::min(primeiro, i.dia) : i.dia;
                    ultimo = ultimo.isValid() ? std::max(ultimo, i.dia) : i.dia;
                }
            if (primeiro.isValid()) {
                identidades::abrirconhecidos(primeiro, ultimo);
                conjuntoregistros& r = *modgeral::registros;
                const int uid = r.indice(QStringLiteral("uid"));
                const int data = r.indice(QStringLiteral("Data"));
                const int titulo = r.indice(QStringLiteral("titulo"));
                const int descricao = r.indice(QStringLiteral("descricao"));
                for (; !r.fim(); r.MoveNext()) {
                    const QVariant u = r.valor(uid);
                    if (!u.isNull())
                        uids.insert(qHash(u.toString()));
                    else
                        conteudos.insert(hashconteudo(lembrete{r.valor(data).toString(), r.valor(titulo).toString(),
                                                               r.valor(descricao).toString()}));
                }
                modgeral::registros.reset();
            }
            for (const icalendario::item& i : std::as_const(itens)) {
                if (!i.motivo.isEmpty()) {
                    ++motivos[i.motivo];
                    continue;
                }
                const lembrete novo{datas::textoarmazenado(i.dia), i.titulo, i.descricao};
                const size_t hashuid = qHash(i.uid);
                const size_t hashnovo = hashconteudo(novo);
                // Items added earlier in this run count too: the transaction sees its own rows.
                if ((!i.uid.isEmpty() && uids.contains(hashuid) && registro.temuid(i.uid)) ||
                    (conteudos.contains(hashnovo) && registro.tem(novo))) {
                    ++presentes;
                    continue;
                }
                const qint64 chave = lembretes::adicionar(novo);
                if (!i.regra.isEmpty())
                    repeticao::gravar(chave, repeticao::repeticaogravada{i.regra, datas::textoarmazenado(i.ancora)});
                if (!i.uid.isEmpty()) {
                    registro.gravar(chave, i.uid);
                    uids.insert(hashuid);
                }
                conteudos.insert(hashnovo);
                ++adicionados;
                if (!i.regra.isEmpty())
                    ++repetidos;
                else if (i.recorrente)
                    ++recorrentes;
            }
        });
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
    if (repetidos > 0)
        terminal::escrever(QStringLiteral("  %1 recurring: added as repeating reminders").arg(repetidos));
    if (recorrentes > 0)
        terminal::escrever(QStringLiteral("  %1 recurring: only the first occurrence was added").arg(recorrentes));
    for (auto m = motivos.cbegin(); m != motivos.cend(); ++m)
        terminal::escrever(QStringLiteral("  %1 skipped: %2").arg(m.value()).arg(m.key()));
    return terminal::sucesso;
}

} // namespace calendario
