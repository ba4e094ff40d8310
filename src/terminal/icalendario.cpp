// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/icalendario.h"

#include "terminal/textoseguro.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libical/ical.h>
#include <tuple>
#include <utility>

namespace {

constexpr auto fimcalendario = "END:VCALENDAR";

// Takes over a string that libical allocated for the caller, as its functions ending in _r do: the
// bytes are copied and the original freed, so the pointer must not be used afterwards.
QByteArray tomar(char* texto)
{
    QByteArray b(texto);
    std::free(texto);
    return b;
}

// One property as libical writes it: escaped, folded, with its line end.
QByteArray linha(icalproperty* p)
{
    QByteArray b = tomar(icalproperty_as_ical_string_r(p));
    icalproperty_free(p);
    return b;
}

// libical returns null for a property the component lacks; that becomes an empty string. The text
// is copied, so it outlives the tree.
QString texto(const char* t)
{
    return t ? QString::fromUtf8(t) : QString();
}

// Calendars mark a line break with a bare LF; the store keeps CR LF, as the editor writes it.
QString quebrasarmazenadas(QString t)
{
    // Everything is brought to a bare LF first. Expanding LF directly would turn an existing CR LF
    // into CR CR LF. A text with CR LF, LF and CR breaks ends up with three CR LF.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

QString quebrascalendario(QString t)
{
    // The pair must go before the lone CR, or one CR LF would become two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Freeing a component also frees the properties and components inside it, so only a root or a
// detached component may be held this way.
struct liberarcomponente {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using componente = std::unique_ptr<icalcomponent, liberarcomponente>;

// If either side is a plain date, only the days are compared: an exclusion for 10 May covers an
// occurrence at 09:00 that day. Two date-times are compared as moments, so 10:00 at UTC+1 equals
// 09:00 UTC.
bool mesmomomento(const icaltimetype& a, const icaltimetype& b)
{
    if (a.is_date || b.is_date)
        return icaltime_compare_date_only(a, b) == 0;
    return icaltime_compare(a, b) == 0;
}

// Every property of a kind, read at once: the component has a single cursor over its properties.
QList<icalproperty*> propriedades(icalcomponent* c, icalproperty_kind tipo)
{
    QList<icalproperty*> lista;
    for (icalproperty* p = icalcomponent_get_first_property(c, tipo); p; p = icalcomponent_get_next_property(c, tipo))
        lista.append(p);
    return lista;
}

// Ordering to match mesmomomento: when either side is a plain date, times on the same day are not
// before each other. An all-day extra date therefore doesn't displace a timed start on its own
// day.
bool antes(const icaltimetype& a, const icaltimetype& b)
{
    if (a.is_date || b.is_date)
        return icaltime_compare_date_only(a, b) < 0;
    return icaltime_compare(a, b) < 0;
}

// The first occurrence of a recurring item: its start unless excluded, its first rule instance not excluded,
// or an earlier extra date. Null when every occurrence is excluded.
icaltimetype primeiraocorrencia(icalcomponent* c, const icaltimetype& inicio)
{
    QList<icaltimetype> excluidas;
    for (icalproperty* p : propriedades(c, ICAL_EXDATE_PROPERTY))
        excluidas.append(icalproperty_get_datetime_with_component(p, c));
    const auto excluida = [&](const icaltimetype& t) {
        for (const icaltimetype& e : excluidas)
            if (mesmomomento(e, t))
                return true;
        return false;
    };

    icaltimetype primeira = icaltime_null_time();
    // Keeps the earliest candidate that is neither null nor excluded; the first one accepted
    // replaces the null start value.
    const auto considerar = [&](const icaltimetype& t) {
        if (!icaltime_is_null_time(t) && !excluida(t) && (icaltime_is_null_time(primeira) || antes(t, primeira)))
            primeira = t;
    };
    // A start that stands makes expanding the rule needless, since the rule's instances don't come
    // before it. Extra dates are still checked below, as one of them may be earlier.
    if (!excluida(inicio)) {
        primeira = inicio;
    } else if (icalproperty* regra = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)) {
        // Instances come in ascending order, so the first one not excluded is the earliest. A
        // weekly rule from 6 May with 6 and 13 May excluded passes over both and gives 20 May.
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(regra), inicio);
        // A rule whose every instance is excluded still ends: a bound on the instances looked at.
        for (int i = 0; it && i < 100000; ++i) {
            icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t))
                break;
            // Gives the instance the start's zone, so that it is compared with the exclusions, and
            // later turned into a local day, as the same kind of time.
            t.zone = inicio.zone;
            if (!excluida(t)) {
                considerar(t);
                break;
            }
        }
        // The iterator is null when libical can't work with the rule; the extra dates below may
        // then still supply an occurrence.
        if (it)
            icalrecur_iterator_free(it);
    }
    for (icalproperty* p : propriedades(c, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype r = icalproperty_get_rdate(p);
        // An RDATE carries either a time or a period; a period counts by its start.
        icaltimetype t = icaltime_is_null_time(r.time) ? r.period.start : r.time;
        // An extra date-time without a zone is read in the start's zone. Plain dates need none.
        if (!t.zone && !t.is_date)
            t.zone = inicio.zone;
        considerar(t);
    }
    return primeira;
}

// The day a date or date-time falls on here. A floating date-time (no zone) is the same wall-clock time
// everywhere, so it keeps its own date.
QDate diaheredado(const icaltimetype& t)
{
    if (t.is_date || !t.zone)
        return QDate(t.year, t.month, t.day);
    // The moment is worked out in its own zone and then read in the local one: 23:00 UTC on 10 May
    // is 01:00 on 11 May where local time is UTC+2.
    const time_t segundos = icaltime_as_timet_with_zone(t, t.zone);
    return QDateTime::fromSecsSinceEpoch(qint64(segundos)).date();
}

// Whether month, day and time name a moment, in any year: libical takes 30 February as it comes.
bool momentovalido(const icaltimetype& t)
{
    if (t.month < 1 || t.month > 12 || t.day < 1)
        return false;
    static constexpr int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bissexto = t.year % 4 == 0 && (t.year % 100 != 0 || t.year % 400 == 0);
    if (t.day > dias[t.month - 1] + (t.month == 2 && bissexto ? 1 : 0))
        return false;
    return t.is_date ||
           (t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second <= 60);
}

// The properties an item is read by, noted as the reader hands them to libical: one that libical then drops
// as unreadable must not be mistaken for one the file never had.
enum visto : unsigned {
    vistoinicio = 1,
    vistoprazo = 2,
    vistoregra = 4,
    vistodatasextras = 8,
    vistoexcluidas = 16,
    vistoocorrencia = 32,
};

unsigned vistode(QByteArrayView nome)
{
    static constexpr std::pair<const char*, visto> nomes[] = {
        {"DTSTART", vistoinicio},    {"DUE", vistoprazo},        {"RRULE", vistoregra},
        {"RDATE", vistodatasextras}, {"EXDATE", vistoexcluidas}, {"RECURRENCE-ID", vistoocorrencia},
    };
    for (const auto& [n, v] : nomes)
        if (nome.compare(QByteArrayView(n), Qt::CaseInsensitive) == 0)
            return v;
    return 0;
}

icalendario::item leritem(icalcomponent* c, unsigned vistos)
{
    icalendario::item i;
    const bool tarefa = icalcomponent_isa(c) == ICAL_VTODO_COMPONENT;
    i.uid = texto(icalcomponent_get_uid(c));
    i.titulo = textoseguro::numalinha(texto(icalcomponent_get_summary(c)), &i.quebras);
    i.descricao = quebrasarmazenadas(texto(icalcomponent_get_description(c)));

    const auto ilegivel = [&](icalproperty_kind tipo, unsigned v) {
        return (vistos & v) && !icalcomponent_get_first_property(c, tipo);
    };
    if ((vistos & vistoocorrencia) || icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
        i.motivo = QStringLiteral("a change to one occurrence of a recurring item");
        return i;
    }
    const icalproperty_kind tipodata = tarefa ? ICAL_DUE_PROPERTY : ICAL_DTSTART_PROPERTY;
    if (ilegivel(tipodata, tarefa ? vistoprazo : vistoinicio)) {
        i.motivo = tarefa ? QStringLiteral("a to-do whose due date (DUE) cannot be read")
                          : QStringLiteral("an event whose date (DTSTART) cannot be read");
        return i;
    }
    for (const auto& [tipo, v, nome] : {std::tuple{ICAL_RRULE_PROPERTY, vistoregra, "RRULE"},
                                        std::tuple{ICAL_RDATE_PROPERTY, vistodatasextras, "RDATE"},
                                        std::tuple{ICAL_EXDATE_PROPERTY, vistoexcluidas, "EXDATE"}})
        if (ilegivel(tipo, v)) {
            i.motivo = QStringLiteral("an item whose %1 cannot be read").arg(QLatin1String(nome));
            return i;
        }
    icalproperty* propdata = icalcomponent_get_first_property(c, tipodata);
    if (!propdata) {
        i.motivo = tarefa ? QStringLiteral("a to-do without a due date") : QStringLiteral("an event without a date");
        return i;
    }
    icaltimetype quando = icalproperty_get_datetime_with_component(propdata, c);
    if (!momentovalido(quando)) {
        i.motivo = QStringLiteral("an invalid date");
        return i;
    }
    i.recorrente = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY) ||
                   icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY);
    if (i.recorrente) {
        quando = primeiraocorrencia(c, quando);
        if (icaltime_is_null_time(quando)) {
            i.motivo = QStringLiteral("a recurring item whose every occurrence is excluded");
            return i;
        }
    }
    i.dia = quando.year >= 1 && quando.year <= 9999 ? diaheredado(quando) : QDate();
    if (!i.dia.isValid() || i.dia.year() < 1 || i.dia.year() > 9999) {
        i.motivo = QStringLiteral("a date outside the years 1 to 9999");
        return i;
    }
    if (i.titulo.trimmed().isEmpty())
        i.motivo = QStringLiteral("an item without a heading (SUMMARY)");
    return i;
}

