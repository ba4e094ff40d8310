// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/listagem.h"

#include "terminal/cadastro.h"
#include "terminal/comandos.h"
#include "terminal/saidapadrao.h"
#include "terminal/terminal.h"

#include "lista/modelolista.h"
#include "lista/visoes.h"
#include "platform/relogio.h"
#include "reports/c_relatorios.h"
#include "store/busca.h"
#include "store/datas.h"
#include "store/falhabanco.h"
#include "store/identidades.h"
#include "store/lembretes.h"
#include "store/modgeral.h"
#include "store/repeticao.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <utility>

namespace {

// What is listed: one of the five views, or the days from primeiro to ultimo (both included).
struct escolha {
    int visao = -1;
    QDate primeiro;
    QDate ultimo;
    // Only the rows holding this text, when it is not null.
    QString busca;
};

// The views' English names, beside those the settings keep.
constexpr std::pair<const char*, const char*> apelidos[] = {
    {"all", "todos"}, {"today", "hoje"}, {"tomorrow", "amanha"}, {"week", "7dias"}, {"fortnight", "15dias"},
};

int visaode(const QString& nome)
{
    for (const auto& [ingles, gravado] : apelidos)
        if (nome.compare(QLatin1String(ingles), Qt::CaseInsensitive) == 0)
            return visoes::porvalor(QLatin1String(gravado));
    return visoes::porvalor(nome);
}

// The chosen rows in modgeral::registros, with descriptions or without. Throws falhabanco.
void abrir(const escolha& e, const QDate& hoje, bool comdescricao)
{
    if (!e.busca.isNull()) {
        busca::abrir(e.busca, e.primeiro, e.ultimo, comdescricao);
    } else if (e.visao < 0) {
        if (comdescricao)
            identidades::abrirdescricoes(e.primeiro, e.ultimo);
        else
            lembretes::abririntervalo(e.primeiro, e.ultimo);
    } else if (!comdescricao) {
        visoes::abrir(e.visao, hoje);
    } else if (e.visao == visoes::todos) {
        identidades::abrirdescricoes(QDate(), QDate());
    } else {
        identidades::abrirdescricoes(visoes::primeirodia(e.visao, hoje), visoes::ultimodia(e.visao, hoje));
    }
}

// The rows as the main list holds them, written as the text report's table.
int tabela(const escolha& e, const QDate& hoje)
{
    modelolista modelo(visoes::cabecalhos());
    modelo.iniciarcarga(hoje);
    abrir(e, hoje, false);
    conjuntoregistros& r = *modgeral::registros;
    const int id = r.indice(QStringLiteral("id"));
    const int data = r.indice(QStringLiteral("Data"));
    const int titulo = r.indice(QStringLiteral("titulo"));
    modelo.reservar(r.RecordCount());
    for (; !r.fim(); r.MoveNext()) {
        const char* bytesdata = nullptr;
        const char* bytestitulo = nullptr;
        qsizetype tamanhodata = 0;
        qsizetype tamanhotitulo = 0;
        // A text that would reach the terminal as a control character is shown escaped; the table is laid out
        // around what is shown.
        if (r.textobruto(data, bytesdata, tamanhodata) && r.textobruto(titulo, bytestitulo, tamanhotitulo) &&
            !terminal::temcontrole(bytesdata, tamanhodata) && !terminal::temcontrole(bytestitulo, tamanhotitulo) &&
            modelo.acrescentarutf8(r.inteiro(id), bytesdata, tamanhodata, bytestitulo, tamanhotitulo))
            continue;
        modelo.acrescentar(r.inteiro(id), terminal::legivel(r.valor(data).toString()),
                           terminal::legivel(r.valor(titulo).toString()));
    }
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

// JSON escapes the C0 controls itself, not DEL or the C1 controls, which some terminals obey too. Either is
// only ever inside a string here, where its \u escape means the same.
QByteArray semcontroles(QByteArray json)
{
    if (!json.contains('\x7f') && !json.contains('\xc2'))
        return json;
    QByteArray r;
    r.reserve(json.size() + 12);
    for (qsizetype i = 0; i < json.size(); ++i) {
        const auto c = static_cast<unsigned char>(json[i]);
        const auto seguinte = i + 1 < json.size() ? static_cast<unsigned char>(json[i + 1]) : 0;
        if (c == 0x7f) {
            r += "\\u007f";
        } else if (c == 0xc2 && seguinte >= 0x80 && seguinte <= 0x9f) {
            r += "\\u00" + QByteArray::number(seguinte, 16);
            ++i;
        } else {
            r += char(c);
        }
    }
    return r;
}

// The same rows for scripts: key, ISO date, heading, description and remaining days of each.
int json(const escolha& e, const QDate& hoje)
{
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

    const QHash<qint64, repeticao::repeticaogravada> regras = repeticao::todas();
    // The rows with their descriptions, read and written one at a time.
    abrir(e, hoje, true);
    conjuntoregistros& r = *modgeral::registros;
    const int id = r.indice(QStringLiteral("id"));
    const int data = r.indice(QStringLiteral("Data"));
    const int titulo = r.indice(QStringLiteral("titulo"));
    const int descricao = r.indice(QStringLiteral("descricao"));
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
        o.insert(QStringLiteral("description"), r.valor(descricao).toString());
        o.insert(QStringLiteral("remaining_days"), dia.isValid() ? QJsonValue(hoje.daysTo(dia)) : QJsonValue());
        const auto regra = regras.constFind(chave);
        o.insert(QStringLiteral("repeat"), regra == regras.constEnd() ? QJsonValue() : QJsonValue(regra->regra));
        pedaco += primeira ? "\n  " : ",\n  ";
        pedaco += semcontroles(QJsonDocument(o).toJson(QJsonDocument::Compact));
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
    linhacomando::leitura leitura;
    if (const int fim = leitura.ler(*comandos::de(QStringLiteral("list")), argumentos); fim >= 0)
        return fim;
    const QDate hoje = relogio::hoje();
    const QString de = QStringLiteral("from");
    const QString ate = QStringLiteral("to");
    const QString dias = QStringLiteral("days");
    const bool intervalo = leitura.tem(de) || leitura.tem(ate) || leitura.tem(dias);

    escolha e;
    if (!leitura.posicionais().isEmpty() && intervalo) {
        terminal::erro(QStringLiteral("a view and a range of days together: ") + leitura.posicionais()[0]);
        return terminal::invalido;
    }
    if (leitura.tem(dias) && (leitura.tem(de) || leitura.tem(ate))) {
        terminal::erro(QStringLiteral("--days and --from or --to together"));
        return terminal::invalido;
    }
    if (!intervalo) {
        const QString nome = leitura.posicionais().value(0, QStringLiteral("todos"));
        e.visao = visaode(nome);
        if (e.visao < 0) {
            terminal::erro(QStringLiteral("unknown view: %1 (the views: todos, hoje, amanha, 7dias, 15dias, or all, "
                                          "today, tomorrow, week, fortnight)")
                               .arg(terminal::legivel(nome)));
            return terminal::invalido;
        }
    } else if (leitura.tem(dias)) {
        bool numero = false;
        const int n = leitura.valor(dias).trimmed().toInt(&numero);
        if (!numero || n < 0 || n > 3650000 || !hoje.addDays(n).isValid() || hoje.addDays(n).year() > 9999) {
            terminal::erro(QStringLiteral("invalid number of days: ") + terminal::legivel(leitura.valor(dias)));
            return terminal::invalido;
        }
        e.primeiro = hoje;
        e.ultimo = hoje.addDays(n);
    } else {
        e.primeiro = QDate(1, 1, 1);
        e.ultimo = QDate(9999, 12, 31);
        for (const auto& [opcao, dia] : {std::pair{de, &e.primeiro}, std::pair{ate, &e.ultimo}}) {
            if (!leitura.tem(opcao))
                continue;
            *dia = cadastro::lerdata(leitura.valor(opcao));
            if (!dia->isValid() || dia->year() < 1 || dia->year() > 9999) {
                terminal::erro(QStringLiteral("invalid date: ") + terminal::legivel(leitura.valor(opcao)));
                return terminal::invalido;
            }
        }
        if (e.primeiro > e.ultimo) {
            terminal::erro(QStringLiteral("empty range: %1 is after %2")
                               .arg(leitura.valor(de).trimmed(), leitura.valor(ate).trimmed()));
            return terminal::invalido;
        }
    }

    if (!terminal::abrirbanco())
        return terminal::falhou;
    try {
        return leitura.tem(QStringLiteral("json")) ? json(e, hoje) : tabela(e, hoje);
    } catch (const falhabanco& falha) {
        terminal::errodobanco(falha.descricao());
        return terminal::falhou;
    }
}

int buscar(const QStringList& argumentos)
{
    linhacomando::leitura leitura;
    if (const int fim = leitura.ler(*comandos::de(QStringLiteral("search")), argumentos); fim >= 0)
        return fim;
    escolha e;
    e.busca = leitura.posicionais().value(0);
    if (e.busca.isNull())
        e.busca = QStringLiteral("");
    if (!terminal::abrirbanco())
        return terminal::falhou;
    try {
        const QDate hoje = relogio::hoje();
        return leitura.tem(QStringLiteral("json")) ? json(e, hoje) : tabela(e, hoje);
    } catch (const falhabanco& falha) {
        terminal::errodobanco(falha.descricao());
        return terminal::falhou;
    }
}

} // namespace listagem
