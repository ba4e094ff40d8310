// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/motorsincronia.h"

#include "terminal/icalendario.h"

#include "store/datas.h"
#include "store/falhabanco.h"
#include "store/lembretes.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <libical/ical.h>

namespace {

using estadosincronia::conteudo;
using estadosincronia::item;

// A token that means the server offers no sync-collection: every sync compares ETags.
constexpr auto semtoken = "-";
// How many items one multiget asks for, and how many sent items one transaction records.
constexpr int lotebusca = 500;
constexpr int loteregistro = 200;

QByteArray xml(const QString& t)
{
    return t.toHtmlEscaped().toUtf8();
}

// What an item of the server holds, when it is an event a reminder can be made of.
struct lido {
    bool evento = false;
    QString uid;
    conteudo valor;
    QString dia;    // the stored date the reminder shows: a recurring event's occurrence today
    QString motivo; // not empty: an event that cannot be read
};

lido ler(const QByteArray& ics)
{
    lido l;
    // Component names are case-insensitive; nearly every calendar writes them in capitals.
    if (!ics.contains("BEGIN:VEVENT") && !ics.toUpper().contains("BEGIN:VEVENT"))
        return l; // a to-do or a journal: left alone
    l.evento = true;
    QByteArray copia = ics;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    icalendario::leitor leitor(b);
    icalendario::item i;
    if (!leitor.proximo(i)) {
        l.motivo = leitor.erro().isEmpty() ? QStringLiteral("no event in it") : leitor.erro();
        return l;
    }
    if (!i.motivo.isEmpty()) {
        l.motivo = i.motivo;
        return l;
    }
    l.uid = i.uid;
    l.dia = datas::textoarmazenado(i.dia);
    // A rule arrives as a repeating reminder, as import makes it; extra dates without one, on the first of them.
    l.valor = {i.regra.isEmpty() ? l.dia : datas::textoarmazenado(i.ancora), i.titulo, i.descricao, i.regra};
    return l;
}

QString semcrlf(const QString& t)
{
    QString s = t;
    return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QByteArray novoics(const QString& uid, const conteudo& c)
{
    const icalendario::escritor e(QDateTime::currentDateTimeUtc());
    return e.inicio() + e.vevent({uid, datas::lerarmazenado(c.data), c.titulo, c.descricao, c.regra}) + e.fim();
}

// The server's text with this reminder's heading, description, date and rule: whatever else it holds (a time,
// alarms, attendees) goes back as it came, its time too unless the date changed, and its rule unless that did.
QByteArray reescrever(const QByteArray& ics, const QString& uid, const conteudo& antes, const conteudo& novo)
{
    if (ics.isEmpty())
        return novoics(uid, novo);
    icalcomponent* cal = icalparser_parse_string(ics.constData());
    if (!cal)
        return novoics(uid, novo);
    icalcomponent* ev = nullptr;
    for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT))
        if (!icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
            ev = c;
            break;
        }
    if (!ev) {
        icalcomponent_free(cal);
        return novoics(uid, novo);
    }
    icalcomponent_set_summary(ev, novo.titulo.toUtf8().constData());
    while (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_DESCRIPTION_PROPERTY)) {
        icalcomponent_remove_property(ev, p);
        icalproperty_free(p);
    }
    if (!novo.descricao.isEmpty())
        icalcomponent_add_property(ev, icalproperty_new_description(semcrlf(novo.descricao).toUtf8().constData()));
    if (novo.data != antes.data) {
        for (icalproperty_kind k : {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_DURATION_PROPERTY})
            while (icalproperty* p = icalcomponent_get_first_property(ev, k)) {
                icalcomponent_remove_property(ev, p);
                icalproperty_free(p);
            }
        const QDate dia = datas::lerarmazenado(novo.data);
        const QDate depois = dia.addDays(1);
        icalcomponent_set_dtstart(ev, icaltime_from_string(dia.toString(u"yyyyMMdd").toUtf8().constData()));
        icalcomponent_set_dtend(ev, icaltime_from_string(depois.toString(u"yyyyMMdd").toUtf8().constData()));
    }
    if (novo.regra != antes.regra) {
        // Dates excluded from a rule that is gone would only confuse other calendars.
        for (icalproperty_kind k : {ICAL_RRULE_PROPERTY, ICAL_EXDATE_PROPERTY})
            if (k == ICAL_RRULE_PROPERTY || novo.regra.isEmpty())
                while (icalproperty* p = icalcomponent_get_first_property(ev, k)) {
                    icalcomponent_remove_property(ev, p);
                    icalproperty_free(p);
                }
        if (!novo.regra.isEmpty())
            icalcomponent_add_property(
                ev, icalproperty_new_rrule(icalrecurrencetype_from_string(novo.regra.toUtf8().constData())));
    }
    icalcomponent_set_dtstamp(ev, icaltime_current_time_with_zone(icaltimezone_get_utc_timezone()));
    if (icalproperty* s = icalcomponent_get_first_property(ev, ICAL_SEQUENCE_PROPERTY))
        icalproperty_set_sequence(s, icalproperty_get_sequence(s) + 1);
    char* texto = icalcomponent_as_ical_string(cal);
    QByteArray saida(texto);
    icalmemory_free_buffer(texto);
    icalcomponent_free(cal);
    return saida;
}

