// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "store/esquema.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Writes one row as given, NULLs and all, creating the table first when needed. With comotexto the two values
// are stored as text whatever they hold, bytes as they are and unchecked, as a file written by another program
// may hold them.
void inserirbruto(const QString& arquivo, const QVariant& data, const QVariant& titulo, bool comotexto = false)
{
    {
        // The inner block makes the database handle and the query go out of scope before
        // removeDatabase, which needs the connection to have no users left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bruto"));
        db.setDatabaseName(arquivo);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // This runs on each call, also when m_amb has already put a reminder in the file, so the
        // statement has to succeed with the table in place.
        QVERIFY(q.exec(QLatin1String(esquema::criartabela)));
        // A QByteArray is bound as a blob, and SQLite's CAST of a blob to TEXT relabels the bytes
        // without converting or checking them. That is how broken UTF-8 gets into a text column.
        // Without comotexto each value keeps the type it was bound with, and the description is
        // NULL.
        QVERIFY(q.prepare(
            QStringLiteral("INSERT INTO lembrete (data, titulo, descricao) VALUES ") +
            (comotexto ? QStringLiteral("(CAST(? AS TEXT), CAST(? AS TEXT), '')") : QStringLiteral("(?, ?, NULL)"))));
        q.addBindValue(data);
        q.addBindValue(titulo);
        QVERIFY(q.exec());
        if (comotexto) {
            // Sorting by id downwards puts the row just inserted first. If either value had been
            // stored as a blob, the test would exercise a different path from the one it means to.
            QVERIFY(q.exec(QStringLiteral("SELECT typeof(data), typeof(titulo) FROM lembrete ORDER BY id DESC")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString() + q.value(1).toString(), QStringLiteral("texttext"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bruto"));
}

QStringList linhas(frmprincipal* p)
{
    // Reads the three cells of each row from the model, so a comparison covers the date, heading
    // and remaining days in the order the list holds them.
    QStringList saida;
    const modelolista* m = p->lstlista()->modelo();
    for (int r = 0; r < m->rowCount(); ++r)
        saida.append(m->celula(r, 0) + QLatin1Char('|') + m->celula(r, 1) + QLatin1Char('|') + m->celula(r, 2));
    return saida;
}

// A null variant that still carries the QString type; binding it stores SQL NULL, unlike an empty
// string, which is stored as text of length zero.
const QVariant nulo = QVariant(QMetaType::fromType<QString>());

// The rows of the file as the engine's own text conversion reads them, in a list of the main list's kind.
void lerpelomotor(const QString& arquivo, const QDate& hoje, modelolista& destino)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("motor"));
        db.setDatabaseName(arquivo);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT id, data, titulo FROM lembrete ORDER BY id")));
        // The rows go in between iniciarcarga and concluircarga. The day given here must be the
        // one the program runs with, or the remaining days would differ for reasons unrelated to
        // the bytes.
        destino.iniciarcarga(hoje);
        while (q.next())
            destino.acrescentar(q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString());
        destino.concluircarga();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("motor"));
}

} // namespace

class tst_entradasinvalidas : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each data row, so no settings or reminders carry over. With today
    // at 15 March, 14 March gives -1 and 30 April gives 46: 16 days left in March plus 30.
    void init() { m_amb = std::make_unique<ambienteteste>(QDate(2026, 3, 15)); }
    void cleanup()
    {
        // The windows have to be closed while the environment they were opened in still exists.
        QVERIFY(m_amb->fecharjanelas());
        m_amb.reset();
    }

    void visaoinvalida_data()
    {
        QTest::addColumn<QVariant>("valor");   // written through QSettings; invalid: raw text below instead
        QTest::addColumn<QByteArray>("bruto"); // the whole settings file, when not empty
        QTest::newRow("empty") << QVariant(QString()) << QByteArray();
        QTest::newRow("unknown word") << QVariant(QStringLiteral("semana")) << QByteArray();
        QTest::newRow("view with a trailing space") << QVariant(QStringLiteral("hoje ")) << QByteArray();
        // 1 << 20 is 1048576 characters, far longer than a view name.
        QTest::newRow("huge") << QVariant(QString(1 << 20, QLatin1Char('h'))) << QByteArray();
        QTest::newRow("control characters") << QVariant(QStringLiteral("\x01\t\r\nhoje")) << QByteArray();
        QTest::newRow("a number") << QVariant(7) << QByteArray();
        QTest::newRow("a list") << QVariant(QStringList{QStringLiteral("hoje"), QStringLiteral("7dias")})
                                << QByteArray();
        // The length is given because the value contains a NUL byte, at which the constructor
        // would otherwise stop.
        QTest::newRow("bytes") << QVariant(QByteArray("\xff\x00\xfe", 3)) << QByteArray();
        // QSettings writes values it cannot express as plain text in the @Variant(...) form, so
        // reading this entry goes through its variant decoder and not through ordinary string
        // reading.
        QTest::newRow("broken variant") << QVariant()
                                        << QByteArray("[Preferencias]\nExibir=@Variant(\\0\\0\\0\\x7f\\0\\0)\n");
        // The length matters twice: the first byte is NUL, so without it the array would be empty,
        // and an empty array makes the test write the settings through QSettings instead.
        QTest::newRow("binary junk file") << QVariant() << QByteArray("\x00\xff[\x01=\n\xfe\xfd=]]\x00", 12);
    }

    void visaoinvalida()
    {
        QFETCH(QVariant, valor);
        QFETCH(QByteArray, bruto);
        m_amb->inserir(QDate(2026, 3, 14), QStringLiteral("yesterday"));
        m_amb->inserir(QDate(2026, 3, 15), QStringLiteral("today"));
        m_amb->inserir(QDate(2026, 4, 30), QStringLiteral("later"));
        if (bruto.isEmpty()) {
            // The object is destroyed at the end of this block, which writes the value to disk
            // before the window reads it.
            QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quopla"),
                        QStringLiteral("Quopla"));
            s.setValue(QStringLiteral("Preferencias/Exibir"), valor);
        } else {
            // This has to be the path at which QSettings looks for organisation and application
            // Quopla in the test's configuration folder; anywhere else the junk would never be
            // read and the test would pass for nothing.
            const QString arquivo = m_amb->pasta() + QStringLiteral("/config/Quopla/Quopla.conf");
            QDir().mkpath(QFileInfo(arquivo).absolutePath());
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bruto);
        }

        frmprincipal* p = m_amb->abrirprincipal();
        QVERIFY(p);
        QCOMPARE(m_amb->caixas.size(), 0);
        // Past, present and distant reminders all show, so an unusable setting ends in the
        // unfiltered view.
        QCOMPARE(linhas(p),
                 (QStringList{QStringLiteral("14/03/2026|yesterday|-1 Days"), QStringLiteral("15/03/2026|today|0 Days"),
                              QStringLiteral("30/04/2026|later|46 Days")}));
    }

    void linhasestranhas_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QVariant>("titulo");
        QTest::addColumn<QString>("linha"); // as the list shows it: date|heading|remaining days

        const QVariant comum = QStringLiteral("ok");
        // Dates that cannot be read are shown as stored, with nothing in the days column. The
        // slashed texts that follow look almost right but fail for the day, the order, a leading
        // space or the year.
        QTest::newRow("impossible date") << QVariant(QStringLiteral("2026/02/30")) << comum
                                         << QStringLiteral("2026/02/30|ok|");
        QTest::newRow("date in the display form")
            << QVariant(QStringLiteral("20/03/2026")) << comum << QStringLiteral("20/03/2026|ok|");
        QTest::newRow("date with a space")
            << QVariant(QStringLiteral(" 2026/03/20")) << comum << QStringLiteral(" 2026/03/20|ok|");
        QTest::newRow("year zero") << QVariant(QStringLiteral("0000/01/01")) << comum
                                   << QStringLiteral("0000/01/01|ok|");
        QTest::newRow("a number as date") << QVariant(20260320) << comum << QStringLiteral("20260320|ok|");
        QTest::newRow("empty date") << QVariant(QStringLiteral("")) << comum << QStringLiteral("|ok|");
        QTest::newRow("NULL date") << nulo << comum << QStringLiteral("|ok|");
        // The largest date still counts correctly: 7973 whole years from 15 March 2026 are 2912078
        // days, and 15 March to 31 December adds 291, giving 2912369.
        QTest::newRow("last day of year 9999")
            << QVariant(QStringLiteral("9999/12/31")) << comum << QStringLiteral("31/12/9999|ok|2912369 Days");
        QTest::newRow("NULL title") << QVariant(QStringLiteral("2026/03/20")) << nulo
                                    << QStringLiteral("20/03/2026||5 Days");
        QTest::newRow("1 MB title") << QVariant(QStringLiteral("2026/03/20")) << QVariant(QString(1 << 20, 't'))
                                    << QStringLiteral("20/03/2026|") + QString(1 << 20, 't') +
                                           QStringLiteral("|5 Days");
        // Several of these characters lie above U+FFFF and take two QString units each, and
        // zero-width joiners tie three of them together. Cutting or counting by unit would damage
        // the text.
        const QString emoji = QStringLiteral("\u23F0 dentist \U0001F9B7\U0001F468\u200D\U0001F469\u200D\U0001F467");
        QTest::newRow("emoji") << QVariant(QStringLiteral("2026/03/20")) << QVariant(emoji)
                               << QStringLiteral("20/03/2026|") + emoji + QStringLiteral("|5 Days");
        const QString rtl = QStringLiteral("\u05EA\u05D6\u05DB\u05D5\u05E8\u05EA \u0645\u0648\u0639\u062F 12");
        QTest::newRow("right-to-left") << QVariant(QStringLiteral("2026/03/20")) << QVariant(rtl)
                                       << QStringLiteral("20/03/2026|") + rtl + QStringLiteral("|5 Days");
        const QString controle = QStringLiteral("a\tb\r\nc\x01\x1b[31m\x7f");
        QTest::newRow("control characters") << QVariant(QStringLiteral("2026/03/20")) << QVariant(controle)
                                            << QStringLiteral("20/03/2026|") + controle + QStringLiteral("|5 Days");
        // QString keeps its own length, so the part after the NUL has to reach the list too. Code
        // that goes by C strings would show "before" alone.
        const QString nul = QStringLiteral("before") + QChar(0) + QStringLiteral("after");
        QTest::newRow("NUL inside the title") << QVariant(QStringLiteral("2026/03/20")) << QVariant(nul)
                                              << QStringLiteral("20/03/2026|") + nul + QStringLiteral("|5 Days");
    }

    void linhasestranhas()
    {
        QFETCH(QVariant, data);
        QFETCH(QVariant, titulo);
        QFETCH(QString, linha);
        // The strange row is inserted between two normal ones. It must come out at index 1 and
        // leave the rows around it complete, which shows that the load did not stop at it.
        m_amb->inserir(QDate(2026, 3, 14), QStringLiteral("before"));
        inserirbruto(m_amb->banco(), data, titulo);
        m_amb->inserir(QDate(2026, 3, 16), QStringLiteral("after"));
        // Taken before the window opens and compared at the end: showing an odd value must not
        // rewrite it in the file.
        const QStringList antes = m_amb->conteudo();

        frmprincipal* p = m_amb->abrirprincipal();
        QVERIFY(p);
        QCOMPARE(m_amb->caixas.size(), 0);
        const QStringList lista = linhas(p);
        QCOMPARE(lista.size(), 3);
        QCOMPARE(lista[0], QStringLiteral("14/03/2026|before|-1 Days"));
        // The row is cut to 200 characters for the failure message, as one case carries a title of
        // a megabyte.
        QVERIFY2(lista[1] == linha, qPrintable(lista[1].left(200)));
        QCOMPARE(lista[2], QStringLiteral("16/03/2026|after|1 Days"));
        QCOMPARE(m_amb->conteudo(), antes);
    }

    // The list takes well-formed text straight from the file; anything else (broken UTF-8, encoded surrogates,
    // the noncharacters the engine replaces) must show, and reach the reports, exactly as the engine converts it.
    void bytesdoarquivo_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("titulo");
        const QByteArray dia("2026/03/20");
        QTest::newRow("plain") << dia << QByteArray("dentist");
        QTest::newRow("accents and scripts") << dia << QByteArray("Reuni\xC3\xA3o \xE6\x97\xA5 \xF0\x9F\x8E\x82");
        QTest::newRow("NUL inside") << dia << QByteArray("a\0b", 3);
        QTest::newRow("U+FFFE") << dia << QByteArray("x\xEF\xBF\xBEy");
        QTest::newRow("U+FFFF") << dia << QByteArray("\xEF\xBF\xBF");
        // The literal is split because a hex escape takes every hex digit that follows, and 'b' is
        // one. The three bytes would decode to U+D800, half of a surrogate pair, which UTF-8 does
        // not allow.
        QTest::newRow("encoded surrogate") << dia
                                           << QByteArray("a\xED\xA0\x80"
                                                         "b");
        // Both sequences spell '/' (U+002F) in more bytes than it needs: C0 AF in two and E0 80 AF
        // in three. UTF-8 forbids such forms.
        QTest::newRow("overlong") << dia << QByteArray("\xC0\xAF\xE0\x80\xAF");
        QTest::newRow("lone continuation") << dia
                                           << QByteArray("a\x80\xBF"
                                                         "b");
        // E6 97 begins a three-byte character, complete as E6 97 A5 in the row of accents and
        // scripts; here the text ends before the last byte.
        QTest::newRow("cut sequence") << dia << QByteArray("ab\xE6\x97");
        // F4 90 80 80 works out to U+110000, one past the last code point, and F7 BF BF BF to
        // 1FFFFF.
        QTest::newRow("past U+10FFFF") << dia << QByteArray("\xF4\x90\x80\x80|\xF7\xBF\xBF\xBF");
        QTest::newRow("latin-1") << dia << QByteArray("caf\xE9 \xFF\xFE");
        // Twenty plain bytes come before the broken one, so a reader that handles ASCII in blocks
        // has already accepted text when it meets the fault.
        QTest::newRow("long ascii, then broken") << dia << QByteArray("0123456789abcdefghij\xC3");
        // Ten bytes long, like a valid date, so a check of the length alone would let it through.
        QTest::newRow("broken date") << QByteArray("2026/03/2\xFF") << QByteArray("ok");
        // The first separator is U+2044, a slash lookalike of three bytes: ten characters but
        // twelve bytes. The literal is split so that the escape does not swallow the "03".
        QTest::newRow("date of other bytes") << QByteArray("2026\xE2\x81\x84"
                                                           "03/20")
                                             << QByteArray("ok");
        QTest::newRow("empty texts") << QByteArray("") << QByteArray("");
    }

    void bytesdoarquivo()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, titulo);
        m_amb->inserir(QDate(2026, 3, 14), QStringLiteral("before"));
        inserirbruto(m_amb->banco(), data, titulo, true);
        m_amb->inserir(QDate(2026, 3, 16), QStringLiteral("after"));

        frmprincipal* p = m_amb->abrirprincipal();
        QVERIFY(p);
        QCOMPARE(m_amb->caixas.size(), 0);
        modelolista esperado({QStringLiteral("Date"), QStringLiteral("Heading"), QStringLiteral("Days")});
        lerpelomotor(m_amb->banco(), QDate(2026, 3, 15), esperado);
        const modelolista& lista = *p->lstlista()->modelo();
        QCOMPARE(lista.rowCount(), 3);
        QCOMPARE(esperado.rowCount(), 3);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(lista.chave(r), esperado.chave(r));
            for (int c = 0; c < 3; ++c)
                QCOMPARE(lista.celula(r, c), esperado.celula(r, c));
            // The bytes the reports copy, and the characters they count.
            fontelista::celulautf8 a[3], b[3];
            QVERIFY(lista.lerlinhautf8(r, a));
            QVERIFY(esperado.lerlinhautf8(r, b));
            for (int c = 0; c < 3; ++c) {
                QCOMPARE(QByteArray(a[c].dados, a[c].bytes), QByteArray(b[c].dados, b[c].bytes));
                QCOMPARE(a[c].caracteres, b[c].caracteres);
            }
        }
    }

private:
    std::unique_ptr<ambienteteste> m_amb;
};

QUOPLA_TEST_MAIN(tst_entradasinvalidas)
#include "tst_entradasinvalidas.moc"