// One content line, "NAME;PARAM=value;...:value", as far as its shape goes: libical reads what it means.
struct partes {
    bool propriedade = false;
    QByteArrayView nome;
    QByteArrayView valor;

    bool e(const char* n) const { return nome.compare(QByteArrayView(n), Qt::CaseInsensitive) == 0; }
    bool valore(const char* v) const { return valor.compare(QByteArrayView(v), Qt::CaseInsensitive) == 0; }
};

bool caracterenome(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

partes analisar(QByteArrayView l)
{
    partes p;
    const qsizetype n = l.size();
    qsizetype i = 0;
    while (i < n && caracterenome(l[i]))
        ++i;
    if (i == 0)
        return p;
    p.nome = l.first(i);
    while (i < n && l[i] == ';') {
        const qsizetype inicio = ++i;
        while (i < n && caracterenome(l[i]))
            ++i;
        if (i == inicio || i >= n || l[i] != '=')
            return p;
        // Values separated by commas, each quoted (and then holding anything but a quote) or plain.
        for (++i;; ++i) {
            if (i < n && l[i] == '"') {
                const qsizetype fecho = l.indexOf('"', i + 1);
                if (fecho < 0)
                    return p;
                i = fecho + 1;
            } else {
                while (i < n && l[i] != ';' && l[i] != ':' && l[i] != ',')
                    ++i;
            }
            if (i >= n || l[i] != ',')
                break;
        }
    }
    if (i >= n || l[i] != ':')
        return p;
    p.valor = l.sliced(i + 1);
    p.propriedade = true;
    return p;
}

} // namespace

