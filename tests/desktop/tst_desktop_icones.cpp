// SPDX-License-Identifier: GPL-3.0-or-later
// The icons are committed as pictures beside the program that draws them; a change to the drawing that was not
// redrawn into the source tree would ship the old pictures.
#include "apoio/ambienteteste.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

class tst_desktop_icones : public QObject {
    Q_OBJECT

    QTemporaryDir m_desenhados;

    static QStringList figuras(const QString& pasta)
    {
        return QDir(pasta).entryList({QStringLiteral("*.png"), QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    }

    static QByteArray ler(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_desenhados.isValid());
        QProcess gerador;
        gerador.start(apoioteste::caminho("QUOPLA_GERADORICONES"), {m_desenhados.path()});
        QVERIFY2(gerador.waitForFinished(60000), qPrintable(gerador.errorString()));
        QVERIFY2(gerador.exitStatus() == QProcess::NormalExit && gerador.exitCode() == 0,
                 gerador.readAllStandardError().constData());
        QVERIFY(!figuras(m_desenhados.path()).isEmpty());
    }

    void igual_ao_desenho_data()
    {
        QTest::addColumn<QString>("nome");
        for (const QString& nome : figuras(m_desenhados.path()))
            QTest::newRow(qPrintable(nome)) << nome;
    }

    // Compared as pixels, not bytes, so a newer PNG encoder writing the same picture differently still passes.
    void igual_ao_desenho()
    {
        QFETCH(QString, nome);
        const QString desenhado = m_desenhados.path() + QLatin1Char('/') + nome;
        const QString guardado = apoioteste::caminho("QUOPLA_ICONES") + QLatin1Char('/') + nome;
        QVERIFY2(QFile::exists(guardado), qPrintable(nome + QStringLiteral(" is drawn but not committed")));
        if (nome.endsWith(QLatin1String(".svg"))) {
            QCOMPARE(ler(guardado), ler(desenhado));
            return;
        }
        const QImage novo = QImage(desenhado).convertToFormat(QImage::Format_ARGB32);
        const QImage antigo = QImage(guardado).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!novo.isNull());
        QCOMPARE(antigo.size(), novo.size());
        QVERIFY2(antigo == novo, qPrintable(nome + QStringLiteral(" differs from what the drawing gives now")));
    }

    // A picture the drawing no longer makes is a leftover, whatever still refers to it.
    void nada_alem_do_desenho()
    {
        QStringList sobras = figuras(apoioteste::caminho("QUOPLA_ICONES"));
        for (const QString& nome : figuras(m_desenhados.path()))
            sobras.removeAll(nome);
        QVERIFY2(sobras.isEmpty(), qPrintable(sobras.join(QStringLiteral(", "))));
    }
};

QUOPLA_TEST_MAIN(tst_desktop_icones)
#include "tst_desktop_icones.moc"