QString novouid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@quopla");
}

// The file name an event of this identity takes in the calendar: the identity itself when it is a plain name,
// so that other clients see the same, else a digest of it.
QString nomearquivo(const QString& uid)
{
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z0-9@._-]{1,200}$"));
    if (simples.match(uid).hasMatch())
        return uid + QStringLiteral(".ics");
    return QString::fromLatin1(QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QStringLiteral(".ics");
}

QByteArray etagde(const respostadav& r)
{
    return r.cabecalhos.value("etag");
}

} // namespace

motorsincronia::motorsincronia(clientedav& cliente, const estadosincronia::conta& conta)
    : m_cliente(cliente), m_conta(conta), m_calendario(QUrl(conta.calendario))
{
}

QString motorsincronia::chavehref(const QString& href) const
{
    return m_calendario.resolved(QUrl(href)).path(QUrl::FullyDecoded);
}

QUrl motorsincronia::url(const QString& chave) const
{
    QUrl u = m_calendario;
    u.setPath(chave, QUrl::DecodedMode);
    return u;
}

void motorsincronia::sincronizar()
{
    QHash<QString, QString> mudados;
    QSet<QString> removidos;
    QString token;
    QHash<QString, QByteArray> corpos;
    listar(mudados, removidos, token, corpos);

    QHash<QString, QString> conhecidos;
    QStringList abuscar;
    for (const item& i : estadosincronia::itens()) {
        conhecidos.insert(i.href, i.etag);
        // Sent without the server telling its ETag, or tied to an event never read: read it now.
        if (i.etag.isEmpty() && !removidos.contains(i.href) && !mudados.contains(i.href))
            abuscar.append(i.href);
    }
    for (auto m = mudados.cbegin(); m != mudados.cend(); ++m)
        if (m.value().isEmpty() || conhecidos.value(m.key(), QStringLiteral("\n")) != m.value())
            abuscar.append(m.key());
    QSet<QString> sumidos;
    for (const QString& r : std::as_const(removidos))
        if (conhecidos.contains(r))
            sumidos.insert(r);

    QList<remoto> lidos;
    QStringList faltam;
    for (const QString& h : std::as_const(abuscar)) {
        if (const auto c = corpos.constFind(h); c != corpos.cend())
            lidos.append({h, mudados.value(h), *c});
        else
            faltam.append(h);
    }
    corpos.clear();
    lidos += buscar(faltam);
    if (!lidos.isEmpty() || !sumidos.isEmpty())
        lembretes::numatransacao([&] { aplicar(lidos, sumidos); });
    enviar();
    lembretes::numatransacao(
        [&] { estadosincronia::gravartoken(token, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)); });
}

