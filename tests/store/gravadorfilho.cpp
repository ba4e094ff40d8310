// SPDX-License-Identifier: GPL-3.0-or-later
// A second program for the crash and concurrency tests: it saves reminders through the program's own store
// operations and says on stdout what it is about to save ("P") and what has been saved ("C") once the call has
// returned. Arguments: program folder, tag for its titles, seed, number of saves (0: until killed).
#include "platform/pastas.h"
#include "store/falhabanco.h"
#include "store/lembretes.h"
#include "store/modgeral.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QRandomGenerator>

#include <cstdio>

namespace {

void dizer(const QString& linha)
{
    const QByteArray b = linha.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    std::fflush(stdout);
}

QString texto(const lembrete& l)
{
    return l.data + '\t' + l.titulo + '\t' + l.descricao;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 64;
    pastas::definirprograma(args[1]);
    const QString marca = args[2];
    QRandomGenerator sorte(args[3].toUInt());
    const int total = args[4].toInt();

    modgeral::definiresperabloqueio(20000);
    modgeral::definirrelator([](const QString&, const QString& texto) {
        dizer(QStringLiteral("E ") + texto);
        std::exit(2);
    });
    modgeral::conectarbanco();

    struct proprio {
        qint64 chave;
        int versao;
    };
    QList<proprio> meus;
    for (int n = 0; total == 0 || n < total; ++n) {
        const QDate dia = QDate(2026, 1, 1).addDays(sorte.bounded(730));
        // Descriptions of every size up to a few pages, so that saves span one page or several.
        const QString corpo(sorte.bounded(6000), QChar(u'a' + sorte.bounded(26)));
        const bool atualiza = !meus.isEmpty() && sorte.bounded(3) == 0;
        try {
            if (atualiza) {
                proprio& p = meus[sorte.bounded(int(meus.size()))];
                const lembrete l{dia.toString(QStringLiteral("yyyy/MM/dd")), marca + '-' + QString::number(p.chave),
                                 QStringLiteral("v%1 ").arg(p.versao + 1) + corpo};
                dizer(QStringLiteral("P U %1 ").arg(p.chave) + texto(l));
                lembretes::atualizar(p.chave, l);
                ++p.versao;
                dizer(QStringLiteral("C %1").arg(p.chave));
            } else {
                const lembrete l{dia.toString(QStringLiteral("yyyy/MM/dd")), marca + '-' + QString::number(n),
                                 QStringLiteral("v0 ") + corpo};
                dizer(QStringLiteral("P A 0 ") + texto(l));
                const qint64 chave = lembretes::adicionar(l);
                meus.append({chave, 0});
                dizer(QStringLiteral("C %1").arg(chave));
            }
        } catch (const falhabanco& e) {
            dizer(QStringLiteral("F ") + e.descricao());
        }
    }
    modgeral::liberar();
    return 0;
}
