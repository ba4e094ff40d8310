// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/linhacomando.h"

#include "terminal/terminal.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// The column where the options' help starts.
constexpr int colunaajuda = 20;

QString linhaopcao(const QString& esquerda, const QString& ajuda)
{
    const QString recuada = linhacomando::quebrar(ajuda, colunaajuda);
    const QString coluna = QStringLiteral("  ") + esquerda;
    if (coluna.size() + 2 > colunaajuda)
        return coluna + QLatin1Char('\n') + recuada;
    return coluna.leftJustified(colunaajuda) + recuada.mid(colunaajuda);
}

void errodeuso(const linhacomando::comando& c, const QString& problema)
{
    terminal::erro(problema);
    terminal::linhaerro(QStringLiteral("usage: ") + c.uso() + QStringLiteral(" (see quopla help ") + c.nome +
                        QLatin1Char(')'));
}

} // namespace

namespace linhacomando {

QString quebrar(const QString& texto, int recuo, int largura)
{
    const QString margem(recuo, QLatin1Char(' '));
    QStringList linhas;
    for (const QString& paragrafo : texto.split(QStringLiteral("\n\n"))) {
        if (!linhas.isEmpty())
            linhas.append(QString());
        QString linha;
        for (const QString& palavra : paragrafo.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            if (!linha.isEmpty() && recuo + linha.size() + 1 + palavra.size() > largura) {
                linhas.append(margem + linha);
                linha.clear();
            }
            linha += (linha.isEmpty() ? QString() : QStringLiteral(" ")) + palavra;
        }
        if (!linha.isEmpty())
            linhas.append(margem + linha);
    }
    return linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString comando::uso() const
{
    QString t = QStringLiteral("quopla ") + nome;
    for (const posicional& p : posicionais)
        t += p.opcional ? QStringLiteral(" [%1]").arg(p.nome) : QLatin1Char(' ') + p.nome;
    for (const opcao& o : opcoes)
        t += o.valor.isEmpty() ? QStringLiteral(" [--%1]").arg(o.nome)
                               : QStringLiteral(" [--%1 %2]").arg(o.nome, o.valor);
    return t;
}

QString comando::ajuda() const
{
    QString t = QStringLiteral("Usage: ") + uso() + QStringLiteral("\n\n") + quebrar(detalhes, 0);
    t += QStringLiteral("\nOptions:\n");
    for (const opcao& o : opcoes)
        t += linhaopcao(QStringLiteral("--") + o.nome + (o.valor.isEmpty() ? QString() : QLatin1Char(' ') + o.valor),
                        o.ajuda);
    t += linhaopcao(QStringLiteral("-h, --help"), QStringLiteral("Show this help."));
    t += linhaopcao(QStringLiteral("--file PATH"), terminal::ajudaarquivo());
    return t;
}

int leitura::ler(const comando& c, const QStringList& argumentos)
{
    m_opcoes.clear();
    m_valores.clear();
    m_posicionais.clear();
    // Help wins over any other mistake on the same line: it is what the user is after.
    for (qsizetype i = 2; i < argumentos.size() && argumentos[i] != QLatin1String("--"); ++i)
        if (argumentos[i] == QLatin1String("-h") || argumentos[i] == QLatin1String("--help")) {
            terminal::escrevertexto(c.ajuda());
            return terminal::sucesso;
        }

    bool sopositionais = false;
    for (qsizetype i = 2; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        if (!sopositionais && a == QLatin1String("--")) {
            sopositionais = true;
            continue;
        }
        if (sopositionais || a == QLatin1String("-") || !a.startsWith(QLatin1Char('-'))) {
            m_posicionais.append(a);
            continue;
        }
        const qsizetype igual = a.indexOf(QLatin1Char('='));
        const QString nome = a.startsWith(QLatin1String("--")) ? a.mid(2, igual < 0 ? -1 : igual - 2) : QString();
        const auto o = std::find_if(c.opcoes.cbegin(), c.opcoes.cend(), [&](const opcao& o) { return o.nome == nome; });
        if (o == c.opcoes.cend()) {
            errodeuso(c, QStringLiteral("unknown option: ") + (igual < 0 ? a : a.left(igual)));
            return terminal::invalido;
        }
        if (m_opcoes.contains(nome)) {
            errodeuso(c, QStringLiteral("repeated option: --") + nome);
            return terminal::invalido;
        }
        QString valor;
        if (o->valor.isEmpty()) {
            if (igual >= 0) {
                errodeuso(c, QStringLiteral("unexpected value: ") + a);
                return terminal::invalido;
            }
        } else if (igual >= 0) {
            valor = a.mid(igual + 1);
        } else if (i + 1 < argumentos.size()) {
            valor = argumentos[++i];
        } else {
            errodeuso(c, QStringLiteral("missing value for --") + nome);
            return terminal::invalido;
        }
        m_opcoes.append(nome);
        m_valores.append(valor);
    }

    qsizetype obrigatorios = 0;
    for (const posicional& p : c.posicionais)
        obrigatorios += p.opcional ? 0 : 1;
    if (m_posicionais.size() < obrigatorios) {
        errodeuso(c, QStringLiteral("missing argument: ") + c.posicionais[m_posicionais.size()].nome);
        return terminal::invalido;
    }
    if (m_posicionais.size() > c.posicionais.size()) {
        errodeuso(c, QStringLiteral("unexpected argument: ") + m_posicionais[c.posicionais.size()]);
        return terminal::invalido;
    }
    return -1;
}

} // namespace linhacomando