void motorsincronia::listar(QHash<QString, QString>& mudados, QSet<QString>& removidos, QString& token,
                            QHash<QString, QByteArray>& corpos)
{
    const QString calendario = m_calendario.path(QUrl::FullyDecoded);
    const QList<item> conhecidos = estadosincronia::itens();
    if (m_conta.token.isEmpty() && conhecidos.isEmpty()) {
        // Nothing known yet: everything with one calendar-query, which servers answer faster than a first sync
        // report (that one makes the token's record). The token stays empty, and the next sync's report lists
        // the ETags alone, compares them, and takes its token.
        const QByteArray corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                 "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                                 "<d:prop><d:getetag/><c:calendar-data/></d:prop>"
                                 "<c:filter><c:comp-filter name=\"VCALENDAR\"/></c:filter></c:calendar-query>";
        const respostadav r = m_cliente.pedir("REPORT", m_calendario, corpo, {{"Depth", "1"}});
        if (r.status == 207) {
            for (const recursodav& d : lermultistatus(r.corpo).recursos) {
                const QString chave = chavehref(d.href);
                if (chave == calendario || !d.tem(nscaldav, "calendar-data"))
                    continue;
                mudados.insert(chave, d.propriedade(nsdav, "getetag").texto.trimmed());
                corpos.insert(chave, d.propriedade(nscaldav, "calendar-data").texto.toUtf8());
            }
            token.clear();
            return;
        }
    }
    bool completo = true;
    if (m_conta.token != QLatin1String(semtoken)) {
        for (int tentativa = 0; tentativa < 2; ++tentativa) {
            const QString anterior = tentativa == 0 ? m_conta.token : QString();
            // Listing everything with nothing known (a server without calendar-query), the events come in the
            // same answer: one request instead of a listing and then reading them all.
            const QByteArray corpo =
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                "<d:sync-collection xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:sync-token>" +
                xml(anterior) + "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/>" +
                (anterior.isEmpty() && conhecidos.isEmpty() ? QByteArray("<c:calendar-data/>") : QByteArray()) +
                "</d:prop></d:sync-collection>";
            const respostadav r = m_cliente.pedir("REPORT", m_calendario, corpo, {{"Depth", "0"}});
            if (r.status == 207) {
                const multistatus m = lermultistatus(r.corpo);
                completo = anterior.isEmpty();
                for (const recursodav& d : m.recursos) {
                    const QString chave = chavehref(d.href);
                    if (chave == calendario)
                        continue;
                    if (d.status == 404) {
                        removidos.insert(chave);
                        continue;
                    }
                    mudados.insert(chave, d.propriedade(nsdav, "getetag").texto.trimmed());
                    if (d.tem(nscaldav, "calendar-data"))
                        corpos.insert(chave, d.propriedade(nscaldav, "calendar-data").texto.toUtf8());
                }
                token = m.token;
                if (!completo)
                    return;
                break;
            }
            // A token the server no longer knows: once more from nothing.
            const bool tokeninvalido = (r.status == 403 || r.status == 409) && r.corpo.contains("valid-sync-token");
            if (!(tokeninvalido && !anterior.isEmpty()))
                break;
        }
    }
    if (token.isEmpty()) {
        const QByteArray corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                 "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/><d:resourcetype/></d:prop>"
                                 "</d:propfind>";
        const respostadav r = m_cliente.pedir("PROPFIND", m_calendario, corpo, {{"Depth", "1"}});
        if (r.status != 207)
            throw falhadav(QStringLiteral("the server did not list the calendar %1 (HTTP status %2)")
                               .arg(m_calendario.toDisplayString())
                               .arg(r.status));
        for (const recursodav& d : lermultistatus(r.corpo).recursos) {
            const QString chave = chavehref(d.href);
            if (chave == calendario ||
                d.propriedade(nsdav, "resourcetype").filhos.contains(QLatin1String("collection")))
                continue;
            mudados.insert(chave, d.propriedade(nsdav, "getetag").texto.trimmed());
        }
        token = QLatin1String(semtoken);
    }
    if (completo)
        for (const item& i : conhecidos)
            if (!mudados.contains(i.href))
                removidos.insert(i.href);
}

QList<motorsincronia::remoto> motorsincronia::buscar(const QStringList& hrefs)
{
    QList<remoto> lidos;
    for (qsizetype inicio = 0; inicio < hrefs.size(); inicio += lotebusca) {
        QByteArray corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                           "<c:calendar-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                           "<d:prop><d:getetag/><c:calendar-data/></d:prop>";
        for (qsizetype i = inicio; i < qMin(hrefs.size(), inicio + lotebusca); ++i)
            corpo +=
                "<d:href>" + xml(QString::fromLatin1(url(hrefs[i]).path(QUrl::FullyEncoded).toLatin1())) + "</d:href>";
        corpo += "</c:calendar-multiget>";
        const respostadav r = m_cliente.pedir("REPORT", m_calendario, corpo, {{"Depth", "1"}});
        if (r.status != 207)
            throw falhadav(
                QStringLiteral("the server did not give the calendar's events (HTTP status %1)").arg(r.status));
        for (const recursodav& d : lermultistatus(r.corpo).recursos) {
            if (!d.tem(nscaldav, "calendar-data"))
                continue; // removed since it was listed: the next sync sees that
            lidos.append({chavehref(d.href), d.propriedade(nsdav, "getetag").texto.trimmed(),
                          d.propriedade(nscaldav, "calendar-data").texto.toUtf8()});
        }
    }
    return lidos;
}

