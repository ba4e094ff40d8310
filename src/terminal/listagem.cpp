// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/listagem.h"

#include "terminal/saidapadrao.h"
#include "terminal/terminal.h"

#include "lista/modelolista.h"
#include "lista/visoes.h"
#include "platform/relogio.h"
#include "reports/c_relatorios.h"
#include "store/datas.h"
#include "store/falhabanco.h"
#include "store/identidades.h"
#include "store/modgeral.h"

#include <QCommandLineParser>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

// The view's rows as the main list holds them, written as the text report's table.
int tabela(int visao, const QDate& hoje)
{
    modelolista modelo(visoes::cabecalhos());
    modelo.iniciarcarga(hoje);
    visoes::abrir(visao, hoje);
    conjuntoregistros& r = *modgeral::registros;
    const int id = r.indice(QStringLiteral("id"));
    const int data = r.indice(QStringLiteral("Data"));
    const int titulo = r.indice(QStringLiteral("titulo"));
    modelo.reservar(r.RecordCount());
    for (; !r.fim(); r.MoveNext())
        modelo.acrescentar(r, id, data, titulo);
    modelo.concluircarga();
    modgeral::registros.reset();

    std::fflush(stdout);
    saidapadrao saida;
    c_relatorios relatorio(&saida);
    relatorio.Exportar_listaparaTXT(modelo, true);
    if (!relatorio.escritacompleta() || !saida.descarregar()) {
        terminal::erro(QStringLiteral("standard output: ") + saida.errorString());
        return terminal::falhou;
    }
    return terminal::sucesso;
}

// The same rows for scripts: key, ISO date, heading, description and remaining days of each.
int json(int visao, const QDate& hoje)
{
    // The descriptions by key first, from the same rows; the view's own statement then gives the order.
    QHash<qint64, QString> descricoes;
    if (visao == visoes::todos)
        identidades::abrirdescricoes(QDate(), QDate());
    else
        identidades::abrirdescricoes(visoes::primeirodia(visao, hoje), visoes::ultimodia(visao, hoje));
    {
        conjuntoregistros& r = *modgeral::registros;
        const int id = r.indice(QStringLiteral("id"));
        const int descricao = r.indice(QStringLiteral("descricao"));
        descricoes.reserve(r.RecordCount());
        for (; !r.fim(); r.MoveNext())
            descricoes.insert(r.inteiro(id), r.valor(descricao).toString());
    }

    // One object a line, written as it is made, so that a long list never sits whole in memory.
    std::fflush(stdout);
    saidapadrao saida;
    QByteArray pedaco("[");
    const auto escrever = [&](bool fim) {
        if (!fim && pedaco.size() < (1 << 16))
            return true;
        const bool escrito = saida.write(pedaco) == pedaco.size();
        pedaco.clear();
        return escrito;
    };

    visoes::abrir(visao, hoje);
    conjuntoregistros& r = *modgeral::registros;
    const int id = r.indice(QStringLiteral("id"));
    const int data = r.indice(QStringLiteral("Data"));
    const int titulo = r.indice(QStringLiteral("titulo"));
    bool ok = true;
    for (bool primeira = true; !r.fim() && ok; r.MoveNext(), primeira = false) {
        const qint64 chave = r.inteiro(id);
        const QString armazenada = r.valor(data).toString();
        const QDate dia = datas::lerarmazenado(armazenada);
        QJsonObject o;
        o.insert(QStringLiteral("key"), chave);
        // A row stored from outside with no valid date keeps its text and has no day count.
        o.insert(QStringLiteral("date"), dia.isValid() ? dia.toString(Qt::ISODate) : armazenada);
        o.insert(QStringLiteral("heading"), r.valor(titulo).toString());
        o.insert(QStringLiteral("description"), descricoes.value(chave));
        o.insert(QStringLiteral("remaining_days"), dia.isValid() ? QJsonValue(hoje.daysTo(dia)) : QJsonValue());
        pedaco += primeira ? "\n  " : ",\n  ";
        pedaco += QJsonDocument(o).toJson(QJsonDocument::Compact);
        ok = escrever(false);
    }
    modgeral::registros.reset();
    pedaco += "\n]\n";
    if (!ok || !escrever(true) || !saida.descarregar()) {
        terminal::erro(QStringLiteral("standard output: ") + saida.errorString());
        return terminal::falhou;
    }
    return terminal::sucesso;
}

} // namespace

namespace listagem {

int listar(const QStringList& argumentos)
{
    QCommandLineParser parser;
    terminal::prepararparser(parser, QStringLiteral("list"), QStringLiteral("[VIEW]"),
                             QStringLiteral("Prints the reminders of a view as the main window lists them: todos "
                                            "(all, the default), hoje (today), amanha (tomorrow), 7dias (up to 7 "
                                            "days) or 15dias (up to 15 days), with the days left until each."));
    parser.addOption({QStringLiteral("json"), QStringLiteral("Print the rows as a JSON array of objects with key, "
                                                             "date, heading, description and remaining_days.")});
    if (const int fim = terminal::analisar(parser, argumentos, 0, 1); fim >= 0)
        return fim;

    const QString nome = parser.positionalArguments().value(1, QStringLiteral("todos"));
    const int visao = visoes::porvalor(nome);
    if (visao < 0) {
        terminal::erro(QStringLiteral("unknown view '%1': use todos, hoje, amanha, 7dias or 15dias").arg(nome));
        return terminal::invalido;
    }
    if (!terminal::abrirbanco())
        return terminal::falhou;
    const QDate hoje = relogio::hoje();
    try {
        return parser.isSet(QStringLiteral("json")) ? json(visao, hoje) : tabela(visao, hoje);
    } catch (const falhabanco& e) {
        terminal::erro(e.descricao());
        return terminal::falhou;
    }
}

} // namespace listagem
