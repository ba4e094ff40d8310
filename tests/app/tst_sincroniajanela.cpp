// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of sync: Synchronize in the first menu, the account window, the sync at start when an account
// is set up, and the results in the status bar. The sync command is played by a script of the test's own that
// records how it was called, so the window's part is seen alone; the command itself is tst_sincronia's.
#include "apoio/ambienteteste.h"
#include "app/barrastatus.h"
#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "sincronia/sincronizador.h"
#include "store/estadosincronia.h"
#include "store/lembretes.h"
#include "store/modgeral.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

class tst_sincroniajanela : public QObject {
    Q_OBJECT

    std::unique_ptr<ambienteteste> m_amb;

    QString chamadas() const { return m_amb->pasta() + QStringLiteral("/chamadas"); }
    QString liberar() const { return m_amb->pasta() + QStringLiteral("/liberar"); }

    // A sync command that records its arguments and its standard input, waits until the test lets it go (so the
    // window is seen answering meanwhile), then says what the case says.
    bool programa(const QByteArray& saida, const QByteArray& erro, int codigo)
    {
        const QString caminho = m_amb->pasta() + QStringLiteral("/quopla-falso");
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + chamadas().toUtf8() +
                "'\n"
                "read -r linha && printf '%s\\n' \"$linha\" >> '" +
                chamadas().toUtf8() +
                ".entrada'\n"
                "while [ ! -e '" +
                liberar().toUtf8() +
                "' ]; do sleep 0.05; done\n"
                "printf '" +
                saida + "'\nprintf '" + erro + "' >&2\nexit " + QByteArray::number(codigo) + "\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        sincronizador::definirprograma(caminho);
        return true;
    }

    bool comconta()
    {
        try {
            modgeral::conectarbanco();
            lembretes::numatransacao([] {
                estadosincronia::preparar();
                estadosincronia::gravarconta({QStringLiteral("https://dav.example.com/"), QStringLiteral("ana"),
                                              QStringLiteral("https://dav.example.com/ana/casa/"),
                                              QStringLiteral("casa"), QString(), QString(), QString()});
            });
            modgeral::liberar();
            return true;
        } catch (...) {
            return false;
        }
    }

    QStringList linhas(const QString& arquivo) const
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static QString status(frmprincipal* j) { return j->StatusBar()->texto(); }

private slots:
    void init()
    {
        m_amb = std::make_unique<ambienteteste>();
        QVERIFY(m_amb->inserir(QDate(2026, 3, 16), QStringLiteral("Dentist")));
    }
    void cleanup()
    {
        QFile::remove(liberar());
        QFile(liberar()).open(QIODevice::WriteOnly);
        if (auto* j = frmprincipal::principal())
            QTRY_VERIFY(!j->sincronia()->emandamento());
        QVERIFY(m_amb->fecharjanelas());
        QVERIFY(m_amb->caixas.isEmpty());
        sincronizador::definirprograma(QString());
        m_amb.reset();
    }

    // Without an account nothing syncs, at start or on Synchronize, and the window says where to set one up.
    void semconta()
    {
        QVERIFY(programa("Synchronized: 0 received, 0 sent\\n", "", 0));
        frmprincipal* j = m_amb->abrirprincipal();
        QVERIFY(!j->sincronia()->emandamento());
        QCOMPARE(status(j), QStringLiteral(">  Hello, welcome to the software Quopla"));
        j->findChild<QAction*>(QStringLiteral("mnusincronizar"))->trigger();
        QVERIFY(!j->sincronia()->emandamento());
        QVERIFY(status(j).contains(QLatin1String("No calendar account is set up")));
        QVERIFY(!QFile::exists(chamadas()));
    }

