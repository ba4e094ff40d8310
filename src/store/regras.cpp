// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/regras.h"

#include <QStringList>
#include <algorithm>

namespace regras {

namespace {

// Stored dates have four-digit years.
const QDate ultimodia(9999, 12, 31);

bool lerinteiro(const QString& t, int& valor, int minimo, int maximo)
{
    bool ok = false;
    valor = t.toInt(&ok);
    return ok && valor >= minimo && valor <= maximo;
}

bool lerlista(const QString& t, QList<int>& lista, int limite, bool negativos)
{
    for (const QString& parte : t.split(QLatin1Char(','))) {
        int v = 0;
        if (!lerinteiro(parte, v, negativos ? -limite : 1, limite) || v == 0)
            return false;
        lista.append(v);
    }
    return true;
}

int diadasemana(const QString& nome)
{
    static const QStringList nomes = {QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"),
                                      QStringLiteral("TH"), QStringLiteral("FR"), QStringLiteral("SA"),
                                      QStringLiteral("SU")};
    return int(nomes.indexOf(nome)) + 1;
}

bool lerdiassemana(const QString& t, QList<diasemana>& lista)
{
    for (const QString& parte : t.split(QLatin1Char(','))) {
        if (parte.size() < 2)
            return false;
        diasemana d;
        d.dia = diadasemana(parte.right(2));
        if (d.dia == 0)
            return false;
        const QString ordem = parte.chopped(2);
        if (!ordem.isEmpty() &&
            (!lerinteiro(ordem.startsWith(QLatin1Char('+')) ? ordem.mid(1) : ordem, d.ordem, -53, 53) || d.ordem == 0))
            return false;
        lista.append(d);
    }
    return true;
}

// UNTIL as a date or a date-time; an all-day reminder ends on that day either way.
QDate lerate(const QString& t)
{
    if (t.size() != 8 && !(t.size() >= 15 && t.at(8) == QLatin1Char('T')))
        return QDate();
    return QDate::fromString(t.left(8), QStringLiteral("yyyyMMdd"));
}

// The periods the rule steps through, numbered so that consecutive periods differ by one unit: days for a daily
// or weekly rule (a week by the day it starts), months, years.
qint64 numeroperiodo(const regra& r, const QDate& d)
{
    switch (r.freq) {
    case frequencia::diaria:
        return d.toJulianDay();
    case frequencia::semanal:
        return d.toJulianDay() - (d.dayOfWeek() - r.iniciosemana + 7) % 7;
    case frequencia::mensal:
        return qint64(d.year()) * 12 + d.month() - 1;
    case frequencia::anual:
        return d.year();
    }
    return 0;
}

qint64 passo(const regra& r)
{
    return r.freq == frequencia::semanal ? 7 * qint64(r.intervalo) : r.intervalo;
}

QDate iniciodoperiodo(const regra& r, qint64 n)
{
    switch (r.freq) {
    case frequencia::diaria:
    case frequencia::semanal:
        return QDate::fromJulianDay(n);
    case frequencia::mensal:
        return QDate(int(n / 12), int(n % 12) + 1, 1);
    case frequencia::anual:
        return QDate(int(n), 1, 1);
    }
    return QDate();
}

bool nomes(const QList<int>& lista, int valor)
{
    return lista.isEmpty() || lista.contains(valor);
}

// A month day of BYMONTHDAY in a month of this many days (negatives count from its end); 0 when it has none.
int diadomes(int d, int dias)
{
    const int dia = d > 0 ? d : dias + d + 1;
    return dia >= 1 && dia <= dias ? dia : 0;
}

bool diadolista(const regra& r, const QDate& d)
{
    if (r.diasmes.isEmpty())
        return true;
    for (int m : r.diasmes)
        if (diadomes(m, d.daysInMonth()) == d.day())
            return true;
    return false;
}

// The days of BYDAY between primeiro and ultimo, its ordinals counted within them.
void diasdasemana(const regra& r, const QDate& primeiro, const QDate& ultimo, QList<QDate>& dias)
{
    for (const diasemana& s : r.diassemana) {
        const QDate inicio = primeiro.addDays((s.dia - primeiro.dayOfWeek() + 7) % 7);
        if (s.ordem == 0) {
            for (QDate d = inicio; d <= ultimo; d = d.addDays(7))
                dias.append(d);
        } else if (s.ordem > 0) {
            const QDate d = inicio.addDays(7 * qint64(s.ordem - 1));
            if (d <= ultimo)
                dias.append(d);
        } else {
            const QDate fim = ultimo.addDays(-((ultimo.dayOfWeek() - s.dia + 7) % 7));
            const QDate d = fim.addDays(7 * qint64(s.ordem + 1));
            if (d >= primeiro)
                dias.append(d);
        }
    }
}

bool nasemana(const regra& r, const QDate& d)
{
    if (r.diassemana.isEmpty())
        return true;
    for (const diasemana& s : r.diassemana)
        if (s.dia == d.dayOfWeek())
            return true;
    return false;
}

// The days of one month of a monthly or yearly rule. porano: BYDAY's ordinals count within the year instead.
void diasdomes(const regra& r, int ano, int mes, const QDate& ancora, QList<QDate>& dias)
{
    const QDate primeiro(ano, mes, 1);
    const int total = primeiro.daysInMonth();
    if (!r.diasmes.isEmpty()) {
        for (int m : r.diasmes)
            if (const int d = diadomes(m, total); d > 0 && nasemana(r, QDate(ano, mes, d)))
                dias.append(QDate(ano, mes, d));
    } else if (!r.diassemana.isEmpty()) {
        diasdasemana(r, primeiro, QDate(ano, mes, total), dias);
    } else if (ancora.day() <= total) {
        dias.append(QDate(ano, mes, ancora.day()));
    }
}

// Every day the rule gives in the period that starts at inicio, in order (BYSETPOS applied).
QList<QDate> expandir(const regra& r, const QDate& inicio, const QDate& ancora)
{
    QList<QDate> dias;
    switch (r.freq) {
    case frequencia::diaria:
        if (nomes(r.meses, inicio.month()) && diadolista(r, inicio) && nasemana(r, inicio))
            dias.append(inicio);
        break;
    case frequencia::semanal:
        for (int i = 0; i < 7; ++i) {
            const QDate d = inicio.addDays(i);
            const bool dia = r.diassemana.isEmpty() ? d.dayOfWeek() == ancora.dayOfWeek() : nasemana(r, d);
            if (dia && nomes(r.meses, d.month()))
                dias.append(d);
        }
        break;
    case frequencia::mensal:
        if (nomes(r.meses, inicio.month()))
            diasdomes(r, inicio.year(), inicio.month(), ancora, dias);
        break;
    case frequencia::anual:
        if (r.meses.isEmpty() && r.diasmes.isEmpty() && !r.diassemana.isEmpty()) {
            diasdasemana(r, inicio, QDate(inicio.year(), 12, 31), dias);
        } else if (r.meses.isEmpty() && r.diasmes.isEmpty()) {
            if (QDate::isValid(inicio.year(), ancora.month(), ancora.day()))
                dias.append(QDate(inicio.year(), ancora.month(), ancora.day()));
        } else {
            for (int mes = 1; mes <= 12; ++mes)
                if (r.meses.isEmpty() ? !r.diasmes.isEmpty() : r.meses.contains(mes))
                    diasdomes(r, inicio.year(), mes, ancora, dias);
        }
        break;
    }
    std::sort(dias.begin(), dias.end());
    dias.erase(std::unique(dias.begin(), dias.end()), dias.end());
    if (r.posicoes.isEmpty())
        return dias;
    QList<QDate> escolhidos;
    for (int p : r.posicoes) {
        const qsizetype i = p > 0 ? p - 1 : dias.size() + p;
        if (i >= 0 && i < dias.size())
            escolhidos.append(dias.at(i));
    }
    std::sort(escolhidos.begin(), escolhidos.end());
    escolhidos.erase(std::unique(escolhidos.begin(), escolhidos.end()), escolhidos.end());
    return escolhidos;
}

QDate fimdaregra(const regra& r)
{
    return r.ate.isValid() && r.ate < ultimodia ? r.ate : ultimodia;
}

// With a count, every occurrence from the anchor on has to be counted.
QDate atualcontando(const regra& r, const QDate& ancora, const QDate& hoje, const QDate& fim)
{
    QDate ultima = ancora;
    int vistas = 1;
    const qint64 p = passo(r);
    for (qint64 n = numeroperiodo(r, ancora); vistas < r.contagem; n += p) {
        const QDate inicio = iniciodoperiodo(r, n);
        if (!inicio.isValid() || inicio > fim)
            break;
        for (const QDate& d : expandir(r, inicio, ancora)) {
            if (d <= ancora)
                continue;
            if (d > fim || vistas >= r.contagem)
                return ultima;
            ultima = d;
            ++vistas;
            if (d >= hoje)
                return d;
        }
    }
    return ultima;
}

// The last occurrence on or before limite.
QDate ultimaate(const regra& r, const QDate& ancora, const QDate& limite)
{
    const qint64 n0 = numeroperiodo(r, ancora);
    const qint64 p = passo(r);
    for (qint64 n = n0 + (numeroperiodo(r, limite) - n0) / p * p; n > n0 - p; n -= p) {
        const QList<QDate> dias = expandir(r, iniciodoperiodo(r, n), ancora);
        for (auto i = dias.crbegin(); i != dias.crend(); ++i)
            if (*i > ancora && *i <= limite)
                return *i;
    }
    return ancora;
}

} // namespace

std::optional<regra> ler(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1String("RRULE:"), Qt::CaseInsensitive))
        t = t.mid(6);
    regra r;
    bool temfreq = false;
    for (const QString& parte : t.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype igual = parte.indexOf(QLatin1Char('='));
        if (igual <= 0)
            return std::nullopt;
        const QString nome = parte.left(igual).toUpper();
        const QString valor = parte.mid(igual + 1).toUpper();
        bool ok = true;
        if (nome == QLatin1String("FREQ")) {
            temfreq = true;
            if (valor == QLatin1String("DAILY"))
                r.freq = frequencia::diaria;
            else if (valor == QLatin1String("WEEKLY"))
                r.freq = frequencia::semanal;
            else if (valor == QLatin1String("MONTHLY"))
                r.freq = frequencia::mensal;
            else if (valor == QLatin1String("YEARLY"))
                r.freq = frequencia::anual;
            else
                ok = false;
        } else if (nome == QLatin1String("INTERVAL")) {
            ok = lerinteiro(valor, r.intervalo, 1, 1000000);
        } else if (nome == QLatin1String("COUNT")) {
            ok = lerinteiro(valor, r.contagem, 1, 100000000);
        } else if (nome == QLatin1String("UNTIL")) {
            r.ate = lerate(valor);
            ok = r.ate.isValid();
        } else if (nome == QLatin1String("BYMONTH")) {
            ok = lerlista(valor, r.meses, 12, false);
        } else if (nome == QLatin1String("BYMONTHDAY")) {
            ok = lerlista(valor, r.diasmes, 31, true);
        } else if (nome == QLatin1String("BYSETPOS")) {
            ok = lerlista(valor, r.posicoes, 366, true);
        } else if (nome == QLatin1String("BYDAY")) {
            ok = lerdiassemana(valor, r.diassemana);
        } else if (nome == QLatin1String("WKST")) {
            r.iniciosemana = diadasemana(valor);
            ok = r.iniciosemana > 0;
        } else {
            ok = false;
        }
        if (!ok)
            return std::nullopt;
    }
    if (!temfreq || (r.contagem > 0 && r.ate.isValid()))
        return std::nullopt;
    // Ordinals of BYDAY belong to monthly and yearly rules only, and a week has no month days.
    for (const diasemana& s : r.diassemana)
        if (s.ordem != 0 && (r.freq == frequencia::diaria || r.freq == frequencia::semanal ||
                             (r.freq == frequencia::anual && !r.diasmes.isEmpty())))
            return std::nullopt;
    if (r.freq == frequencia::semanal && !r.diasmes.isEmpty())
        return std::nullopt;
    return r;
}

