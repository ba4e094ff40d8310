// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambientenucleo.h"
#include "store/datas.h"
#include "store/falhabanco.h"
#include "store/lembretes.h"
#include "store/modgeral.h"
#include "store/regras.h"
#include "store/repeticao.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <libical/ical.h>
#include <sqlite3.h>

namespace {

// libical's answer for the same question: the first occurrence on or after hoje, else the last one.
QDate referencia(const QString& regra, const QDate& ancora, const QDate& hoje)
{
    icalrecurrencetype r = icalrecurrencetype_from_string(regra.toUtf8().constData());
    const icaltimetype inicio =
        icaltime_from_string(ancora.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData());
    icalrecur_iterator* i = icalrecur_iterator_new(r, inicio);
    QDate ultima;
    for (icaltimetype t = icalrecur_iterator_next(i); !icaltime_is_null_time(t); t = icalrecur_iterator_next(i)) {
        ultima = QDate(t.year, t.month, t.day);
        if (ultima >= hoje)
            break;
    }
    icalrecur_iterator_free(i);
    return ultima;
}

QDate d(const char* iso)
{
    return QDate::fromString(QLatin1String(iso), Qt::ISODate);
}

QString armazenada(const char* iso)
{
    return datas::textoarmazenado(d(iso));
}

} // namespace

class tst_repeticao : public QObject {
    Q_OBJECT

private slots:
    void init() { m_amb = std::make_unique<ambientenucleo>(QDate(2026, 3, 15)); }
    void cleanup()
    {
        modgeral::liberar();
        repeticao::esquecer();
        m_amb.reset();
    }

    void ocorrencias_data();
    void ocorrencias();
    void escolhadoeditor_data();
    void escolhadoeditor();

    void movimentoaoabrir_data();
    void movimentoaoabrir();
    void semescritaficaodia_data();
    void semescritaficaodia();
    void remocaolevaregra();
    void umavezpordia();
    void quedanomeiodomovimento();

private:
    // A repeating reminder saved as the program saves it; its key.
    qint64 salvar(const char* data, const QString& regra, const char* ancora);

    std::unique_ptr<ambientenucleo> m_amb;
};

