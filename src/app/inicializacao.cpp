// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/inicializacao.h"

#include "app/barrastatus.h"
#include "app/frmprincipal.h"
#include "platform/configuracoes.h"
#include "platform/mensagem.h"
#include "platform/relogio.h"
#include "store/copiaseguranca.h"
#include "store/datas.h"
#include "store/modgeral.h"

#include <QApplication>

void prepararprograma()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quopla"));
    QCoreApplication::setApplicationName(QStringLiteral("Quopla"));
    modgeral::definirrelator([](const QString& titulo, const QString& texto) {
        mensagem::mostrar(QApplication::activeWindow(), mensagem::Icone::Critico, titulo, texto);
    });
    modgeral::definiraviso([](const QString& titulo, const QString& texto) {
        mensagem::mostrar(QApplication::activeWindow(), mensagem::Icone::Aviso, titulo, texto);
    });
}

frmprincipal* abrirprograma()
{
    const QString copia = copiaseguranca::diaria();
    if (!copia.isEmpty())
        qWarning("Quopla: %s", qUtf8Printable(copia));

    auto* principal = new frmprincipal;
    principal->show();

    // Every start of the day retries the copy and meets the same problem: once a day is enough to tell it.
    const QString secao = QStringLiteral("Preferencias");
    const QString chave = QStringLiteral("AvisoCopiaSeguranca");
    const QString hoje = datas::textoarmazenado(relogio::hoje());
    if (!copia.isEmpty() && configuracoes::ler(secao, chave, QString()) != hoje) {
        principal->StatusBar()->definirtexto(QStringLiteral(">  ") + copia);
        principal->StatusBar()->setToolTip(copia); // the panel may be too narrow for a long folder name
        configuracoes::gravar(secao, chave, hoje);
    }
    return principal;
}