void motorsincronia::aplicar(const QList<remoto>& chegados, const QSet<QString>& removidos)
{
    // Read inside the transaction: what the window saved a moment ago counts.
    QHash<qint64, estadosincronia::local> locais = estadosincronia::conteudosasincronizar();
    estadosincronia::lote escrita;
    QHash<QString, item> estado;
    QSet<qint64> ligados;
    for (const item& i : estadosincronia::itens()) {
        estado.insert(i.href, i);
        if (i.chave)
            ligados.insert(i.chave);
    }
    QHash<QString, qint64> poruid;
    for (const estadosincronia::local& l : std::as_const(locais))
        if (!l.uid.isEmpty() && !ligados.contains(l.chave))
            poruid.insert(l.uid, l.chave);

    const auto gravarreminder = [&](qint64 chave, const lido& l) {
        if (!escrita.atualizar(chave, l.valor, l.dia))
            throw falhabanco(QStringLiteral("the reminder no longer exists; it may have been removed"));
    };
    const auto copiaconflito = [&](const estadosincronia::local& meu) {
        conteudo copia = meu.valor;
        copia.titulo += QStringLiteral(" (conflict)");
        escrita.adicionar(copia, meu.dia);
        conflitos.append(copia.titulo);
    };

    for (const remoto& r : chegados) {
        const lido l = ler(r.ics);
        item novo{r.href, l.uid, r.etag, 0, l.valor, r.ics, !l.evento || !l.motivo.isEmpty()};
        const auto anterior = estado.constFind(r.href);
        if (novo.alheio) {
            if (l.evento)
                pulados.append(r.href + QStringLiteral(": ") + l.motivo);
            // A reminder that was this event stays as it is and stays tied to it, so that it is not sent again as a
            // new event of the same identity; neither side's changes cross until the server's can be read again.
            if (anterior != estado.cend())
                novo.chave = anterior->chave;
            escrita.gravaritem(novo);
            continue;
        }
        qint64 chave = anterior != estado.cend() ? anterior->chave : 0;
        bool ligado = chave != 0 && locais.contains(chave);
        if (anterior == estado.cend() && poruid.contains(l.uid)) {
            // This computer's reminder of the same identity, sent by a sync that was cut before it could note it,
            // or an earlier import: the same thing unless their contents differ.
            chave = poruid.take(l.uid);
            ligado = true;
            const estadosincronia::local meu = locais.value(chave);
            if (meu.valor != l.valor) {
                gravarreminder(chave, l);
                copiaconflito(meu);
                ++recebidos;
            }
        } else if (ligado) {
            const estadosincronia::local meu = locais.value(chave);
            const bool mudouaqui = meu.valor != anterior->acordado;
            if (meu.valor != l.valor) {
                gravarreminder(chave, l);
                if (mudouaqui)
                    copiaconflito(meu);
                ++recebidos;
            }
        } else {
            // New on the server, or changed there while removed here: the change wins.
            chave = escrita.adicionar(l.valor, l.dia);
            if (!l.uid.isEmpty())
                escrita.gravaruid(chave, l.uid);
            ++recebidos;
        }
        novo.chave = chave;
        escrita.gravaritem(novo);
    }

    for (const QString& href : removidos) {
        const item& i = estado[href];
        if (i.chave && locais.contains(i.chave) && !i.alheio) {
            if (locais.value(i.chave).valor == i.acordado) {
                lembretes::remover(i.chave);
                ++recebidos;
            }
            // Changed here since: the change wins, and goes back to the server as a new event.
        }
        escrita.removeritem(href);
    }
}

