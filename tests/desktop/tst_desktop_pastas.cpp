// SPDX-License-Identifier: GPL-3.0-or-later
// Where the reminders are kept: beside a copy run from its own folder, in the per-user data folder for an
// installed copy.
#include "apoio/ambienteteste.h"

#include "platform/pastas.h"

#include <QDir>
#include <QStandardPaths>

// The presence of example.quopla.Quopla.desktop in ../share/applications is what makes a copy
// count as installed; the rows vary that one file and nothing else.
class tst_desktop_pastas : public QObject {
    Q_OBJECT

private slots:
    void banco_data()
    {
        QTest::addColumn<QString>("lancador"); // launcher file under <folder>/../share/applications, or none
        QTest::addColumn<bool>("instalada");
        QTest::newRow("copy in its own folder") << "" << false;
        QTest::newRow("installed beside its launcher") << "example.quopla.Quopla.desktop" << true;
        QTest::newRow("another program's launcher") << "org.example.Other.desktop" << false;
    }

    void banco()
    {
        QFETCH(QString, lancador);
        QFETCH(bool, instalada);
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        const QString bin = raiz.path() + QStringLiteral("/bin");
        QVERIFY(QDir().mkpath(bin));
        if (!lancador.isEmpty()) {
            QVERIFY(QDir().mkpath(raiz.path() + QStringLiteral("/share/applications")));
            // An empty file is enough, since the rows differ by its name alone.
            QFile f(raiz.path() + QStringLiteral("/share/applications/") + lancador);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The program folder outlives the call, so it goes back to an empty string before the
        // checks: a failed QCOMPARE returns at once and would leave this temporary folder set for
        // the next row.
        pastas::definirprograma(bin);
        const QString arquivo = pastas::arquivobanco();
        pastas::definirprograma(QString());

        const QString esperado =
            instalada ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/dados.mdb")
                      : bin + QStringLiteral("/dados.mdb");
        QCOMPARE(QDir::cleanPath(arquivo), QDir::cleanPath(esperado));
        if (instalada) {
            // An installed copy must place the file outside its program tree, in a folder that
            // exists once the path has been asked for.
            QVERIFY(!arquivo.startsWith(raiz.path()));
            QVERIFY(QFileInfo(arquivo).dir().exists());
        }
    }
};

QUOPLA_TEST_MAIN(tst_desktop_pastas)
#include "tst_desktop_pastas.moc"