void tst_repeticao::ocorrencias_data()
{
    QTest::addColumn<QString>("regra");
    QTest::addColumn<QDate>("ancora");
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<QDate>("esperada");
    QTest::addColumn<bool>("comlibical");
    const auto caso = [](const char* nome, const char* regra, const char* ancora, const char* hoje,
                         const char* esperada, bool comlibical = true) {
        QTest::newRow(nome) << QString::fromLatin1(regra) << d(ancora) << d(hoje) << d(esperada) << comlibical;
    };
    // Month ends keep their anchor.
    caso("31st, February", "FREQ=MONTHLY;BYMONTHDAY=-1", "2026-01-31", "2026-02-01", "2026-02-28");
    caso("31st, March", "FREQ=MONTHLY;BYMONTHDAY=-1", "2026-01-31", "2026-03-01", "2026-03-31");
    caso("31st, April", "FREQ=MONTHLY;BYMONTHDAY=-1", "2026-01-31", "2026-04-02", "2026-04-30");
    caso("30th, February", "FREQ=MONTHLY;BYMONTHDAY=30,-1;BYSETPOS=1", "2026-01-30", "2026-02-02", "2026-02-28");
    caso("30th, leap February", "FREQ=MONTHLY;BYMONTHDAY=30,-1;BYSETPOS=1", "2028-01-30", "2028-02-01", "2028-02-29");
    caso("30th, March", "FREQ=MONTHLY;BYMONTHDAY=30,-1;BYSETPOS=1", "2026-01-30", "2026-03-01", "2026-03-30");
    caso("29th, February", "FREQ=MONTHLY;BYMONTHDAY=29,-1;BYSETPOS=1", "2027-01-29", "2027-02-01", "2027-02-28");
    // Leap days.
    caso("29 Feb, common year", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1", "2024-02-29", "2025-01-01", "2025-02-28");
    caso("29 Feb, leap year", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1", "2024-02-29", "2028-01-01", "2028-02-29");
    caso("29 Feb, after February", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1", "2024-02-29", "2025-03-01", "2026-02-28");
    // Years and intervals.
    caso("birthday, many years on", "FREQ=YEARLY", "1980-05-17", "2026-05-18", "2027-05-17");
    caso("on the day itself", "FREQ=YEARLY", "2020-03-15", "2026-03-15", "2026-03-15");
    caso("before the anchor", "FREQ=DAILY", "2026-04-01", "2026-03-15", "2026-04-01");
    caso("every 2 weeks", "FREQ=WEEKLY;INTERVAL=2", "2026-01-01", "2026-01-09", "2026-01-15");
    caso("every 3 months", "FREQ=MONTHLY;INTERVAL=3", "2026-01-15", "2026-01-16", "2026-04-15");
    caso("every 10 days", "FREQ=DAILY;INTERVAL=10", "2026-01-01", "2026-01-05", "2026-01-11");
    caso("every 2 years from a leap day", "FREQ=YEARLY;INTERVAL=2;BYMONTH=2;BYMONTHDAY=-1", "2024-02-29", "2024-03-01",
         "2026-02-28");
    // Ends.
    caso("count, running", "FREQ=WEEKLY;COUNT=3", "2026-01-01", "2026-01-10", "2026-01-15");
    caso("count, reached", "FREQ=WEEKLY;COUNT=3", "2026-01-01", "2026-02-01", "2026-01-15");
    caso("end date, running", "FREQ=MONTHLY;UNTIL=20260401", "2026-01-10", "2026-02-11", "2026-03-10");
    caso("end date, reached", "FREQ=MONTHLY;UNTIL=20260401", "2026-01-10", "2026-03-11", "2026-03-10");
    caso("end date-time", "FREQ=DAILY;UNTIL=20260105T235959Z", "2026-01-01", "2026-02-01", "2026-01-05");
    // Imported rules the editor cannot show.
    caso("second Monday", "FREQ=MONTHLY;BYDAY=2MO", "2026-01-12", "2026-01-13", "2026-02-09");
    caso("last Friday", "FREQ=MONTHLY;BYDAY=-1FR", "2026-01-30", "2026-01-31", "2026-02-27");
    caso("three weekdays", "FREQ=WEEKLY;BYDAY=MO,WE,FR", "2026-01-05", "2026-01-08", "2026-01-09");
    caso("fourth Thursday of November", "FREQ=YEARLY;BYMONTH=11;BYDAY=4TH", "2025-11-27", "2025-11-28", "2026-11-26");
    caso("last weekday", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "2026-01-30", "2026-01-31", "2026-02-27");
    // The last year a stored date can hold.
    caso("year 9999, ended", "FREQ=YEARLY", "9998-06-01", "9999-07-01", "9999-06-01", false);
    caso("year 9999, last day", "FREQ=DAILY", "9999-12-30", "9999-12-31", "9999-12-31", false);
}

void tst_repeticao::ocorrencias()
{
    QFETCH(QString, regra);
    QFETCH(QDate, ancora);
    QFETCH(QDate, hoje);
    QFETCH(QDate, esperada);
    QFETCH(bool, comlibical);
    const std::optional<regras::regra> r = regras::ler(regra);
    QVERIFY(r);
    QCOMPARE(regras::atual(*r, ancora, hoje), esperada);
    if (comlibical)
        QCOMPARE(referencia(regra, ancora, hoje), esperada);
}

void tst_repeticao::escolhadoeditor_data()
{
    QTest::addColumn<int>("escolha");
    QTest::addColumn<int>("intervalo");
    QTest::addColumn<QDate>("ancora");
    QTest::addColumn<QString>("regra");
    QTest::addColumn<QString>("palavras");
    const auto caso = [](const char* nome, regras::escolha e, int n, const char* ancora, const char* regra,
                         const char* palavras) {
        QTest::newRow(nome) << int(e) << n << d(ancora) << QString::fromLatin1(regra) << QString::fromLatin1(palavras);
    };
    caso("day", regras::escolha::dia, 1, "2026-03-15", "FREQ=DAILY", "Repeats every day");
    caso("2 weeks", regras::escolha::semana, 2, "2026-03-15", "FREQ=WEEKLY;INTERVAL=2", "Repeats every 2 weeks");
    caso("month", regras::escolha::mes, 1, "2026-03-15", "FREQ=MONTHLY", "Repeats every month");
    caso("month, 31st", regras::escolha::mes, 1, "2026-01-31", "FREQ=MONTHLY;BYMONTHDAY=-1", "Repeats every month");
    caso("month, 30th", regras::escolha::mes, 1, "2026-04-30", "FREQ=MONTHLY;BYMONTHDAY=30,-1;BYSETPOS=1",
         "Repeats every month");
    caso("6 months, 29th", regras::escolha::mes, 6, "2026-01-29", "FREQ=MONTHLY;INTERVAL=6;BYMONTHDAY=29,-1;BYSETPOS=1",
         "Repeats every 6 months");
    caso("year", regras::escolha::ano, 1, "1980-05-17", "FREQ=YEARLY", "Repeats every year");
    caso("year, 29 Feb", regras::escolha::ano, 1, "2024-02-29", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1",
         "Repeats every year");
    caso("99 years", regras::escolha::ano, 99, "2026-03-15", "FREQ=YEARLY;INTERVAL=99", "Repeats every 99 years");
    caso("imported", regras::escolha::personalizada, 1, "2026-01-12", "FREQ=MONTHLY;BYDAY=2MO",
         "Repeats as imported: FREQ=MONTHLY;BYDAY=2MO");
    // The 31st's rule read with another anchor is not what the editor would write for it.
    caso("month end on another day", regras::escolha::personalizada, 1, "2026-03-15", "FREQ=MONTHLY;BYMONTHDAY=-1",
         "Repeats as imported: FREQ=MONTHLY;BYMONTHDAY=-1");
    caso("never", regras::escolha::nunca, 1, "2026-03-15", "", "");
}

void tst_repeticao::escolhadoeditor()
{
    QFETCH(int, escolha);
    QFETCH(int, intervalo);
    QFETCH(QDate, ancora);
    QFETCH(QString, regra);
    QFETCH(QString, palavras);
    const auto e = regras::escolha(escolha);
    if (e != regras::escolha::personalizada)
        QCOMPARE(regras::compor(e, intervalo, ancora), regra);
    int lido = 0;
    QCOMPARE(int(regras::decompor(regra, ancora, lido)), escolha);
    if (e != regras::escolha::personalizada && e != regras::escolha::nunca)
        QCOMPARE(lido, intervalo);
    QCOMPARE(regras::emtexto(regra, ancora), palavras);
}

qint64 tst_repeticao::salvar(const char* data, const QString& regra, const char* ancora)
{
    modgeral::conectarbanco();
    qint64 chave = 0;
    lembretes::numatransacao([&] {
        chave = lembretes::adicionar({armazenada(data), QStringLiteral("repeats"), QString()});
        repeticao::gravar(chave, repeticao::repeticaogravada{regra, armazenada(ancora)});
    });
    return chave;
}

void tst_repeticao::movimentoaoabrir_data()
{
    QTest::addColumn<QString>("regra");
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<QString>("esperada");
    // Each reminder is saved on 2026-01-31, its anchor, while the clock reads 2026-03-15.
    QTest::newRow("a day passed") << QStringLiteral("FREQ=DAILY") << d("2026-02-01") << armazenada("2026-02-01");
    QTest::newRow("a month end passed") << QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=-1") << d("2026-02-01")
                                        << armazenada("2026-02-28");
    QTest::newRow("a year passed") << QStringLiteral("FREQ=YEARLY") << d("2027-02-01") << armazenada("2028-01-31");
    QTest::newRow("many years passed") << QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=-1") << d("2095-05-01")
                                       << armazenada("2095-05-31");
    QTest::newRow("ended, stays on its last")
        << QStringLiteral("FREQ=WEEKLY;COUNT=2") << d("2026-06-01") << armazenada("2026-02-07");
    QTest::newRow("the day itself, not yet passed")
        << QStringLiteral("FREQ=DAILY") << d("2026-01-31") << armazenada("2026-01-31");
    QTest::newRow("a clock set back") << QStringLiteral("FREQ=DAILY") << d("2025-12-01") << armazenada("2026-01-31");
}

void tst_repeticao::movimentoaoabrir()
{
    QFETCH(QString, regra);
    QFETCH(QDate, hoje);
    QFETCH(QString, esperada);
    const qint64 comum = m_amb->inserir(QStringLiteral("2026/01/10"), QStringLiteral("plain"));
    const qint64 chave = salvar("2026-01-31", regra, "2026-01-31");
    modgeral::liberar();

    m_amb->fixarhoje(hoje);
    modgeral::conectarbanco();
    QCOMPARE(repeticao::motivo(), QString());
    const QStringList linhas = apoioteste::lembretesdoarquivo(m_amb->banco(), nullptr, QStringLiteral("rowid, data"));
    QCOMPARE(linhas, (QStringList{QStringLiteral("%1|2026/01/10").arg(comum),
                                  QStringLiteral("%1|%2").arg(chave).arg(esperada)}));
    // The anchor stays where the rule began.
    QCOMPARE(repeticao::ler(chave)->ancora, QStringLiteral("2026/01/31"));

    // A later clock set back leaves the moved date alone.
    modgeral::liberar();
    m_amb->fixarhoje(QDate(2026, 1, 1));
    modgeral::conectarbanco();
    QCOMPARE(apoioteste::lembretesdoarquivo(m_amb->banco(), nullptr, QStringLiteral("rowid, data")), linhas);
}

void tst_repeticao::semescritaficaodia_data()
{
    QTest::addColumn<bool>("danificado");
    QTest::newRow("another program writing") << false;
    QTest::newRow("damaged") << true;
}

void tst_repeticao::semescritaficaodia()
{
    QFETCH(bool, danificado);
    salvar("2026-03-15", QStringLiteral("FREQ=DAILY"), "2026-03-15");
    modgeral::liberar();
    sqlite3* outro = nullptr;
    if (danificado) {
        // Marked on the day it was saved, so that nothing has moved yet.
        modgeral::conectarbanco();
        modgeral::explicarfalha(QString::fromLatin1(sqlite3_errstr(SQLITE_CORRUPT)));
        modgeral::liberar();
    } else {
        QCOMPARE(sqlite3_open(m_amb->banco().toUtf8().constData(), &outro), SQLITE_OK);
        QCOMPARE(sqlite3_exec(outro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        modgeral::definiresperabloqueio(50);
    }
    QFile arquivo(m_amb->banco());
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    const QByteArray antes = arquivo.readAll();
    arquivo.close();
    m_amb->fixarhoje(QDate(2026, 3, 20));
    modgeral::conectarbanco();
    if (outro) {
        QVERIFY2(repeticao::motivo().startsWith(QLatin1String("Repeating reminders show their stored dates: ")),
                 qPrintable(repeticao::motivo()));
        sqlite3_exec(outro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(outro);
        modgeral::definiresperabloqueio(5000);
    }
    modgeral::liberar();
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    QVERIFY(arquivo.readAll() == antes);
}

void tst_repeticao::remocaolevaregra()
{
    const qint64 chave = salvar("2026-03-01", QStringLiteral("FREQ=DAILY"), "2026-03-01");
    QVERIFY(repeticao::ler(chave));
    lembretes::numatransacao([&] { lembretes::remover(chave); });
    QVERIFY(!repeticao::ler(chave));
    // The next reminder may take the same key: it must not inherit the rule.
    QVERIFY(QSqlQuery(modgeral::conexao())
                .exec(QStringLiteral("INSERT INTO repeticao VALUES (%1, 'FREQ=DAILY', '2026/03/01')").arg(chave)));
    qint64 nova = 0;
    lembretes::numatransacao([&] {
        nova = lembretes::adicionar({QStringLiteral("2026/03/02"), QStringLiteral("n"), {}});
    });
    QCOMPARE(nova, chave);
    QVERIFY(!repeticao::ler(nova));

    // The lost-update check covers the rule.
    const qint64 outra = salvar("2026-03-01", QStringLiteral("FREQ=DAILY"), "2026-03-01");
    const auto lida = repeticao::ler(outra);
    QVERIFY(QSqlQuery(modgeral::conexao())
                .exec(QStringLiteral("UPDATE repeticao SET regra = 'FREQ=WEEKLY' WHERE id = %1").arg(outra)));
    QVERIFY_THROWS_EXCEPTION(falhabanco, lembretes::numatransacao([&] { repeticao::conferir(outra, lida); }));
}

// The day's first open reads every rule; later opens that day, in any process, read only the day it was done.
void tst_repeticao::umavezpordia()
{
    const qint64 chave = salvar("2026-03-01", QStringLiteral("FREQ=DAILY"), "2026-03-01");
    modgeral::liberar();
    modgeral::conectarbanco();
    const auto data = [&] {
        return apoioteste::lembretesdoarquivo(m_amb->banco(), nullptr, QStringLiteral("data")).value(0);
    };
    QCOMPARE(data(), QStringLiteral("2026/03/15"));
    // Put back by another tool on the same day, as another process would find it.
    QVERIFY(QSqlQuery(modgeral::conexao())
                .exec(QStringLiteral("UPDATE lembrete SET data = '2026/03/10' WHERE rowid = %1").arg(chave)));
    modgeral::liberar();
    repeticao::esquecer();
    modgeral::conectarbanco();
    QCOMPARE(data(), QStringLiteral("2026/03/10"));
    modgeral::liberar();
    m_amb->fixarhoje(QDate(2026, 3, 16));
    modgeral::conectarbanco();
    QCOMPARE(data(), QStringLiteral("2026/03/16"));
}

void tst_repeticao::quedanomeiodomovimento()
{
    // Many reminders, so that the move is under way when it is killed.
    modgeral::conectarbanco();
    lembretes::numatransacao([&] {
        for (int i = 0; i < 20000; ++i) {
            const qint64 chave = lembretes::adicionar({QStringLiteral("2026/01/01"), QStringLiteral("r"), {}});
            repeticao::gravar(chave,
                              repeticao::repeticaogravada{QStringLiteral("FREQ=DAILY"), QStringLiteral("2026/01/01")});
        }
    });
    modgeral::liberar();
    for (int espera : {5, 20, 60, 150}) {
        QProcess filho;
        filho.start(apoioteste::caminho("MOVEDORFILHO"), {m_amb->pasta(), QStringLiteral("2026-03-15")});
        QVERIFY(filho.waitForStarted());
        // Killed once it is opening the file, or at its end if it is quicker.
        QVERIFY(filho.waitForReadyRead());
        const bool acabou = QTest::qWaitFor([&] { return filho.state() == QProcess::NotRunning; }, espera);
        Q_UNUSED(acabou);
        filho.kill();
        filho.waitForFinished();
        bool integro = false;
        const QStringList datas = apoioteste::lembretesdoarquivo(m_amb->banco(), &integro, QStringLiteral("data"));
        QVERIFY(integro);
        QCOMPARE(datas.size(), 20000);
        // All on the old day or all on the new one: never a mix.
        QVERIFY2(datas.count(datas.first()) == datas.size(), qPrintable(datas.first()));
        QVERIFY(datas.first() == QLatin1String("2026/01/01") || datas.first() == QLatin1String("2026/03/15"));
    }
}

QUOPLA_TEST_MAIN_NUCLEO(tst_repeticao)
#include "tst_repeticao.moc"
