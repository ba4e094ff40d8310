// SPDX-License-Identifier: GPL-3.0-or-later
// The command line benchmark: whole runs of the program against the engine's own shell and against libical
// alone, on the list benchmark's reminder files.
#include "gerador.h"
#include "medicao.h"

#include "lista/visoes.h"
#include "platform/pastas.h"
#include "store/datas.h"
#include "store/falhabanco.h"
#include "store/lembretes.h"
#include "store/modgeral.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <libical/ical.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

// The list benchmark's files, so that both share one cache.
const QDate hojegerador(2026, 3, 15);
constexpr quint64 sementepadrao = 20260315;

// Progress and failures go to stderr, which leaves stdout for the results that bancada::imprimir
// prints at the end.
void dizer(const QString& t)
{
    std::fprintf(stderr, "%s\n", qPrintable(t));
    std::fflush(stderr);
}

struct opcoes {
    QString base;
    qint64 nlista = 1000000;
    // As many events as the calendar whose whole-file import crashed under 600 MB; these reminders make 84 MB.
    qint64 ncalendario = 265000;
    int repeticoes = 5;
    quint64 semente = sementepadrao;
    bool sobusca = false; // only the two search lines
};

// A private installed copy of the program: beside a launcher, so that its reminders are those of the data folder
// it is given.
class instalacao {
public:
    // Builds the installation from nothing each time, deleting what an earlier run left in
    // base/terminal. The generated databases are kept under base itself and are not touched.
    explicit instalacao(const QString& base)
    {
        m_raiz = base + QStringLiteral("/terminal");
        QDir(m_raiz).removeRecursively();
        QDir().mkpath(m_raiz + QStringLiteral("/bin"));
        QDir().mkpath(m_raiz + QStringLiteral("/share/applications"));
        QDir().mkpath(m_raiz + QStringLiteral("/run"));
        // The XDG rules want a runtime folder that its owner alone can enter, which is mode 0700;
        // rodar hands this one to each process it starts.
        QFile::setPermissions(m_raiz + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile lancador(m_raiz + QStringLiteral("/share/applications/example.quopla.Quopla.desktop"));
        if (lancador.open(QIODevice::WriteOnly))
            lancador.write("[Desktop Entry]\n");
        m_programa = m_raiz + QStringLiteral("/bin/quopla");
        // The program and its calendar module, carried together.
        const QString modulo = QStringLiteral(QUOPLA_MODULO_CALENDARIO);
        // A hard link takes no copying and gives the program a real path inside m_raiz, where a
        // symbolic link would resolve back to the original's folder. link returns nonzero when it
        // cannot be made, for instance across two file systems, and then the file is copied.
        for (const auto& [origem, destino] :
             {std::pair{QStringLiteral(QUOPLA_PROGRAMA), m_programa},
              std::pair{modulo, m_raiz + QStringLiteral("/bin/") + QFileInfo(modulo).fileName()}})
            if (::link(QFile::encodeName(origem).constData(), QFile::encodeName(destino).constData()) != 0)
                QFile::copy(origem, destino);
    }

    // A data folder whose Quopla/Quopla is the given folder of reminders.
    QString dados(const QString& pastabanco, const QString& nome) const
    {
        // The returned folder is meant for rodar, which passes it on as XDG_DATA_HOME. nome keeps
        // the folders of the different measurements apart; calling again with the same nome
        // replaces the earlier one.
        const QString casa = m_raiz + QStringLiteral("/casa-") + nome;
        // removeRecursively deletes a symbolic link without following it, so the reminders that an
        // earlier link pointed to survive.
        QDir(casa).removeRecursively();
        QDir().mkpath(casa + QStringLiteral("/Quopla"));
        // This is a symbolic link, so a relative pastabanco would be looked up from the link's own
        // folder and not from the current one. What the program writes through it lands in
        // pastabanco itself.
        QFile::link(pastabanco, casa + QStringLiteral("/Quopla/Quopla"));
        return casa;
    }

    // Milliseconds of one whole run, from start to exit; false when it did not end well.
    bool rodar(const QString& programa, const QStringList& argumentos, const QString& dados, double& ms,
               QByteArray* saida = nullptr) const
    {
        QProcess p;
        p.setProcessEnvironment(ambiente(dados));
        if (!saida)
            p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        p.start(programa.isEmpty() ? m_programa : programa, argumentos);
        if (!p.waitForFinished(900000))
            p.kill();
        ms = double(t.nsecsElapsed()) / 1e6;
        if (saida)
            *saida = p.readAllStandardOutput();
        const QByteArray erros = p.readAllStandardError().trimmed();
        if (!erros.isEmpty())
            dizer(QStringLiteral("  %1 said: %2")
                      .arg(QFileInfo(programa.isEmpty() ? m_programa : programa).fileName(),
                           QString::fromLocal8Bit(erros).left(400)));
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // The same for the program itself, with the most memory it held resident at once, as the kernel counts it
    // for the process. It is started by a small process of its own (this program, with --medir-processo): a
    // process started straight from this one, which holds the parsed calendar, would inherit its count.
    bool rodarmedindo(const QStringList& argumentos, const QString& dados, double& ms, double& picomb) const
    {
        QProcess p;
        p.setProcessEnvironment(ambiente(dados));
        p.start(QCoreApplication::applicationFilePath(),
                QStringList{QStringLiteral("--medir-processo"), m_programa} + argumentos);
        if (!p.waitForFinished(900000))
            p.kill();
        const QList<QByteArray> campos = p.readAllStandardOutput().trimmed().split(' ');
        const QByteArray erros = p.readAllStandardError().trimmed();
        if (!erros.isEmpty())
            dizer(QStringLiteral("  quopla said: %1").arg(QString::fromLocal8Bit(erros).left(400)));
        if (campos.size() != 2)
            return false;
        ms = campos[0].toDouble();
        picomb = campos[1].toDouble() / 1024.0; // the kernel counts it in KiB
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString raiz() const { return m_raiz; }

private:
    QProcessEnvironment ambiente(const QString& dados) const
    {
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            a.remove(QLatin1String(v));
        a.insert(QStringLiteral("HOME"), m_raiz);
        a.insert(QStringLiteral("XDG_DATA_HOME"), dados);
        a.insert(QStringLiteral("XDG_CONFIG_HOME"), m_raiz + QStringLiteral("/config"));
        a.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_raiz + QStringLiteral("/run"));
        return a;
    }

    QString m_raiz;
    QString m_programa;
};

// The texts are copies that belong to this struct, because libical's strings die with the
// component tree that lereventos frees.
struct eventolido {
    QByteArray uid;
    icaltimetype dia;
    QByteArray titulo;
    QByteArray descricao;
};

// The events of a calendar file, read once, untimed, for the floors to write and store.
QList<eventolido> lereventos(const QByteArray& texto)
{
    QList<eventolido> lista;
    icalcomponent* raiz = icalparser_parse_string(texto.constData());
    for (icalcomponent* c = icalcomponent_get_first_component(raiz, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(raiz, ICAL_VEVENT_COMPONENT)) {
        // An event without a description gives a null pointer here. It is stored as an empty
        // array, and escrevercomlibical then leaves the property out.
        const char* d = icalcomponent_get_description(c);
        lista.append({icalcomponent_get_uid(c), icalcomponent_get_dtstart(c), icalcomponent_get_summary(c),
                      d ? QByteArray(d) : QByteArray()});
    }
    icalcomponent_free(raiz);
    return lista;
}

// libical alone writing the calendar: one component per event, serialised and written into a new file.
void escrevercomlibical(const QList<eventolido>& eventos, const QString& arquivo)
{
    // Events are serialised one at a time between the head and the tail of an empty calendar, so a
    // single event's component is alive at any moment, however many events there are.
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    icalcomponent* cal = icalcomponent_new_vcalendar();
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal, icalproperty_new_prodid("-//bench//bench//EN"));
    // The _r functions return a string that the caller must free, unlike their namesakes, which
    // use libical's own ring of buffers.
    char* vazio = icalcomponent_as_ical_string_r(cal);
    QByteArray cabeca(vazio);
    std::free(vazio);
    icalcomponent_free(cal);
    // The cut falls just before the closing line: left(corte) holds BEGIN:VCALENDAR with the
    // version and product properties, and mid(corte), added after the last event, holds
    // END:VCALENDAR.
    const qsizetype corte = cabeca.lastIndexOf("END:VCALENDAR");
    QByteArray pedaco = cabeca.left(corte);
    const icaltimetype agora = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    for (const eventolido& e : eventos) {
        icalcomponent* v = icalcomponent_new_vevent();
        // A property added to a component belongs to it, so freeing v below also frees its
        // properties.
        icalcomponent_add_property(v, icalproperty_new_uid(e.uid.constData()));
        icalcomponent_add_property(v, icalproperty_new_dtstamp(agora));
        icalcomponent_add_property(v, icalproperty_new_dtstart(e.dia));
        icalcomponent_add_property(v, icalproperty_new_summary(e.titulo.constData()));
        if (!e.descricao.isEmpty())
            icalcomponent_add_property(v, icalproperty_new_description(e.descricao.constData()));
        char* s = icalcomponent_as_ical_string_r(v);
        pedaco += s;
        std::free(s);
        icalcomponent_free(v);
        // Written out in pieces of at least 1 << 20 bytes (1,048,576), which keeps the buffer
        // small without one write per event.
        if (pedaco.size() >= (1 << 20)) {
            f.write(pedaco);
            pedaco.clear();
        }
    }
    pedaco += cabeca.mid(corte);
    f.write(pedaco);
}

// The store's own insert of the same reminders into a new file, in one transaction. The folder must lie outside
// the private installation: one beside its launcher would be taken for an installed copy, whose reminders are the
// data folder's.
bool inserirnoarmazenamento(const QList<eventolido>& eventos, const QString& pasta)
{
    // The folder is emptied first, so that each repetition inserts into a new database and not on
    // top of the previous one's rows.
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    pastas::definirprograma(pasta);
    modgeral::conectarbanco();
    bool ok = false;
    {
        // The inner block destroys this handle before modgeral::liberar runs; Qt expects no copy
        // of a connection to be in use when the connection is removed.
        QSqlDatabase banco = modgeral::conexao();
        ok = banco.isOpen() && banco.transaction();
        try {
            for (const eventolido& e : eventos) {
                if (!ok)
                    break;
                QString descricao = QString::fromUtf8(e.descricao);
                // The calendar's text separates lines with a bare LF and the reminders are given
                // CR LF: "a\nb" becomes "a\r\nb".
                descricao.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
                lembretes::adicionar(lembrete{datas::textoarmazenado(QDate(e.dia.year, e.dia.month, e.dia.day)),
                                              QString::fromUtf8(e.titulo), descricao});
            }
        } catch (const falhabanco&) {
            // With ok false the commit below is skipped by the short circuit, so a partial insert
            // is not committed.
            ok = false;
        }
        ok = ok && banco.commit();
    }
    modgeral::liberar();
    pastas::definirprograma(QString());
    return ok;
}

class bancada {
public:
    explicit bancada(opcoes o) : m_o(std::move(o)), m_inst(m_o.base) {}
    int executar();

private:
    void medirlista(const QString& pasta);
    void medirbusca(const QString& pasta);
    void medircalendario(const QString& pasta);
    void imprimir() const;

    // The most memory a whole run held resident, against the most it may.
    struct memoria {
        qint64 n;
        QString passo;
        qint64 bytes; // of the calendar file
        double mb;
        double meta; // 0: none
    };

    opcoes m_o;
    instalacao m_inst;
    QList<medicao> m_tabela;
    QList<memoria> m_memoria;
};

void bancada::medirlista(const QString& pasta)
{
    // The data folder links straight to the generated reminders, with no copy, so the program and
    // the sqlite3 shell read the same dados.mdb.
    const QString dados = m_inst.dados(pasta, QStringLiteral("lista"));
    const QString arquivo = pasta + QStringLiteral("/dados.mdb");
    const QDate hoje = QDate::currentDate();
    struct caso {
        int visao;
        // The last value of the table line; 0 goes with lines that are shown for reference, as in
        // the report benchmark.
        double meta;
    };
    for (const caso& c : {caso{visoes::setedias, 2.0}, caso{visoes::todos, 0}}) {
        const QString nome = QLatin1String(visoes::de(c.visao).comparado);
        // The view's statement as the store runs it (lembretes.cpp), its days written in: the date index finds
        // the rows, which then come back in key order.
        QString sql = QStringLiteral("SELECT rowid AS id, data AS Data, titulo FROM lembrete");
        // BETWEEN includes both ends, so the first and the last day of the view both count. The
        // view of all reminders gets no condition and reads the whole table.
        if (c.visao != visoes::todos)
            sql += QStringLiteral(" WHERE data BETWEEN '%1' AND '%2'")
                       .arg(datas::textoarmazenado(visoes::primeirodia(c.visao, hoje)),
                            datas::textoarmazenado(visoes::ultimodia(c.visao, hoje)));
        sql += QStringLiteral(" ORDER BY rowid");
        // Given a file and a statement, the shell runs the statement and exits, which makes it a
        // whole process comparable to the program's run. -readonly keeps it from changing the
        // shared file.
        const QStringList sqlite3{QStringLiteral("-readonly"), arquivo, sql};
        double ms = 0;
        QByteArray linhas;
        // Untimed: the first run of a day checks the file and takes the daily backup; the caches warm up.
        if (!m_inst.rodar(QString(), {QStringLiteral("list"), nome}, dados, ms) ||
            !m_inst.rodar(QStringLiteral("sqlite3"), sqlite3, dados, ms, &linhas)) {
            dizer(QStringLiteral("the %1 runs failed").arg(nome));
            continue;
        }
        QList<double> nosso;
        QList<double> piso;
        // The two programs take turns, so a slow spell of the machine falls on both medians. A
        // failed run adds no sample, and the two lists may differ in length.
        for (int i = 0; i < m_o.repeticoes; ++i) {
            if (m_inst.rodar(QString(), {QStringLiteral("list"), nome}, dados, ms))
                nosso.append(ms);
            if (m_inst.rodar(QStringLiteral("sqlite3"), sqlite3, dados, ms))
                piso.append(ms);
        }
        m_tabela.append({m_o.nlista, QStringLiteral("quopla list %1, whole process").arg(nome), linhas.count('\n'),
                         mediana(nosso), mediana(piso), QStringLiteral("sqlite3 shell running the view's query"),
                         c.meta});
        dizer(QStringLiteral("list %1: %2 ms, sqlite3 %3 ms").arg(nome).arg(mediana(nosso)).arg(mediana(piso)));
    }
}

// quopla search against the sqlite3 shell scanning the same file with LIKE for the same text: the program's run
// must find every row the scan finds (LIKE folds ASCII letters alone, so the program finds more where accents or
// other scripts' capitals differ).
void bancada::medirbusca(const QString& pasta)
{
    const QString dados = m_inst.dados(pasta, QStringLiteral("busca"));
    const QString arquivo = pasta + QStringLiteral("/dados.mdb");
    for (const QString& texto : {QStringLiteral("Žižek İstanbul ü"), QStringLiteral("pão Straße")}) {
        const QString padrao = QLatin1Char('%') + texto + QLatin1Char('%');
        const QString sql = QStringLiteral("SELECT rowid FROM lembrete WHERE titulo LIKE '%1' OR descricao LIKE '%1' "
                                           "ORDER BY rowid")
                                .arg(padrao);
        const QStringList sqlite3{QStringLiteral("-readonly"), arquivo, sql};
        const QStringList nosso{QStringLiteral("search"), texto};
        double ms = 0;
        QByteArray chavesscan;
        QByteArray json;
        // Untimed: the first run builds the index when the file has none, and warms the caches.
        if (!m_inst.rodar(QString(), {QStringLiteral("search"), texto, QStringLiteral("--json")}, dados, ms, &json) ||
            !m_inst.rodar(QStringLiteral("sqlite3"), sqlite3, dados, ms, &chavesscan)) {
            dizer(QStringLiteral("the search runs failed"));
            continue;
        }
        QSet<qint64> achadas;
        for (const QJsonValue& v : QJsonDocument::fromJson(json).array())
            achadas.insert(v.toObject().value(QStringLiteral("key")).toInteger());
        qsizetype faltam = 0;
        const QList<QByteArray> linhasscan = chavesscan.split('\n');
        for (const QByteArray& l : linhasscan)
            if (!l.isEmpty() && !achadas.contains(l.toLongLong()))
                ++faltam;
        QList<double> tempos;
        QList<double> piso;
        for (int i = 0; i < m_o.repeticoes; ++i) {
            if (m_inst.rodar(QString(), nosso, dados, ms))
                tempos.append(ms);
            if (m_inst.rodar(QStringLiteral("sqlite3"), sqlite3, dados, ms))
                piso.append(ms);
        }
        m_tabela.append({m_o.nlista,
                         QStringLiteral("quopla search \"%1\", whole process (%2 of the scan's %3 rows missed)")
                             .arg(texto)
                             .arg(faltam)
                             .arg(chavesscan.count('\n')),
                         achadas.size(), mediana(tempos), mediana(piso),
                         QStringLiteral("sqlite3 shell, LIKE scan of heading and description"), 0.1});
        dizer(QStringLiteral("search %1: %2 ms, sqlite3 LIKE %3 ms, %4 found, %5 of the scan's missed")
                  .arg(texto)
                  .arg(mediana(tempos))
                  .arg(mediana(piso))
                  .arg(achadas.size())
                  .arg(faltam));
    }
}

void bancada::medircalendario(const QString& pasta)
{
    const qint64 n = m_o.ncalendario;
    // The export writes identities into the file; it gets a copy of its own.
    const QString copia = m_inst.raiz() + QStringLiteral("/exportacao");
    QDir(copia).removeRecursively();
    QDir().mkpath(copia);
    QFile::copy(pasta + QStringLiteral("/dados.mdb"), copia + QStringLiteral("/dados.mdb"));
    const QString dados = m_inst.dados(copia, QStringLiteral("exportacao"));
    const QString ics = m_inst.raiz() + QStringLiteral("/lembretes.ics");
    const QString icspiso = m_inst.raiz() + QStringLiteral("/piso.ics");

    double primeira = 0;
    if (!m_inst.rodar(QString(), {QStringLiteral("export"), ics}, dados, primeira)) {
        dizer(QStringLiteral("the first export failed"));
        return;
    }
    QFile f(ics);
    f.open(QIODevice::ReadOnly);
    const QByteArray texto = f.readAll();
    f.close();
    const QList<eventolido> eventos = lereventos(texto);

    QList<double> exportar, escrever, importar, reimportar, ler, inserir, memoriaimportar, memoriareimportar;
    double ms = 0;
    double mb = 0;
    for (int i = 0; i < m_o.repeticoes; ++i) {
        QFile::remove(ics);
        if (m_inst.rodar(QString(), {QStringLiteral("export"), ics}, dados, ms))
            exportar.append(ms);
        QFile::remove(icspiso);
        escrever.append(cronometrar([&] { escrevercomlibical(eventos, icspiso); }));

        const QString nova = m_inst.raiz() + QStringLiteral("/importacao");
        QDir(nova).removeRecursively();
        QDir().mkpath(nova);
        const QString dadosnova = m_inst.dados(nova, QStringLiteral("importacao"));
        if (m_inst.rodarmedindo({QStringLiteral("import"), ics}, dadosnova, ms, mb)) {
            importar.append(ms);
            memoriaimportar.append(mb);
        }
        if (m_inst.rodarmedindo({QStringLiteral("import"), ics}, dadosnova, ms, mb)) {
            reimportar.append(ms);
            memoriareimportar.append(mb);
        }
        ler.append(cronometrar([&] {
            icalcomponent* c = icalparser_parse_string(texto.constData());
            icalcomponent_free(c);
        }));
        bool ok = true;
        inserir.append(
            cronometrar([&] { ok = inserirnoarmazenamento(eventos, m_o.base + QStringLiteral("/piso-importacao")); }));
        if (!ok)
            dizer(QStringLiteral("the store's insert failed"));
    }
    const double pisoimportar = mediana(ler) + mediana(inserir);
    m_tabela.append({n, QStringLiteral("quopla export, first (every reminder gets its UID)"), eventos.size(), primeira,
                     mediana(escrever), QStringLiteral("libical writing the same calendar, in process"), 0});
    m_tabela.append({n, QStringLiteral("quopla export, whole process"), eventos.size(), mediana(exportar),
                     mediana(escrever), QStringLiteral("libical writing the same calendar, in process"), 0});
    m_tabela.append({n, QStringLiteral("quopla import into an empty store, whole process"), eventos.size(),
                     mediana(importar), pisoimportar,
                     QStringLiteral("libical parsing the file (%1 ms) + the store's insert of the same reminders "
                                    "(%2 ms), in process")
                         .arg(mediana(ler), 0, 'f', 1)
                         .arg(mediana(inserir), 0, 'f', 1),
                     2.0});
    m_tabela.append({n, QStringLiteral("quopla import again (all already present), whole process"), eventos.size(),
                     mediana(reimportar), pisoimportar, QStringLiteral("the same floor"), 0});
    m_memoria.append(
        {n, QStringLiteral("quopla import into an empty store"), texto.size(), mediana(memoriaimportar), 100});
    m_memoria.append(
        {n, QStringLiteral("quopla import again (all already present)"), texto.size(), mediana(memoriareimportar), 0});
}

void bancada::imprimir() const
{
    std::printf("\nQuopla command line benchmark: seed %llu, %d repetitions, today %s; medians in ms.\n",
                static_cast<unsigned long long>(m_o.semente), m_o.repeticoes,
                qPrintable(QDate::currentDate().toString(Qt::ISODate)));
    imprimircarga();
    imprimirtabela(m_tabela);
    std::printf(
        "\n| N | file MB | step | peak resident MB (median) | target | result |\n|---:|---:|---|---:|---:|---|\n");
    for (const memoria& m : m_memoria)
        std::printf("| %lld | %.1f | %s | %.1f | %s | %s |\n", static_cast<long long>(m.n), double(m.bytes) / 1e6,
                    qPrintable(m.passo), m.mb, m.meta > 0 ? qPrintable(QStringLiteral("<= %1").arg(m.meta)) : "-",
                    m.meta > 0 ? (m.mb <= m.meta ? "PASS" : "FALLS SHORT") : "");
    std::fflush(stdout);
}

int bancada::executar()
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        dizer(QStringLiteral("the sqlite3 shell is missing (scripts/instalar-dependencias installs it)"));
        return 1;
    }
    QString erro;
    if (m_o.sobusca) {
        medirbusca(gerador::preparar(m_o.base, m_o.nlista, m_o.semente, hojegerador, erro));
        imprimir();
        return 0;
    }
    for (qint64 n : {m_o.nlista, m_o.ncalendario}) {
        dizer(QStringLiteral("preparing %1 reminders (made once, then kept under %2)").arg(n).arg(m_o.base));
        if (gerador::preparar(m_o.base, n, m_o.semente, hojegerador, erro).isEmpty()) {
            dizer(QStringLiteral("cannot make the database: ") + erro);
            return 1;
        }
    }
    medirlista(gerador::preparar(m_o.base, m_o.nlista, m_o.semente, hojegerador, erro));
    medirbusca(gerador::preparar(m_o.base, m_o.nlista, m_o.semente, hojegerador, erro));
    medircalendario(gerador::preparar(m_o.base, m_o.ncalendario, m_o.semente, hojegerador, erro));
    imprimir();
    return 0;
}

} // namespace

