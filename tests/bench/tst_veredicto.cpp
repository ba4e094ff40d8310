// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's closing verdict: which lines carry a target, how they group into kinds, and what the closing
// line says. A line judged that should not be, or one left out, changes the benchmark's exit status.
#include "apoio/ambientenucleo.h"

#include "veredicto.h"

Q_DECLARE_METATYPE(QList<medicao>)

namespace {

medicao linha(const char* passo, double ms, double pisoms, double meta, const char* piso = "raw read")
{
    return {1000000, QString::fromLatin1(passo), 1, ms, pisoms, QString::fromLatin1(piso), meta};
}

const char* const editor = "the 1 s an opening may take";
const char* const editorprimeira = "the 1 s an opening may take: first opening";

} // namespace

class tst_veredicto : public QObject {
    Q_OBJECT

private slots:
    void julgar_data()
    {
        QTest::addColumn<QList<medicao>>("tabela");
        QTest::addColumn<bool>("verificado");
        QTest::addColumn<QStringList>("resumos"); // the summary's lines before the closing one, each cut at ':'
        QTest::addColumn<QString>("fecho");

        QTest::newRow("lines without a target are shown, not judged")
            << QList<medicao>{linha("carregarlista todos", 12, 10, 2.5), linha("text report todos", 30, 10, 0),
                              linha("start-up todos, whole process", 40, 10, 0)}
            << true << QStringList{"  HOLDS       loading the whole list <= 2.5x", "  HOLDS       checks"}
            << "Verdict: every target and check holds.";
        QTest::newRow("the start-up is judged on its line against two reads")
            << QList<medicao>{linha("start-up 7dias, whole process", 52, 22, 0),
                              linha("  same, against the two reads start-up makes", 52, 29, 2)}
            << true << QStringList{"  HOLDS       start-up <= 2x", "  HOLDS       checks"}
            << "Verdict: every target and check holds.";
        QTest::newRow("a start-up over its target")
            << QList<medicao>{linha("carregarlista hoje", 1, 1, 3),
                              linha("  same, against the two reads start-up makes", 70, 29, 2)}
            << true
            << QStringList{"  HOLDS       loading a dated view <= 3x", "  FALLS SHORT start-up <= 2x",
                           "  HOLDS       checks"}
            << "Verdict: FALLS SHORT on start-up; holds on loading a dated view, checks.";
        QTest::newRow("every opening in the editor is one kind")
            << QList<medicao>{linha("open in the editor, 100 bytes description", 50, 1000, 1, editorprimeira),
                              linha("  the same opened again", 20, 1000, 1, editor),
                              linha("open in the editor, 1000 KB description", 1200, 1000, 1, editorprimeira),
                              linha("  the same opened again", 200, 1000, 1, editor)}
            << true << QStringList{"  FALLS SHORT opening a description in the editor <= 1x", "  HOLDS       checks"}
            << "Verdict: FALLS SHORT on opening a description in the editor; holds on checks.";
        QTest::newRow("a failed check") << QList<medicao>{linha("carregarlista todos", 12, 10, 2.5)} << false
                                        << QStringList{"  HOLDS       loading the whole list <= 2.5x",
                                                       "  FALLS SHORT checks"}
                                        << "Verdict: FALLS SHORT on checks; holds on loading the whole list.";
    }

    void julgar()
    {
        QFETCH(QList<medicao>, tabela);
        QFETCH(bool, verificado);
        QFETCH(QStringList, resumos);
        QFETCH(QString, fecho);
        const veredicto v = ::julgar(tabela, {{QStringLiteral("the list holds the rows"), verificado}});
        QVERIFY(!v.linhas.isEmpty());
        QCOMPARE(v.linhas.last(), fecho);
        QStringList obtidos;
        for (qsizetype i = 0; i + 1 < v.linhas.size(); ++i)
            obtidos << v.linhas[i].section(QLatin1Char(':'), 0, 0);
        QCOMPARE(obtidos, resumos);
    }
};

QUOPLA_TEST_MAIN_NUCLEO(tst_veredicto)
#include "tst_veredicto.moc"
