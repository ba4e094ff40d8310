// SPDX-License-Identifier: GPL-3.0-or-later
// Repeating reminders in the windows: the editor's repeat row, the list's mark and the move at the window's start.
#include "apoio/ambienteteste.h"
#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "platform/formularios.h"
#include "store/modgeral.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// The side table as "key|rule|anchor" lines; none when it does not exist.
QStringList regrasdoarquivo(const QString& arquivo)
{
    QStringList r;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lateral"));
        db.setDatabaseName(arquivo);
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("SELECT id, regra, ancora FROM repeticao ORDER BY id")))
            while (q.next())
                r.append(q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') +
                         q.value(2).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lateral"));
    return r;
}

} // namespace

class tst_editorrepeticao : public QObject {
    Q_OBJECT

    std::unique_ptr<ambienteteste> amb;
    frmprincipal* principal = nullptr;

    static QWidget* editor() { return formularios::achar(QStringLiteral("frmlembretesys")); }
    template <typename T> static T* controle(const char* nome)
    {
        QWidget* e = editor();
        return e ? e->findChild<T*>(QLatin1String(nome)) : nullptr;
    }
    bool acionar(const QString& nome)
    {
        auto* a = principal->findChild<QAction*>(nome);
        if (!a)
            return false;
        a->trigger();
        return true;
    }
    bool editarlinha(int linha)
    {
        principal->lstlista()->selecionarlinha(linha);
        return acionar(QStringLiteral("mnueditar")) && editor() != nullptr;
    }
    bool salvar()
    {
        auto* b = controle<QPushButton>("cmdacao");
        if (!b)
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return QTest::qWaitFor([] { return editor() == nullptr; });
    }
    // The list as "date|heading|days|rule in words".
    QStringList lista() const
    {
        QStringList r;
        modelolista* m = principal->lstlista()->modelo();
        for (int i = 0; i < m->rowCount(); ++i)
            r.append(m->celula(i, 0) + QLatin1Char('|') + m->celula(i, 1) + QLatin1Char('|') + m->celula(i, 2) +
                     QLatin1Char('|') + m->index(i, 1).data(modelolista::papelrepeticao).toString());
        return r;
    }

private slots:
    void init() { amb = std::make_unique<ambienteteste>(); }
    void cleanup()
    {
        QVERIFY(amb->fecharjanelas());
        amb.reset();
        principal = nullptr;
    }