// Runs the program and arguments given, its output discarded, and prints the milliseconds it took and the most
// memory it held resident, in KiB. Started small, before any Qt, so that its child's count is its own.
int medirprocesso(char** argv)
{
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    const bool iniciado = posix_spawn(&pid, argv[0], &acoes, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&acoes);
    int estado = 0;
    rusage uso{};
    if (!iniciado || ::wait4(pid, &estado, 0, &uso) != pid)
        return 1;
    std::printf("%.3f %ld\n", double(t.nsecsElapsed()) / 1e6, uso.ru_maxrss);
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0 ? 0 : 1;
}

int main(int argc, char* argv[])
{
    if (argc > 2 && std::strcmp(argv[1], "--medir-processo") == 0)
        return medirprocesso(argv + 2);
    QCoreApplication aplicacao(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quopla"));
    QCoreApplication::setApplicationName(QStringLiteral("Quopla"));
    opcoes o;
    o.base = QDir::currentPath() + QStringLiteral("/bench-dados");
    const QStringList a = QCoreApplication::arguments();
    o.sobusca = a.contains(QLatin1String("--so-busca"));
    for (int i = 1; i + 1 < a.size(); i += 2) {
        if (a[i] == QLatin1String("--so-busca"))
            --i;
        else if (a[i] == QLatin1String("--base"))
            o.base = QDir(a[i + 1]).absolutePath();
        else if (a[i] == QLatin1String("--n-lista"))
            o.nlista = a[i + 1].toLongLong();
        else if (a[i] == QLatin1String("--n-calendario"))
            o.ncalendario = a[i + 1].toLongLong();
        else if (a[i] == QLatin1String("--repeticoes"))
            o.repeticoes = a[i + 1].toInt();
        else if (a[i] == QLatin1String("--semente"))
            o.semente = a[i + 1].toULongLong();
    }
    QDir().mkpath(o.base);
    // Whatever this process opens as an installed copy's reminders (a folder beside a launcher) stays inside the
    // benchmark's own folder, never in the reminders of the user who runs it.
    for (const char* variavel : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        qputenv(variavel, QFile::encodeName(o.base + QStringLiteral("/casa/") + QLatin1String(variavel)));
    bancada b(o);
    return b.executar();
}