void motorsincronia::enviar()
{
    QList<item> estado = estadosincronia::itens();
    QHash<qint64, estadosincronia::local> locais = estadosincronia::conteudosasincronizar();
    QSet<qint64> ligados;
    for (const item& i : std::as_const(estado))
        if (i.chave)
            ligados.insert(i.chave);

    // Identities first, kept before anything is sent: a cut sync's event and its reminder must agree on it.
    QList<estadosincronia::local> novos;
    for (const estadosincronia::local& l : std::as_const(locais))
        if (!ligados.contains(l.chave) && datas::lerarmazenado(l.valor.data).isValid())
            novos.append(l);
    std::sort(novos.begin(), novos.end(), [](const auto& a, const auto& b) { return a.chave < b.chave; });
    if (std::any_of(novos.cbegin(), novos.cend(), [](const auto& l) { return l.uid.isEmpty(); }))
        lembretes::numatransacao([&] {
            estadosincronia::lote escrita;
            for (estadosincronia::local& l : novos)
                if (l.uid.isEmpty()) {
                    l.uid = novouid();
                    escrita.gravaruid(l.chave, l.uid);
                }
        });

    QList<item> gravar;
    QStringList apagar;
    const auto registrar = [&] {
        if (gravar.isEmpty() && apagar.isEmpty())
            return;
        lembretes::numatransacao([&] {
            estadosincronia::lote escrita;
            for (const item& i : std::as_const(gravar))
                escrita.gravaritem(i);
            for (const QString& h : std::as_const(apagar))
                escrita.removeritem(h);
        });
        gravar.clear();
        apagar.clear();
    };
    // The server refusing one item (a 4xx) is said and the rest goes on; a failing server (a 5xx) stops the sync.
    const auto recusar = [&](int status, const QString& oque) {
        if (status / 100 != 4)
            throw falhadav(QStringLiteral("the server failed (HTTP status %1) while taking %2").arg(status).arg(oque));
        recusados.append(QStringLiteral("%1 (HTTP status %2)").arg(oque).arg(status));
    };
    const auto talvezregistrar = [&] {
        if (gravar.size() + apagar.size() >= loteregistro)
            registrar();
    };

    try {
        for (const item& i : std::as_const(estado)) {
            if (i.alheio)
                continue;
            if (!i.chave || !locais.contains(i.chave)) {
                QList<QPair<QByteArray, QByteArray>> condicao;
                if (!i.etag.isEmpty())
                    condicao.append({"If-Match", i.etag.toUtf8()});
                const respostadav r = m_cliente.pedir("DELETE", url(i.href), QByteArray(), condicao);
                if (r.status / 100 == 2 || r.status == 404) {
                    apagar.append(i.href);
                    ++enviados;
                } else if (r.status == 412) {
                    pendentes.append(i.acordado.titulo);
                } else {
                    recusar(r.status, QStringLiteral("the removal of ") + i.acordado.titulo);
                }
                talvezregistrar();
                continue;
            }
            const estadosincronia::local& l = locais[i.chave];
            if (l.valor == i.acordado || !datas::lerarmazenado(l.valor.data).isValid())
                continue;
            const QByteArray ics = reescrever(i.ics, i.uid, i.acordado, l.valor);
            QList<QPair<QByteArray, QByteArray>> cabecalhos{{"Content-Type", "text/calendar; charset=utf-8"}};
            if (!i.etag.isEmpty())
                cabecalhos.append({"If-Match", i.etag.toUtf8()});
            const respostadav r = m_cliente.pedir("PUT", url(i.href), ics, cabecalhos);
            if (r.status / 100 == 2) {
                item feito = i;
                feito.etag = QString::fromUtf8(etagde(r));
                feito.acordado = l.valor;
                feito.ics = ics;
                gravar.append(feito);
                ++enviados;
            } else if (r.status == 412) {
                pendentes.append(l.valor.titulo);
            } else {
                recusar(r.status, l.valor.titulo);
            }
            talvezregistrar();
        }

        const QString pasta = m_calendario.path(QUrl::FullyDecoded);
        const QString base = pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
        for (const estadosincronia::local& l : std::as_const(novos)) {
            const QString href = base + nomearquivo(l.uid);
            const QByteArray ics = novoics(l.uid, l.valor);
            const respostadav r = m_cliente.pedir(
                "PUT", url(href), ics, {{"Content-Type", "text/calendar; charset=utf-8"}, {"If-None-Match", "*"}});
            if (r.status / 100 == 2) {
                gravar.append({href, l.uid, QString::fromUtf8(etagde(r)), l.chave, l.valor, ics, false});
                ++enviados;
            } else if (r.status == 412) {
                // Already there: sent by a sync that was cut, or made elsewhere with the same identity. Tied to it
                // with nothing agreed, the next sync reads it and keeps both versions unless they are the same.
                gravar.append({href, l.uid, QString(), l.chave, conteudo{}, QByteArray(), false});
                pendentes.append(l.valor.titulo);
            } else {
                recusar(r.status, l.valor.titulo);
            }
            talvezregistrar();
        }
    } catch (...) {
        registrar();
        throw;
    }
    registrar();
}
