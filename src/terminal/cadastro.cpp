// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/cadastro.h"

#include "terminal/comandos.h"
#include "terminal/terminal.h"

#include "store/datas.h"
#include "store/falhabanco.h"
#include "store/lembretes.h"
#include "store/modgeral.h"

#include <QRegularExpression>

namespace {

// Line breaks as the editor's description box stores them.
QString quebrascomoeditor(QString t)
{
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

} // namespace

namespace cadastro {

QDate lerdata(const QString& texto)
{
    static const QRegularExpression iso(QStringLiteral("^\\s*(\\d{4})-(\\d{2})-(\\d{2})\\s*$"));
    const QRegularExpressionMatch m = iso.match(texto);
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
    const QString data = valores.value(0);
    const QString titulo = valores.value(1);

    // The editor's checks, in its order and with its texts.
    if (data.trimmed().isEmpty()) {
        terminal::erro(QStringLiteral("The field date cannot be empty!"));
        return terminal::invalido;
    }
    if (titulo.trimmed().isEmpty()) {
        terminal::erro(QStringLiteral("The field heading cannot be empty!"));
        return terminal::invalido;
    }
    const QDate dia = lerdata(data);
    if (!dia.isValid() || dia.year() < 1 || dia.year() > 9999) {
        terminal::erro(QStringLiteral("The typed date is invalid!"));
        return terminal::invalido;
    }

    if (!terminal::abrirbanco())
        return terminal::falhou;
    const lembrete novo{datas::textoarmazenado(dia), titulo, quebrascomoeditor(valores.value(2, QStringLiteral("")))};
    qint64 chave = 0;
    try {
        lembretes::numatransacao([&] { chave = lembretes::adicionar(novo); });
    } catch (const falhabanco& e) {
        terminal::erro(QStringLiteral("The following error occurred: ") + e.descricao());
        return terminal::falhou;
    }
    terminal::escrever(QString::number(chave));
    return terminal::sucesso;
}

int remover(const QStringList& argumentos)
{
    linhacomando::leitura leitura;
    if (const int fim = leitura.ler(*comandos::de(QStringLiteral("remove")), argumentos); fim >= 0)
        return fim;
    const QString texto = leitura.posicionais().value(0);
    bool numero = false;
    const qint64 chave = texto.trimmed().toLongLong(&numero);
    if (!numero || chave <= 0) {
        terminal::erro(QStringLiteral("'%1' is not a reminder's key").arg(texto));
        return terminal::invalido;
    }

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
            terminal::erro(QStringLiteral("no reminder has the key %1").arg(chave));
            return terminal::invalido;
        }
    } catch (const falhabanco& e) {
        terminal::erro(QStringLiteral("The following error occurred: ") + e.descricao());
        return terminal::falhou;
    }
    return terminal::sucesso;
}

} // namespace cadastro
