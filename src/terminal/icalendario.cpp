// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/icalendario.h"

#include "platform/relogio.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <libical/ical.h>
#include <memory>

namespace {

constexpr auto fimcalendario = "END:VCALENDAR";

QByteArray tomar(char* texto)
{
    QByteArray b(texto);
    std::free(texto);
    return b;
}

QString texto(const char* t)
{
    return t ? QString::fromUtf8(t) : QString();
}

// Calendars mark a line break with a bare LF; the store keeps CR LF, as the editor writes it.
QString quebrasarmazenadas(QString t)
{
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

QString quebrascalendario(QString t)
{
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

struct liberarcomponente {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using componente = std::unique_ptr<icalcomponent, liberarcomponente>;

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
    const auto considerar = [&](const icaltimetype& t) {
        if (!icaltime_is_null_time(t) && !excluida(t) && (icaltime_is_null_time(primeira) || antes(t, primeira)))
            primeira = t;
    };
    if (!excluida(inicio)) {
        primeira = inicio;
    } else if (icalproperty* regra = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)) {
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(regra), inicio);
        // A rule whose every instance is excluded still ends: a bound on the instances looked at.
        for (int i = 0; it && i < 100000; ++i) {
            icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t))
                break;
            t.zone = inicio.zone;
            if (!excluida(t)) {
                considerar(t);
                break;
            }
        }
        if (it)
            icalrecur_iterator_free(it);
    }
    for (icalproperty* p : propriedades(c, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype r = icalproperty_get_rdate(p);
        icaltimetype t = icaltime_is_null_time(r.time) ? r.period.start : r.time;
        if (!t.zone && !t.is_date)
            t.zone = inicio.zone;
        considerar(t);
    }
    return primeira;
}

// The occurrence of a rule on hoje: the first on or after hoje that is not excluded, else the last one; null when
// every one is excluded. Rules are RFC 5545's as libical reads them; the look is bounded, as an endless rule of
// excluded instances would otherwise never end.
icaltimetype ocorrenciaatual(icalcomponent* c, const icaltimetype& inicio, const QDate& hoje)
{
    QList<icaltimetype> excluidas;
    for (icalproperty* p : propriedades(c, ICAL_EXDATE_PROPERTY))
        excluidas.append(icalproperty_get_datetime_with_component(p, c));
    icaltimetype ultima = icaltime_null_time();
    icalproperty* regra = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
    icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(regra), inicio);
    for (int i = 0; it && i < 4000000; ++i) {
        icaltimetype t = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(t) || t.year > 9999)
            break;
        t.zone = inicio.zone;
        if (std::any_of(excluidas.cbegin(), excluidas.cend(),
                        [&](const icaltimetype& e) { return mesmomomento(e, t); }))
            continue;
        ultima = t;
        if (QDate(t.year, t.month, t.day) >= hoje)
            break;
    }
    if (it)
        icalrecur_iterator_free(it);
    return ultima;
}

// A repeating reminder's rule as an event: its first occurrence and the rule.
void acrescentarregra(icalcomponent* v, const QString& regra)
{
    if (regra.isEmpty())
        return;
    const icalrecurrencetype r = icalrecurrencetype_from_string(regra.toUtf8().constData());
    icalcomponent_add_property(v, icalproperty_new_rrule(r));
}

// The day a date or date-time falls on here. A floating date-time (no zone) is the same wall-clock time
// everywhere, so it keeps its own date.
QDate diaheredado(const icaltimetype& t)
{
    if (t.is_date || !t.zone)
        return QDate(t.year, t.month, t.day);
    const time_t segundos = icaltime_as_timet_with_zone(t, t.zone);
    return QDateTime::fromSecsSinceEpoch(qint64(segundos)).date();
}

icalendario::item leritem(icalcomponent* c, const QDate& hoje)
{
    icalendario::item i;
    const bool tarefa = icalcomponent_isa(c) == ICAL_VTODO_COMPONENT;
    i.uid = texto(icalcomponent_get_uid(c));
    i.titulo = texto(icalcomponent_get_summary(c));
    i.descricao = quebrasarmazenadas(texto(icalcomponent_get_description(c)));

    if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
        i.motivo = QStringLiteral("a change to one occurrence of a recurring item");
        return i;
    }
    icalproperty* propdata = icalcomponent_get_first_property(c, tarefa ? ICAL_DUE_PROPERTY : ICAL_DTSTART_PROPERTY);
    icaltimetype quando = propdata ? icalproperty_get_datetime_with_component(propdata, c) : icaltime_null_time();
    if (icaltime_is_null_time(quando) || !icaltime_is_valid_time(quando)) {
        i.motivo = tarefa ? QStringLiteral("a to-do without a due date") : QStringLiteral("an event without a date");
        return i;
    }
    i.recorrente = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY) ||
                   icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY);
    if (icalproperty* regra = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
        regra && !icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY)) {
        // Kept as a repeating reminder, whose anchor is the item's start and whose date is its occurrence now.
        icalrecurrencetype r = icalproperty_get_rrule(regra);
        i.regra = QString::fromUtf8(tomar(icalrecurrencetype_as_string_r(&r)));
        i.ancora = diaheredado(quando);
        quando = ocorrenciaatual(c, quando, hoje);
        if (icaltime_is_null_time(quando)) {
            i.motivo = QStringLiteral("a recurring item whose every occurrence is excluded");
            return i;
        }
    } else if (i.recorrente) {
        quando = primeiraocorrencia(c, quando);
        if (icaltime_is_null_time(quando)) {
            i.motivo = QStringLiteral("a recurring item whose every occurrence is excluded");
            return i;
        }
    }
    i.dia = diaheredado(quando);
    if (!i.dia.isValid() || i.dia.year() < 1 || i.dia.year() > 9999 ||
        (!i.regra.isEmpty() && (!i.ancora.isValid() || i.ancora.year() < 1))) {
        i.motivo = QStringLiteral("a date outside the years 1 to 9999");
        return i;
    }
    if (i.titulo.trimmed().isEmpty())
        i.motivo = QStringLiteral("an item without a heading (SUMMARY)");
    return i;
}

} // namespace