    void escolhadavolta_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("escolha");
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<QString>("regra");
        QTest::addColumn<QString>("palavras");
        QTest::newRow("every day") << "16/03/2026"
                                   << "Every day" << 1 << "FREQ=DAILY"
                                   << "Repeats every day";
        QTest::newRow("every 2 weeks") << "16/03/2026"
                                       << "Every week" << 2 << "FREQ=WEEKLY;INTERVAL=2"
                                       << "Repeats every 2 weeks";
        QTest::newRow("every month") << "15/04/2026"
                                     << "Every month" << 1 << "FREQ=MONTHLY"
                                     << "Repeats every month";
        QTest::newRow("every year") << "17/05/1980"
                                    << "Every year" << 1 << "FREQ=YEARLY"
                                    << "Repeats every year";
        QTest::newRow("every month, 31st") << "31/03/2026"
                                           << "Every month" << 1 << "FREQ=MONTHLY;BYMONTHDAY=-1"
                                           << "Repeats every month";
        QTest::newRow("every 3 months, 30th")
            << "30/04/2026"
            << "Every month" << 3 << "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=30,-1;BYSETPOS=1"
            << "Repeats every 3 months";
        QTest::newRow("every year, 29 February") << "29/02/2028"
                                                 << "Every year" << 1 << "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1"
                                                 << "Repeats every year";
    }

    // A rule the editor can show is written as chosen, marked in the list, shown again by Edit, and kept by a save
    // that changes something else.
    void escolhadavolta()
    {
        QFETCH(QString, data);
        QFETCH(QString, escolha);
        QFETCH(int, intervalo);
        QFETCH(QString, regra);
        QFETCH(QString, palavras);
        principal = amb->abrirprincipal();
        QVERIFY(principal);
        QVERIFY(acionar(QStringLiteral("mnunovo")));
        auto* intervalobox = controle<QSpinBox>("spnintervalo");
        auto* escolhas = controle<QComboBox>("cborepeticao");
        QVERIFY(escolhas && intervalobox);
        QCOMPARE(escolhas->currentText(), QStringLiteral("Never"));
        QVERIFY(!intervalobox->isVisibleTo(editor()));
        controle<QLineEdit>("txtdata")->setText(data);
        QTest::keyClicks(controle<QLineEdit>("txttitulo"), QStringLiteral("bills"));
        escolhas->setCurrentIndex(escolhas->findText(escolha));
        QVERIFY(intervalobox->isVisibleTo(editor()));
        intervalobox->setValue(intervalo);
        QVERIFY(salvar());
        QCOMPARE(regrasdoarquivo(amb->banco()).value(0).section(QLatin1Char('|'), 1, 1), regra);
        QCOMPARE(lista().value(0).section(QLatin1Char('|'), 3), palavras);
        QVERIFY(principal->lstlista()->modelo()->index(0, 1).data(Qt::ToolTipRole).toString().endsWith(palavras));

        QVERIFY(editarlinha(0));
        QCOMPARE(controle<QComboBox>("cborepeticao")->currentText(), escolha);
        QCOMPARE(controle<QSpinBox>("spnintervalo")->value(), intervalo);
        QTest::keyClicks(controle<QLineEdit>("txttitulo"), QStringLiteral(" paid"));
        const QStringList antes = regrasdoarquivo(amb->banco());
        QVERIFY(salvar());
        QCOMPARE(regrasdoarquivo(amb->banco()), antes);
    }

    // An imported rule shows as custom and stays as it is, until the user picks another choice.
    void regraimportadamantida()
    {
        QVERIFY(amb->inserir(QStringLiteral("2026/04/13"), QStringLiteral("club")) > 0);
        QVERIFY(apoioteste::executarsql(
            amb->banco(),
            {QStringLiteral("CREATE TABLE repeticao (id INTEGER PRIMARY KEY, regra TEXT NOT NULL, "
                            "ancora TEXT NOT NULL)"),
             QStringLiteral("INSERT INTO repeticao VALUES (1, 'FREQ=MONTHLY;BYDAY=2MO', '2026/01/12')")}));
        principal = amb->abrirprincipal();
        QVERIFY(principal);
        QCOMPARE(lista(),
                 QStringList{QStringLiteral("13/04/2026|club|29 Days|Repeats as imported: FREQ=MONTHLY;BYDAY=2MO")});
        QVERIFY(editarlinha(0));
        QCOMPARE(controle<QComboBox>("cborepeticao")->currentText(), QStringLiteral("Custom (as imported)"));
        QVERIFY(!controle<QSpinBox>("spnintervalo")->isVisibleTo(editor()));
        QTest::keyClicks(controle<QLineEdit>("txttitulo"), QStringLiteral(" night"));
        QVERIFY(salvar());
        QCOMPARE(regrasdoarquivo(amb->banco()), QStringList{QStringLiteral("1|FREQ=MONTHLY;BYDAY=2MO|2026/01/12")});

        QVERIFY(editarlinha(0));
        auto* escolhas = controle<QComboBox>("cborepeticao");
        escolhas->setCurrentIndex(escolhas->findText(QStringLiteral("Never")));
        QVERIFY(salvar());
        QCOMPARE(regrasdoarquivo(amb->banco()), QStringList());
        QCOMPARE(lista(), QStringList{QStringLiteral("13/04/2026|club night|29 Days|")});
        // Once gone, the custom choice is no longer offered.
        QVERIFY(acionar(QStringLiteral("mnunovo")));
        QCOMPARE(controle<QComboBox>("cborepeticao")->findText(QStringLiteral("Custom (as imported)")), -1);
    }

    // At the window's start the passed occurrences move on before the list is shown; plain reminders, in every
    // view, stay where they are and in their order.
    void visoesaoabrir_data()
    {
        QTest::addColumn<QString>("visao");
        QTest::addColumn<QStringList>("esperada");
        const QString diario = QStringLiteral("15/03/2026|daily|0 Days|Repeats every day");
        const QString comum = QStringLiteral("15/03/2026|plain|0 Days|");
        const QString anual = QStringLiteral("20/03/2026|birthday|5 Days|Repeats every year");
        const QString passado = QStringLiteral("01/03/2026|overdue|-14 Days|");
        QTest::newRow("all") << "mnutodos" << QStringList{diario, comum, anual, passado};
        QTest::newRow("today") << "mnuhoje" << QStringList{diario, comum};
        QTest::newRow("7 days") << "mnu7dias" << QStringList{diario, comum, anual};
    }

    void visoesaoabrir()
    {
        QFETCH(QString, visao);
        QFETCH(QStringList, esperada);
        amb->inserir(QStringLiteral("2026/03/01"), QStringLiteral("daily"));
        amb->inserir(QStringLiteral("2026/03/15"), QStringLiteral("plain"));
        amb->inserir(QStringLiteral("2025/03/20"), QStringLiteral("birthday"));
        amb->inserir(QStringLiteral("2026/03/01"), QStringLiteral("overdue"));
        QVERIFY(apoioteste::executarsql(
            amb->banco(), {QStringLiteral("CREATE TABLE repeticao (id INTEGER PRIMARY KEY, regra TEXT NOT NULL, "
                                          "ancora TEXT NOT NULL)"),
                           QStringLiteral("INSERT INTO repeticao VALUES (1, 'FREQ=DAILY', '2026/02/01')"),
                           QStringLiteral("INSERT INTO repeticao VALUES (3, 'FREQ=YEARLY', '1990/03/20')")}));
        principal = amb->abrirprincipal();
        QVERIFY(principal);
        QVERIFY(acionar(visao));
        QCOMPARE(lista(), esperada);
    }
};

QUOPLA_TEST_MAIN(tst_editorrepeticao)
#include "tst_editorrepeticao.moc"
