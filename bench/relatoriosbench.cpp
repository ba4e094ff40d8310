// SPDX-License-Identifier: GPL-3.0-or-later
#include "relatoriosbench.h"

#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "reports/c_relatorios.h"
#include "reports/comandosrelatorio.h"

#include <QFile>
#include <QProgressBar>

namespace {

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

bool medirrelatorios(frmprincipal& janela, const QString& pasta, int repeticoes, QList<medicao>& tabela)
{
    const modelolista& lista = *janela.lstlista()->modelo();
    bool ok = true;
    QProgressBar* barra = janela.barraprogresso();
    struct caso {
        bool texto;
        bool combarra;
        bool novo;
    };
    // A save writes a new file and then puts it in place of the old one, so each timed write, ours and the
    // floor's, goes into a file that does not exist yet. Writing over the previous run's file instead also
    // times the file system giving its blocks back, which costs both sides about the same and varies from run
    // to run by several milliseconds. No line carries a target: 100,000 rows take milliseconds either way,
    // which no one waiting for a save can tell apart, so the ratios are shown for information.
    const caso casos[] = {{true, false, true}, {false, false, true}, {true, true, true},
                          {false, true, true}, {true, false, false}, {false, false, false}};
    for (const auto& [texto, combarra, novo] : casos) {
        const QString caminho = pasta + (texto ? QStringLiteral("/relatorio.txt") : QStringLiteral("/relatorio.html"));
        const QString copia = caminho + QStringLiteral(".copia");
        QList<double> t, tpiso;
        QByteArray bytes;
        for (int i = 0; i < repeticoes; ++i) {
            if (novo)
                QFile::remove(caminho);
            t << cronometrar([&] {
                QFile f(caminho);
                if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    return;
                c_relatorios relatorio(&f);
                // As the save commands run it: the main window's bar shown from 0 to 100 and attached.
                if (combarra) {
                    barra->setRange(0, 100);
                    barra->setValue(0);
                    barra->show();
                    relatorio.Progresbar(comandosrelatorio::acompanharbarra(barra));
                }
                if (texto)
                    relatorio.Exportar_listaparaTXT(lista, true);
                else
                    relatorio.Exportar_listaparaHTML(lista);
                f.close();
                barra->hide();
            });
            bytes = ler(caminho);
            if (novo)
                QFile::remove(copia);
            tpiso << cronometrar([&] {
                QFile f(copia);
                if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    return;
                f.write(bytes);
                f.close();
            });
        }
        ok = ok && !bytes.isEmpty() && ler(copia) == bytes;
        tabela.append({qint64(lista.linhas()),
                       (texto ? QStringLiteral("text report todos") : QStringLiteral("HTML report todos")) +
                           (combarra ? QStringLiteral(", progress bar shown") : QString()) +
                           (novo ? QString() : QStringLiteral(", over the previous file")),
                       qint64(lista.linhas()), mediana(t), mediana(tpiso),
                       QStringLiteral("one buffered write of the same %1 bytes%2")
                           .arg(bytes.size())
                           .arg(novo ? QStringLiteral(" into a new file") : QStringLiteral(" over its previous file")),
                       0});
    }
    return ok;
}

void repetirrelatorio(frmprincipal& janela, const QString& caminho, bool texto, int vezes)
{
    const modelolista& lista = *janela.lstlista()->modelo();
    for (int i = 0; i < vezes; ++i) {
        // Into a new file each time, as a save writes and as the timed lines measure.
        QFile::remove(caminho);
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        c_relatorios relatorio(&f);
        if (texto)
            relatorio.Exportar_listaparaTXT(lista, true);
        else
            relatorio.Exportar_listaparaHTML(lista);
    }
}