namespace icalendario {

struct escritor::carimbo {
    icaltimetype momento;
};

escritor::escritor(const QDateTime& momento) : m_carimbo(new carimbo)
{
    const QDateTime utc = momento.toUTC();
    m_carimbo->momento =
        icaltime_from_timet_with_zone(time_t(utc.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());

    componente calendario(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendario.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendario.get(), icalproperty_new_prodid("-//Quopla//Quopla reminders//EN"));
    icalcomponent_add_property(calendario.get(), icalproperty_new_calscale("GREGORIAN"));
    const QByteArray vazio = tomar(icalcomponent_as_ical_string_r(calendario.get()));
    const qsizetype corte = vazio.lastIndexOf(fimcalendario);
    m_inicio = vazio.left(corte);
    m_fim = vazio.mid(corte);
}

escritor::~escritor()
{
    delete m_carimbo;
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
    componente v(icalcomponent_new_vevent());
    icalcomponent_add_property(v.get(), icalproperty_new_uid(e.uid.toUtf8().constData()));
    icalcomponent_add_property(v.get(), icalproperty_new_dtstamp(m_carimbo->momento));
    icaltimetype dia = icaltime_null_date();
    dia.year = e.dia.year();
    dia.month = e.dia.month();
    dia.day = e.dia.day();
    icalcomponent_add_property(v.get(), icalproperty_new_dtstart(dia));
    acrescentarregra(v.get(), e.regra);
    icalcomponent_add_property(v.get(), icalproperty_new_summary(e.titulo.toUtf8().constData()));
    if (!e.descricao.isEmpty())
        icalcomponent_add_property(v.get(),
                                   icalproperty_new_description(quebrascalendario(e.descricao).toUtf8().constData()));
    return tomar(icalcomponent_as_ical_string_r(v.get()));
}

bool ler(const QByteArray& bytes, QList<item>& itens, QString& erro)
{
    const QDate hoje = relogio::hoje();
    itens.clear();
    if (bytes.contains('\0')) {
        erro = QStringLiteral("it is binary data, not an iCalendar file");
        return false;
    }
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decodificado = utf8(bytes);
        if (utf8.hasError()) {
            erro = QStringLiteral("it is not UTF-8 text, as an iCalendar file is");
            return false;
        }
    }

    icalerror_set_errors_are_fatal(0);
    componente raiz(icalparser_parse_string(bytes.constData()));
    icalerror_clear_errno();
    if (!raiz) {
        erro = QStringLiteral("it is not an iCalendar file (no complete BEGIN:VCALENDAR ... END:VCALENDAR)");
        return false;
    }
    QList<icalcomponent*> calendarios;
    if (icalcomponent_isa(raiz.get()) == ICAL_VCALENDAR_COMPONENT) {
        calendarios.append(raiz.get());
    } else if (icalcomponent_isa(raiz.get()) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* c = icalcomponent_get_first_component(raiz.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(raiz.get(), ICAL_VCALENDAR_COMPONENT))
            calendarios.append(c);
    }
    if (calendarios.isEmpty()) {
        erro = QStringLiteral("it is not an iCalendar file (no VCALENDAR)");
        return false;
    }
    if (icalcomponent_count_errors(raiz.get()) > 0) {
        // The parser's own complaints, as it marks them in the tree.
        QStringList queixas;
        const std::function<void(icalcomponent*)> juntar = [&](icalcomponent* c) {
            for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY);
                 p && queixas.size() < 3; p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY))
                queixas.append(texto(icalproperty_get_xlicerror(p)));
            for (icalcomponent* s = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); s;
                 s = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
                juntar(s);
        };
        juntar(raiz.get());
        erro = QStringLiteral("it is malformed: ") + queixas.join(QStringLiteral("; "));
        return false;
    }

    for (icalcomponent* calendario : calendarios)
        for (icalcomponent* c = icalcomponent_get_first_component(calendario, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(calendario, ICAL_ANY_COMPONENT)) {
            const icalcomponent_kind tipo = icalcomponent_isa(c);
            if (tipo == ICAL_VEVENT_COMPONENT || tipo == ICAL_VTODO_COMPONENT)
                itens.append(leritem(c, hoje));
        }
    if (itens.isEmpty()) {
        erro = QStringLiteral("it holds no event or to-do");
        return false;
    }
    return true;
}

QDate ocorrencia(const QString& regra, const QDate& ancora, const QDate& hoje)
{
    icalerror_set_errors_are_fatal(0);
    const icalrecurrencetype r = icalrecurrencetype_from_string(regra.toUtf8().constData());
    icalerror_clear_errno();
    if (r.freq == ICAL_NO_RECURRENCE || !ancora.isValid())
        return QDate();
    icaltimetype inicio = icaltime_null_date();
    inicio.year = ancora.year();
    inicio.month = ancora.month();
    inicio.day = ancora.day();
    inicio = icaltime_normalize(inicio);
    componente v(icalcomponent_new_vevent());
    icalcomponent_add_property(v.get(), icalproperty_new_dtstart(inicio));
    icalcomponent_add_property(v.get(), icalproperty_new_rrule(r));
    const icaltimetype t = ocorrenciaatual(v.get(), inicio, hoje);
    return icaltime_is_null_time(t) ? QDate() : QDate(t.year, t.month, t.day);
}

} // namespace icalendario
