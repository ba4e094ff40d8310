// SPDX-License-Identifier: GPL-3.0-or-later
#include "gerador.h"

#include "platform/pastas.h"
#include "store/datas.h"
#include "store/falhabanco.h"
#include "store/lembretes.h"
#include "store/modgeral.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>

namespace {

// splitmix64: the same sequence on every platform and compiler, unlike the standard distributions.
class sorteio {
public:
    explicit sorteio(quint64 semente) : m_estado(semente) {}
    quint64 proximo()
    {
        quint64 z = (m_estado += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform enough in [menor, maior].
    int entre(int menor, int maior) { return menor + int(proximo() % quint64(maior - menor + 1)); }

private:
    quint64 m_estado;
};

const char16_t* const palavras[] = {
    u"Reunião", u"ação",  u"câmbio",   u"d'água",    u"\"urgente\"", u"médico",  u"pão",     u"coração",
    u"Straße",  u"Ωμέγα", u"日本語",   u"пятница",   u"façade",      u"naïve",   u"O'Brien", u"árvore",
    u"conta",   u"de",    u"luz",      u"pagar",     u"aniversário", u"da",      u"avó",     u"João",
    u"'prazo'", u"«fim»", u"€ 35,90",  u"São Paulo", u"consulta",    u"às",      u"10h",     u"Ñandú",
    u"🎂 festa", u"ligar", u"para",     u"o",         u"banco",       u"revisão", u"do",      u"carro",
    u"\"CPF\"", u"Žižek", u"İstanbul", u"ü",         u"mãe",         u"vôo",     u"Ärger",   u"tarefa",
};
constexpr int quantaspalavras = int(sizeof(palavras) / sizeof(palavras[0]));

// Words until at least the wanted length, then cut there without splitting a surrogate pair.
QString frase(sorteio& s, int comprimento)
{
    QString t;
    while (t.size() < comprimento) {
        if (!t.isEmpty())
            t += QLatin1Char(' ');
        t += QString::fromUtf16(palavras[s.entre(0, quantaspalavras - 1)]);
    }
    qsizetype corte = comprimento;
    if (corte > 0 && t[corte - 1].isHighSurrogate())
        --corte;
    t.truncate(corte);
    return t;
}

QString descricao(sorteio& s)
{
    const int comprimento = s.entre(0, 200);
    QString d = frase(s, comprimento);
    // About one in five carries line breaks as the editor stores them.
    if (d.size() > 20 && s.entre(0, 4) == 0) {
        d[10] = QLatin1Char('\r');
        d[11] = QLatin1Char('\n');
    }
    return d;
}

bool gerar(qint64 n, quint64 semente, const QDate& hoje, QString& erro)
{
    modgeral::conectarbanco();
    QSqlDatabase banco = modgeral::conexao();
    if (!banco.isOpen()) {
        erro = QStringLiteral("the new database did not open");
        return false;
    }
    sorteio s(semente);
    if (!banco.transaction()) {
        erro = QStringLiteral("no transaction");
        return false;
    }
    try {
        for (qint64 i = 0; i < n; ++i) {
            lembrete l;
            l.data = datas::textoarmazenado(hoje.addDays(s.entre(-365, 365)));
            l.titulo = frase(s, s.entre(10, 60));
            l.descricao = descricao(s);
            lembretes::adicionar(l);
        }
    } catch (const falhabanco& f) {
        banco.rollback();
        erro = f.descricao();
        return false;
    }
    if (!banco.commit()) {
        erro = QStringLiteral("commit failed");
        return false;
    }
    return true;
}

} // namespace

namespace gerador {

QString preparar(const QString& base, qint64 n, quint64 semente, const QDate& hoje, QString& erro)
{
    const QString nome = QStringLiteral("%1/n%2-s%3-%4").arg(base).arg(n).arg(semente).arg(hoje.toString(u"yyyyMMdd"));
    if (QFile::exists(nome + QStringLiteral("/dados.mdb"))) {
        // One open through the store brings a file made by an earlier build to the current schema (its
        // indexes) before anything is timed.
        const QString anterior = pastas::programa();
        pastas::definirprograma(nome);
        modgeral::conectarbanco();
        modgeral::liberar();
        pastas::definirprograma(anterior);
        return nome;
    }

    // Built aside and renamed when complete, so an interrupted run never leaves a short file in the cache.
    const QString parcial = nome + QStringLiteral(".parcial");
    QDir(parcial).removeRecursively();
    if (!QDir().mkpath(parcial)) {
        erro = QStringLiteral("cannot create ") + parcial;
        return QString();
    }
    const QString anterior = pastas::programa();
    pastas::definirprograma(parcial);
    const bool ok = gerar(n, semente, hoje, erro);
    modgeral::liberar();
    pastas::definirprograma(anterior);
    if (!ok || !QDir().rename(parcial, nome)) {
        if (ok)
            erro = QStringLiteral("cannot rename ") + parcial;
        return QString();
    }
    return nome;
}

} // namespace gerador
