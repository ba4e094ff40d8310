// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/cadastro.h"

#include "terminal/comandos.h"
#include "terminal/terminal.h"

#include "store/datas.h"
#include "store/falhabanco.h"
#include "store/lembretes.h"
#include "store/modgeral.h"
#include "store/repeticao.h"

#include <QRegularExpression>

namespace {

// Line breaks as the editor's description box stores them.
QString quebrascomoeditor(QString t)
{
    // Everything is first reduced to a bare line feed, then expanded, so mixed input comes out
    // uniform: "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc". Expanding directly would
    // double the carriage return of breaks already in the final form.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

// The editor's checks, each a usage error naming what was given. -1 when the value passes.
int verificardata(const QString& texto, QDate& dia)
{
    if (texto.trimmed().isEmpty()) {
        terminal::erro(QStringLiteral("empty date"));
        return terminal::invalido;
    }
    dia = cadastro::lerdata(texto);
    if (!dia.isValid() || dia.year() < 1 || dia.year() > 9999) {
        terminal::erro(QStringLiteral("invalid date: ") + terminal::legivel(texto));
        return terminal::invalido;
    }
    return -1;
}

int verificartitulo(const QString& titulo)
{
    if (titulo.trimmed().isEmpty()) {
        terminal::erro(QStringLiteral("blank heading"));
        return terminal::invalido;
    }
    // The list shows a heading on one line; the description holds the rest.
    if (titulo.contains(QLatin1Char('\n')) || titulo.contains(QLatin1Char('\r'))) {
        terminal::erro(QStringLiteral("heading with a line break: ") + terminal::legivel(titulo));
        return terminal::invalido;
    }
    return -1;
}

int verificarchave(const QString& texto, qint64& chave)
{
    bool numero = false;
    chave = texto.trimmed().toLongLong(&numero);
    if (!numero || chave <= 0) {
        terminal::erro(QStringLiteral("invalid key: ") + terminal::legivel(texto));
        return terminal::invalido;
    }
    return -1;
}

// --repeat and --every. semrepeticao: --repeat never is allowed. -1 when they pass; escolha stays nunca without
// --repeat.
int verificarrepeticao(const linhacomando::leitura& leitura, bool semrepeticao, regras::escolha& escolha,
                       int& intervalo)
{
    const QString repetir = QStringLiteral("repeat");
    const QString cada = QStringLiteral("every");
    escolha = regras::escolha::nunca;
    intervalo = 1;
    if (leitura.tem(cada) && !leitura.tem(repetir)) {
        terminal::erro(QStringLiteral("--every needs --repeat"));
        return terminal::invalido;
    }
    if (!leitura.tem(repetir))
        return -1;
    static const std::pair<const char*, regras::escolha> nomes[] = {{"never", regras::escolha::nunca},
                                                                    {"day", regras::escolha::dia},
                                                                    {"week", regras::escolha::semana},
                                                                    {"month", regras::escolha::mes},
                                                                    {"year", regras::escolha::ano}};
    const QString valor = leitura.valor(repetir).trimmed();
    bool achado = false;
    for (const auto& [nome, e] : nomes)
        if (valor == QLatin1String(nome) && (semrepeticao || e != regras::escolha::nunca)) {
            escolha = e;
            achado = true;
        }
    if (!achado) {
        terminal::erro(QStringLiteral("unknown repetition: %1 (give %2day, week, month or year)")
                           .arg(terminal::legivel(valor), semrepeticao ? QStringLiteral("never, ") : QString()));
        return terminal::invalido;
    }
    if (leitura.tem(cada)) {
        bool numero = false;
        intervalo = leitura.valor(cada).trimmed().toInt(&numero);
        if (!numero || intervalo < 1 || intervalo > 99) {
            terminal::erro(QStringLiteral("invalid --every (1 to 99): ") + terminal::legivel(leitura.valor(cada)));
            return terminal::invalido;
        }
        if (escolha == regras::escolha::nunca) {
            terminal::erro(QStringLiteral("--every with --repeat never"));
            return terminal::invalido;
        }
    }
    return -1;
}

} // namespace

namespace cadastro {

QDate lerdata(const QString& texto)
{
    static const QRegularExpression iso(QStringLiteral("^\\s*(\\d{4})-(\\d{2})-(\\d{2})\\s*$"));
    const QRegularExpressionMatch m = iso.match(texto);
    // Text shaped like yyyy-mm-dd is settled here even when no such day exists: 2023-02-30 gives
    // an invalid QDate, which the caller refuses, and is not tried in the other format.
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return datas::lerexibicao(texto);
}

int adicionar(const QStringList& argumentos)
{
    linhacomando::leitura leitura;
    if (const int fim = leitura.ler(*comandos::de(QStringLiteral("add")), argumentos); fim >= 0)
        return fim;
    const QStringList& valores = leitura.posicionais();
    QDate dia;
    if (const int fim = verificardata(valores.value(0), dia); fim >= 0)
        return fim;
    if (const int fim = verificartitulo(valores.value(1)); fim >= 0)
        return fim;
    regras::escolha escolha = regras::escolha::nunca;
    int intervalo = 1;
    if (const int fim = verificarrepeticao(leitura, false, escolha, intervalo); fim >= 0)
        return fim;
    QString descricao = valores.value(2, QStringLiteral(""));
    if (int fim = 0; descricao == QLatin1String("-") && !terminal::lerentrada(descricao, fim))
        return fim;

    if (!terminal::abrirbanco())
        return terminal::falhou;
    const lembrete novo{datas::textoarmazenado(dia), valores.value(1), quebrascomoeditor(descricao)};
    qint64 chave = 0;
    try {
        lembretes::numatransacao([&] {
            chave = lembretes::adicionar(novo);
            if (const auto regra = repeticao::escolhida(escolha, intervalo, dia))
                repeticao::gravar(chave, regra);
        });
    } catch (const falhabanco& e) {
        terminal::errodobanco(e.descricao());
        return terminal::falhou;
    }
    terminal::escrever(QString::number(chave));
    return terminal::sucesso;
}

int editar(const QStringList& argumentos)
{
    linhacomando::leitura leitura;
    if (const int fim = leitura.ler(*comandos::de(QStringLiteral("edit")), argumentos); fim >= 0)
        return fim;
    qint64 chave = 0;
    if (const int fim = verificarchave(leitura.posicionais().value(0), chave); fim >= 0)
        return fim;
    const QString data = QStringLiteral("date");
    const QString titulo = QStringLiteral("heading");
    const QString descricao = QStringLiteral("description");
    const QString repetir = QStringLiteral("repeat");
    if (!leitura.tem(data) && !leitura.tem(titulo) && !leitura.tem(descricao) && !leitura.tem(repetir)) {
        terminal::erro(QStringLiteral("nothing to change: give --date, --heading, --description or --repeat"));
        return terminal::invalido;
    }
    regras::escolha escolha = regras::escolha::nunca;
    int intervalo = 1;
    if (const int fim = verificarrepeticao(leitura, true, escolha, intervalo); fim >= 0)
        return fim;
    alteracoes novos;
    QDate dianovo;
    if (leitura.tem(data)) {
        if (const int fim = verificardata(leitura.valor(data), dianovo); fim >= 0)
            return fim;
        novos.data = datas::textoarmazenado(dianovo);
    }
    if (leitura.tem(titulo)) {
        if (const int fim = verificartitulo(leitura.valor(titulo)); fim >= 0)
            return fim;
        novos.titulo = leitura.valor(titulo);
    }

    if (!terminal::abrirbanco())
        return terminal::falhou;
    lembretegravado lido;
    std::optional<repeticao::repeticaogravada> regralida;
    QDate diaatual;
    try {
        lembretes::abrirchave(chave);
        const bool existe = modgeral::registros->RecordCount() > 0;
        if (existe) {
            lido = lembretes::gravadoatual();
            diaatual = datas::lerarmazenado(modgeral::registros->campo(QStringLiteral("Data")).toString());
        }
        modgeral::registros.reset();
        regralida = repeticao::ler(chave);
        if (!existe) {
            terminal::erro(QStringLiteral("unknown key: %1").arg(chave));
            return terminal::invalido;
        }
    } catch (const falhabanco& e) {
        terminal::errodobanco(e.descricao());
        return terminal::falhou;
    }
    // Standard input is read only now that the reminder was found, and the write below is refused if the
    // reminder changed meanwhile, as the editor's save is.
    if (leitura.tem(descricao)) {
        QString texto = leitura.valor(descricao);
        if (int fim = 0; texto == QLatin1String("-") && !terminal::lerentrada(texto, fim))
            return fim;
        novos.descricao = quebrascomoeditor(texto);
    }
    // A rule repeats from the reminder's date: the new one when given.
    const QDate ancora = dianovo.isValid() ? dianovo : diaatual;
    std::optional<repeticao::repeticaogravada> regranova = regralida;
    if (leitura.tem(repetir)) {
        if (escolha != regras::escolha::nunca && !ancora.isValid()) {
            terminal::erro(QStringLiteral("the reminder's stored date is not a date; give --date to repeat it"));
            return terminal::invalido;
        }
        regranova = repeticao::escolhida(escolha, intervalo, ancora);
    } else if (regralida && dianovo.isValid()) {
        regranova = repeticao::reancorada(*regralida, dianovo);
    }
    try {
        lembretes::numatransacao([&] {
            lembretes::atualizar(chave, lido, novos);
            repeticao::conferir(chave, regralida);
            if (regranova != regralida)
                repeticao::gravar(chave, regranova);
        });
    } catch (const falhabanco& e) {
        terminal::errodobanco(e.descricao());
        return terminal::falhou;
    }
    return terminal::sucesso;
}

int remover(const QStringList& argumentos)
{
    linhacomando::leitura leitura;
    if (const int fim = leitura.ler(*comandos::de(QStringLiteral("remove")), argumentos); fim >= 0)
        return fim;
    qint64 chave = 0;
    if (const int fim = verificarchave(leitura.posicionais().value(0), chave); fim >= 0)
        return fim;

    if (!terminal::abrirbanco())
        return terminal::falhou;
    try {
        bool existe = false;
        lembretes::numatransacao([&] {
            lembretes::abrirchave(chave);
            existe = modgeral::registros->RecordCount() > 0;
            modgeral::registros.reset();
            if (existe)
                lembretes::remover(chave);
        });
        if (!existe) {
            terminal::erro(QStringLiteral("unknown key: %1").arg(chave));
            return terminal::invalido;
        }
    } catch (const falhabanco& e) {
        terminal::errodobanco(e.descricao());
        return terminal::falhou;
    }
    return terminal::sucesso;
}

} // namespace cadastro
