// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a reminder whose description is long: the Edit command reads it and fills the editor, which is then
// shown and painted. Timed against the 1 s an opening may take, at 100 KB and 1 MB, written as lines of text and
// as one line without a break.
#include "editorbench.h"

#include "app/frmprincipal.h"
#include "editor/caixadescricao.h"
#include "editor/comandoslembrete.h"
#include "editor/frmlembretesys.h"
#include "lista/listalembretes.h"
#include "platform/formularios.h"
#include "platform/pastas.h"
#include "store/lembretes.h"
#include "store/modgeral.h"

#include <QApplication>
#include <QDir>
#include <QTextDocument>
#include <cstdio>
#include <iterator>

namespace {

enum class forma { linhas, umalinha, semespaco };

struct casoeditor {
    qint64 bytes;
    forma jeito;
};

// A short description first: it is the reference, and its opening pays for what any first opening of the editor
// pays (the window itself, fonts), so the long ones are timed alone.
constexpr casoeditor casos[] = {{100, forma::linhas},           {100 * 1000, forma::linhas},
                                {100 * 1000, forma::umalinha},  {100 * 1000, forma::semespaco},
                                {1000 * 1000, forma::linhas},   {1000 * 1000, forma::umalinha},
                                {1000 * 1000, forma::semespaco}};

constexpr double metams = 1000;

QString nomecaso(const casoeditor& c)
{
    const QString tamanho =
        c.bytes >= 1000 ? QStringLiteral("%1 KB").arg(c.bytes / 1000) : QStringLiteral("%1 bytes").arg(c.bytes);
    const char* jeito = c.jeito == forma::linhas     ? "lines of 60-90 characters"
                        : c.jeito == forma::umalinha ? "one line of words"
                                                     : "one run without a space";
    return QStringLiteral("open in the editor, %1 description, %2").arg(tamanho, QLatin1String(jeito));
}

// Words of a Portuguese text, some with accents, up to about that many UTF-8 bytes: lines ending in CR LF, one
// line of words, or the words run together.
QString descricao(const casoeditor& c)
{
    static const char* const palavras[] = {"reunião", "com",    "o",  "médico", "às",    "nove",   "horas",    "levar",
                                           "os",      "exames", "e",  "a",      "lista", "de",     "remédios", "café",
                                           "pão",     "conta",  "de", "luz",    "vence", "amanhã", "ligar",    "João"};
    QString texto;
    texto.reserve(c.bytes);
    quint32 estado = 12345;
    qint64 tamanho = 0;
    qsizetype linha = 0;
    while (tamanho < c.bytes) {
        estado = estado * 1103515245u + 12345u;
        const QString p = QString::fromUtf8(palavras[(estado >> 16) % std::size(palavras)]);
        texto += p;
        tamanho += p.toUtf8().size();
        linha += p.size();
        if (c.jeito == forma::semespaco)
            continue;
        if (c.jeito == forma::linhas && linha >= 60 + qsizetype((estado >> 8) % 31)) {
            texto += QStringLiteral("\r\n");
            tamanho += 2;
            linha = 0;
        } else {
            texto += QLatin1Char(' ');
            ++tamanho;
            ++linha;
        }
    }
    return texto;
}

QString preparar(const QString& base, const QList<casoeditor>& lista)
{
    const QString pasta = base + QStringLiteral("/editor");
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    pastas::definirprograma(pasta);
    modgeral::conectarbanco();
    for (const casoeditor& c : lista)
        lembretes::adicionar({QStringLiteral("2026/03/20"), nomecaso(c), descricao(c)});
    modgeral::liberar();
    return pasta;
}

// Edit on the main list's row, the editor shown and painted; the time of all of it, or -1 when no editor came.
double abrir(frmprincipal& janela, int linha, QString* mostrado = nullptr)
{
    janela.lstlista()->selecionarlinha(linha);
    const double ms = cronometrar([&] {
        comandoslembrete::editar(janela);
        QCoreApplication::processEvents();
        if (QWidget* e = formularios::achar(QStringLiteral("frmlembretesys"))) {
            e->repaint();
            QCoreApplication::processEvents();
        }
    });
    auto* e = qobject_cast<frmlembretesys*>(formularios::achar(QStringLiteral("frmlembretesys")));
    if (!e)
        return -1;
    if (mostrado)
        *mostrado = e->txtdesc()->document()->toRawText();
    e->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

frmprincipal* abrirprincipal()
{
    auto* janela = new frmprincipal;
    janela->show();
    QCoreApplication::processEvents();
    return janela;
}

} // namespace

bool medireditor(const QString& base, int repeticoes, QList<medicao>& tabela)
{
    const QList<casoeditor> lista(std::begin(casos), std::end(casos));
    pastas::definirprograma(preparar(base, lista));
    frmprincipal* janela = abrirprincipal();
    bool ok = true;
    const QString meta = QStringLiteral("the 1 s an opening may take");
    for (int i = 0; i < lista.size(); ++i) {
        const casoeditor& c = lista[i];
        // The first opening of each reminder is what a user waits for; it also checks that the whole description
        // reached the box.
        QString mostrado;
        const double primeira = abrir(*janela, i, &mostrado);
        QString esperado = descricao(c);
        esperado.replace(QLatin1String("\r\n"), QString(QChar::ParagraphSeparator));
        if (primeira < 0 || mostrado != esperado) {
            std::fprintf(stderr, "%s: the editor did not show the whole description\n", qPrintable(nomecaso(c)));
            ok = false;
        }
        QList<double> t;
        for (int r = 0; r < repeticoes; ++r)
            t << abrir(*janela, i);
        tabela.append({0, nomecaso(c), 1, primeira, metams, meta + QStringLiteral(": first opening"), 1});
        tabela.append({0, QStringLiteral("  the same opened again"), 1, mediana(t), metams, meta, 1});
        std::fprintf(stderr, "%s: first %.1f ms, again %.1f ms\n", qPrintable(nomecaso(c)), primeira, mediana(t));
    }
    janela->close();
    delete janela;
    modgeral::liberar();
    return ok;
}

double repetireditor(const QString& base, qint64 bytes, int jeito, int vezes)
{
    pastas::definirprograma(preparar(base, {{bytes, forma(jeito)}}));
    frmprincipal* janela = abrirprincipal();
    QList<double> t;
    for (int i = 0; i < vezes; ++i)
        t << abrir(*janela, 0);
    return mediana(t);
}