namespace icalendario {

escritor::escritor(const QDateTime& momento)
{
    const QDateTime utc = momento.toUTC();
    m_carimbo = linha(icalproperty_new_dtstamp(
        icaltime_from_timet_with_zone(time_t(utc.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone())));

    componente calendario(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendario.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendario.get(), icalproperty_new_prodid("-//Quopla//Quopla reminders//EN"));
    icalcomponent_add_property(calendario.get(), icalproperty_new_calscale("GREGORIAN"));
    const QByteArray vazio = tomar(icalcomponent_as_ical_string_r(calendario.get()));
    const qsizetype corte = vazio.lastIndexOf(fimcalendario);
    m_inicio = vazio.left(corte);
    m_fim = vazio.mid(corte);
}

QByteArray escritor::inicio() const
{
    return m_inicio;
}

QByteArray escritor::fim() const
{
    return m_fim;
}

QByteArray escritor::vevent(const evento& e) const
{
    QByteArray v = QByteArrayLiteral("BEGIN:VEVENT\r\n");
    v += linha(icalproperty_new_uid(e.uid.toUtf8().constData()));
    v += m_carimbo;
    // Written here rather than by libical, which takes a date past 2037 or before 1970 for a date-time and
    // writes the years from 2582 on as zeros.
    char dia[48];
    std::snprintf(dia, sizeof dia, "DTSTART;VALUE=DATE:%04d%02d%02d\r\n", e.dia.year(), e.dia.month(), e.dia.day());
    v += dia;
    v += linha(icalproperty_new_summary(textoseguro::titulo(e.titulo).toUtf8().constData()));
    const QString descricao = quebrascalendario(textoseguro::semcontroles(e.descricao));
    if (!descricao.isEmpty())
        v += linha(icalproperty_new_description(descricao.toUtf8().constData()));
    v += QByteArrayLiteral("END:VEVENT\r\n");
    return v;
}

struct leitor::dados {
    explicit dados(QIODevice& o) : origem(o), parser(icalparser_new()) {}
    ~dados() { icalparser_free(parser); }

    bool recusar(const QString& motivo)
    {
        if (erro.isEmpty())
            erro = motivo;
        return false;
    }
    bool lerfisica(QByteArray& l);
    // A physical line without its line end, and the file without its byte order mark.
    bool terminar(QByteArray& l);
    bool lerlinha(QByteArray& l);
    void ignorar()
    {
        if (ignoradas++ == 0)
            primeiraignorada = numero;
    }
    // The lines of a component whose BEGIN line was just read, through its END; null at a refusal. Of an item
    // only its own properties go to libical (its alarms are of no use to a reminder); of a time zone everything.
    icalcomponent* lercomponente(QByteArray& inicio, const QByteArray& tipo, bool item, unsigned& vistos);
    // Skips a component of no use here, through its END.
    bool pular(const QByteArray& tipo);

    QIODevice& origem;
    icalparser* parser;
    // What was read from the device and not yet split into lines.
    QByteArray bloco;
    qsizetype posicao = 0;
    bool fimorigem = false;
    bool primeira = true;
    // The physical line after the current content line, read to see whether it continued it.
    QByteArray seguinte;
    bool temseguinte = false;
    qint64 numeroseguinte = 0;
    qint64 numero = 0; // of the current content line's first physical line

    bool nocalendario = false;
    int calendarios = 0;
    qint64 itens = 0;
    // The time zones of the current calendar, where each item is put while it is read so that its TZIDs resolve.
    componente fusos;
    QString erro;
    bool falhaleitura = false;
    qint64 ignoradas = 0;
    qint64 primeiraignorada = 0;
};

bool leitor::dados::lerfisica(QByteArray& l)
{
    l.clear();
    for (;;) {
        if (posicao >= bloco.size()) {
            if (fimorigem)
                return !l.isEmpty() && terminar(l);
            constexpr qint64 tamanhobloco = 1 << 16;
            bloco.resize(tamanhobloco);
            const qint64 lidos = origem.read(bloco.data(), tamanhobloco);
            if (lidos < 0) {
                falhaleitura = true;
                return recusar(origem.errorString());
            }
            bloco.resize(lidos);
            posicao = 0;
            if (lidos == 0) {
                fimorigem = true;
                continue;
            }
            if (std::memchr(bloco.constData(), 0, size_t(lidos)))
                return recusar(QStringLiteral("it is binary data, not an iCalendar file"));
        }
        const char* inicio = bloco.constData() + posicao;
        const char* fim = static_cast<const char*>(std::memchr(inicio, '\n', size_t(bloco.size() - posicao)));
        if (!fim) {
            l.append(inicio, bloco.size() - posicao);
            posicao = bloco.size();
            continue;
        }
        l.append(inicio, fim - inicio);
        posicao += fim - inicio + 1;
        return terminar(l);
    }
}

bool leitor::dados::terminar(QByteArray& l)
{
    if (l.endsWith('\r'))
        l.chop(1);
    if (primeira) {
        primeira = false;
        if (l.startsWith("\xEF\xBB\xBF"))
            l.remove(0, 3);
    }
    return true;
}

bool leitor::dados::lerlinha(QByteArray& l)
{
    if (!temseguinte) {
        if (!lerfisica(seguinte))
            return false;
        ++numeroseguinte;
    }
    l.swap(seguinte);
    numero = numeroseguinte;
    temseguinte = false;
    // Folded lines are joined before the text is checked: a fold may fall inside a character.
    while (lerfisica(seguinte)) {
        ++numeroseguinte;
        if (!seguinte.isEmpty() && (seguinte[0] == ' ' || seguinte[0] == '\t')) {
            l.append(seguinte.constData() + 1, seguinte.size() - 1);
        } else {
            temseguinte = true;
            break;
        }
    }
    if (!erro.isEmpty())
        return false;
    if (!QByteArrayView(l).isValidUtf8())
        return recusar(QStringLiteral("it is not UTF-8 text, as an iCalendar file is (line %1)").arg(numero));
    return true;
}

icalcomponent* leitor::dados::lercomponente(QByteArray& inicio, const QByteArray& tipo, bool item, unsigned& vistos)
{
    vistos = 0;
    icalparser_add_line(parser, inicio.data());
    QList<QByteArray> abertos{tipo};
    QByteArray l;
    while (lerlinha(l)) {
        if (l.isEmpty())
            continue;
        const partes p = analisar(l);
        if (!p.propriedade) {
            ignorar();
            continue;
        }
        const bool proprio = abertos.size() == 1;
        if (p.e("BEGIN")) {
            abertos.append(p.valor.toByteArray().toUpper());
            if (!item)
                icalparser_add_line(parser, l.data());
            continue;
        }
        if (p.e("END")) {
            const QByteArray fechado = p.valor.toByteArray().toUpper();
            if (fechado != abertos.last()) {
                recusar(QStringLiteral("it is malformed: line %1 ends %2 where %3 began")
                            .arg(numero)
                            .arg(QString::fromUtf8(fechado), QString::fromUtf8(abertos.last())));
                return nullptr;
            }
            abertos.removeLast();
            if (abertos.isEmpty() || !item) {
                icalcomponent* c = icalparser_add_line(parser, l.data());
                if (abertos.isEmpty())
                    return c;
            }
            continue;
        }
        // A property without a value reads as one never given.
        if (p.valor.isEmpty() || (item && !proprio))
            continue;
        if (proprio)
            vistos |= vistode(p.nome);
        icalparser_add_line(parser, l.data());
    }
    return nullptr;
}

bool leitor::dados::pular(const QByteArray& tipo)
{
    QList<QByteArray> abertos{tipo};
    QByteArray l;
    while (lerlinha(l)) {
        const partes p = analisar(l);
        if (!p.propriedade) {
            if (!l.isEmpty())
                ignorar();
        } else if (p.e("BEGIN")) {
            abertos.append(p.valor.toByteArray().toUpper());
        } else if (p.e("END")) {
            const QByteArray fechado = p.valor.toByteArray().toUpper();
            if (fechado != abertos.last())
                return recusar(QStringLiteral("it is malformed: line %1 ends %2 where %3 began")
                                   .arg(numero)
                                   .arg(QString::fromUtf8(fechado), QString::fromUtf8(abertos.last())));
            abertos.removeLast();
            if (abertos.isEmpty())
                return true;
        }
    }
    return false;
}

leitor::leitor(QIODevice& origem) : d(std::make_unique<dados>(origem))
{
    icalerror_set_errors_are_fatal(0);
}

leitor::~leitor() = default;

QString leitor::erro() const
{
    return d->erro;
}

bool leitor::falhouleitura() const
{
    return d->falhaleitura;
}

qint64 leitor::ignoradas() const
{
    return d->ignoradas;
}

qint64 leitor::primeiraignorada() const
{
    return d->primeiraignorada;
}

bool leitor::proximo(item& i)
{
    if (!d->erro.isEmpty())
        return false;
    QByteArray l;
    while (d->lerlinha(l)) {
        const partes p = analisar(l);
        if (!d->nocalendario) {
            if (l.trimmed().isEmpty())
                continue;
            if (p.propriedade && p.e("BEGIN") && p.valore("VCALENDAR")) {
                d->nocalendario = true;
                ++d->calendarios;
                d->fusos.reset(icalcomponent_new_vcalendar());
                continue;
            }
            // Text around the calendars, such as a mail's headers, belongs to none of them.
            d->ignorar();
            continue;
        }
        if (!p.propriedade) {
            if (!l.isEmpty())
                d->ignorar();
            continue;
        }
        if (p.e("END")) {
            if (!p.valore("VCALENDAR"))
                return d->recusar(QStringLiteral("it is malformed: line %1 ends %2 where VCALENDAR began")
                                      .arg(d->numero)
                                      .arg(QString::fromUtf8(p.valor.toByteArray())));
            d->nocalendario = false;
            continue;
        }
        if (!p.e("BEGIN"))
            continue;
        const QByteArray tipo = p.valor.toByteArray().toUpper();
        const bool evento = tipo == "VEVENT" || tipo == "VTODO";
        if (!evento && tipo != "VTIMEZONE") {
            if (!d->pular(tipo))
                break;
            continue;
        }
        unsigned vistos = 0;
        componente c(d->lercomponente(l, tipo, evento, vistos));
        if (!c)
            break;
        if (!evento) {
            icalcomponent_add_component(d->fusos.get(), c.release());
            continue;
        }
        ++d->itens;
        icalcomponent_add_component(d->fusos.get(), c.get());
        i = leritem(c.get(), vistos);
        icalcomponent_remove_component(d->fusos.get(), c.get());
        icalerror_clear_errno();
        return true;
    }
    if (!d->erro.isEmpty())
        return false;
    if (d->calendarios == 0)
        return d->recusar(QStringLiteral("it is not an iCalendar file (no BEGIN:VCALENDAR)"));
    if (d->nocalendario)
        return d->recusar(
            QStringLiteral("it is not an iCalendar file (no complete BEGIN:VCALENDAR ... END:VCALENDAR)"));
    if (d->itens == 0)
        return d->recusar(QStringLiteral("it holds no event or to-do"));
    return false;
}

} // namespace icalendario