    // With an account the window syncs at start and on Synchronize, answering all the while, and says the
    // result in the status bar; what arrived is listed.
    void sincroniza_data()
    {
        QTest::addColumn<QByteArray>("saida");
        QTest::addColumn<QByteArray>("erro");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("synced") << QByteArray("Synchronized: 3 received, 1 sent\\n") << QByteArray() << 0
                                << ">  Synchronized: 3 received, 1 sent";
        QTest::newRow("refused") << QByteArray()
                                 << QByteArray("quopla: the server refused the user name or password\\n") << 1
                                 << ">  Sync failed: the server refused the user name or password";
    }
    void sincroniza()
    {
        QFETCH(QByteArray, saida);
        QFETCH(QByteArray, erro);
        QFETCH(int, codigo);
        QFETCH(QString, esperado);
        QVERIFY(comconta());
        QVERIFY(programa(saida, erro, codigo));
        frmprincipal* j = m_amb->abrirprincipal();
        QVERIFY(j->sincronia()->emandamento());
        QTRY_COMPARE(linhas(chamadas()),
                     QStringList{QStringLiteral("--file=") + m_amb->banco() + QStringLiteral(" sync")});
        // The command has not answered yet: the window goes on, and a second sync waits for the first.
        QCOMPARE(status(j), QStringLiteral(">  Hello, welcome to the software Quopla"));
        j->findChild<QAction*>(QStringLiteral("mnusincronizar"))->trigger();
        QCOMPARE(status(j), QStringLiteral(">  A sync is already under way"));
        // What the command wrote, listed when it says something arrived.
        QVERIFY(m_amb->inserir(QDate(2026, 3, 17), QStringLiteral("From the phone")));
        QFile(liberar()).open(QIODevice::WriteOnly);
        QTRY_COMPARE(status(j), esperado);
        if (codigo == 0)
            QCOMPARE(j->lstlista()->modelo()->rowCount(), 2);

        QFile::remove(liberar());
        j->findChild<QAction*>(QStringLiteral("mnusincronizar"))->trigger();
        QCOMPARE(status(j), QStringLiteral(">  Synchronizing..."));
        QFile(liberar()).open(QIODevice::WriteOnly);
        QTRY_COMPARE(status(j), esperado);
        QCOMPARE(linhas(chamadas()).size(), 2);
    }

    // The account window runs the setup with the password on the command's standard input, never among its
    // arguments, says the result in itself, and syncs once it is set up.
    void configurar()
    {
        QVERIFY(programa("calendars found: casa\\nsyncing with the calendar casa\\n", "", 0));
        frmprincipal* j = m_amb->abrirprincipal();
        j->findChild<QAction*>(QStringLiteral("mnusincronia"))->trigger();
        QWidget* f = nullptr;
        QTRY_VERIFY((f = j->findChild<QWidget*>(QStringLiteral("frmsincronia"))) && f->isVisible());
        f->findChild<QLineEdit*>(QStringLiteral("txtendereco"))->setText(QStringLiteral("https://dav.example.com/"));
        f->findChild<QLineEdit*>(QStringLiteral("txtusuario"))->setText(QStringLiteral("ana"));
        f->findChild<QLineEdit*>(QStringLiteral("txtcalendario"))->setText(QStringLiteral("casa"));
        f->findChild<QLineEdit*>(QStringLiteral("txtsenha"))->setText(QStringLiteral("s3gr3do"));
        QFile(liberar()).open(QIODevice::WriteOnly);
        f->findChild<QPushButton*>(QStringLiteral("cmdconfigurar"))->click();
        auto* resultado = f->findChild<QLabel*>(QStringLiteral("lblresultado"));
        QTRY_COMPARE(resultado->text(), QStringLiteral("syncing with the calendar casa"));
        QTRY_COMPARE(linhas(chamadas()).size(), 2);
        QCOMPARE(linhas(chamadas()).first(),
                 QStringLiteral("--file=") + m_amb->banco() +
                     QStringLiteral(" sync setup https://dav.example.com/ --user ana --calendar casa"));
        QCOMPARE(linhas(chamadas()).last(), QStringLiteral("--file=") + m_amb->banco() + QStringLiteral(" sync"));
        QCOMPARE(linhas(chamadas() + QStringLiteral(".entrada")).first(), QStringLiteral("s3gr3do"));
        QVERIFY(f->findChild<QLineEdit*>(QStringLiteral("txtsenha"))->text().isEmpty());
    }
};

QUOPLA_TEST_MAIN(tst_sincroniajanela)

#include "tst_sincroniajanela.moc"
