#include "relatoriosbench.h"

#include "app/frmprincipal.h"
#include "platform/listavisao.h"
#include "platform/modelolista.h"
#include "reports/c_relatorios.h"

#include <QFile>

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
    for (const bool texto : {true, false}) {
        const QString caminho = pasta + (texto ? QStringLiteral("/relatorio.txt") : QStringLiteral("/relatorio.html"));
        const QString copia = caminho + QStringLiteral(".copia");
        QList<double> t, tpiso;
        QByteArray bytes;
        for (int i = 0; i < repeticoes; ++i) {
            t << cronometrar([&] {
                QFile f(caminho);
                if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    return;
                c_relatorios relatorio(&f);
                if (texto)
                    relatorio.Exportar_listaparaTXT(caminho, lista, true);
                else
                    relatorio.Exportar_listaparaHTML(lista, caminho, QString(), QString());
                f.close();
            });
            bytes = ler(caminho);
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
                       texto ? QStringLiteral("text report todos") : QStringLiteral("HTML report todos"),
                       qint64(lista.linhas()), mediana(t), mediana(tpiso),
                       QStringLiteral("one buffered write of the same %1 bytes").arg(bytes.size()), 2});
    }
    return ok;
}