QDate atual(const regra& r, const QDate& ancora, const QDate& hoje)
{
    if (!ancora.isValid() || hoje <= ancora)
        return ancora;
    const QDate fim = fimdaregra(r);
    if (r.contagem > 0)
        return atualcontando(r, ancora, hoje, fim);
    if (fim < hoje)
        return ultimaate(r, ancora, fim);
    const qint64 n0 = numeroperiodo(r, ancora);
    const qint64 p = passo(r);
    for (qint64 n = n0 + (numeroperiodo(r, hoje) - n0) / p * p;; n += p) {
        const QDate inicio = iniciodoperiodo(r, n);
        if (!inicio.isValid() || inicio > fim)
            break;
        for (const QDate& d : expandir(r, inicio, ancora))
            if (d >= hoje && d > ancora)
                return d <= fim ? d : ultimaate(r, ancora, fim);
    }
    return ultimaate(r, ancora, fim);
}

QString compor(escolha e, int intervalo, const QDate& ancora)
{
    QString t;
    switch (e) {
    case escolha::dia:
        t = QStringLiteral("FREQ=DAILY");
        break;
    case escolha::semana:
        t = QStringLiteral("FREQ=WEEKLY");
        break;
    case escolha::mes:
        t = QStringLiteral("FREQ=MONTHLY");
        break;
    case escolha::ano:
        t = QStringLiteral("FREQ=YEARLY");
        break;
    case escolha::nunca:
    case escolha::personalizada:
        return QString();
    }
    if (intervalo > 1)
        t += QStringLiteral(";INTERVAL=%1").arg(intervalo);
    if (e == escolha::mes && ancora.day() == 31)
        t += QStringLiteral(";BYMONTHDAY=-1");
    else if (e == escolha::mes && ancora.day() >= 29)
        t += QStringLiteral(";BYMONTHDAY=%1,-1;BYSETPOS=1").arg(ancora.day());
    else if (e == escolha::ano && ancora.month() == 2 && ancora.day() == 29)
        t += QStringLiteral(";BYMONTH=2;BYMONTHDAY=-1");
    return t;
}

escolha decompor(const QString& texto, const QDate& ancora, int& intervalo)
{
    if (texto.isEmpty())
        return escolha::nunca;
    const std::optional<regra> r = ler(texto);
    if (!r || r->intervalo > 99)
        return escolha::personalizada;
    static const escolha porfrequencia[] = {escolha::dia, escolha::semana, escolha::mes, escolha::ano};
    const escolha e = porfrequencia[int(r->freq)];
    if (compor(e, r->intervalo, ancora) != texto)
        return escolha::personalizada;
    intervalo = r->intervalo;
    return e;
}

QString emtexto(const QString& texto, const QDate& ancora)
{
    int intervalo = 1;
    const escolha e = decompor(texto, ancora, intervalo);
    if (e == escolha::nunca)
        return QString();
    if (e == escolha::personalizada)
        return QStringLiteral("Repeats as imported: ") + texto;
    static const char* const nomes[] = {"", "day", "week", "month", "year"};
    const QString nome = QLatin1String(nomes[int(e)]);
    return intervalo == 1 ? QStringLiteral("Repeats every ") + nome
                          : QStringLiteral("Repeats every %1 %2s").arg(intervalo).arg(nome);
}

} // namespace regras
