// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"
#include "app/frmprincipal.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "store/busca.h"

#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThread>
#include <QWidget>
#include <memory>

// The main list and reminders saved elsewhere: coming back to the window reloads the list when the file has
// changed since the list was read, and leaves it alone (scroll and selection included) when it has not.
class tst_recarga : public QObject {
    Q_OBJECT

private slots:
    void init() { m_amb = std::make_unique<ambienteteste>(); }
    void cleanup()
    {
        m_outra.reset();
        busca::definirconstrucao(true);
        busca::definirconstrucaoempartes();
        QVERIFY(m_amb->fecharjanelas());
        QCOMPARE(m_amb->semresposta, 0);
        QVERIFY(m_amb->caixas.isEmpty());
        m_amb.reset();
    }

    void voltandoajanela_data();
    void voltandoajanela();

private:
    // Saves one reminder the way the case says; returns its heading, or an empty text on failure.
    QString gravarporfora(const QString& escritor);
    // Moves the focus away from the main window and back, the way the case says.
    bool sairevoltar(frmprincipal* janela, const QString& volta);
    QStringList titulos(frmprincipal* janela) const;

    std::unique_ptr<ambienteteste> m_amb;
    std::unique_ptr<QWidget> m_outra;
};

QString tst_recarga::gravarporfora(const QString& escritor)
{
    if (escritor == QLatin1String("conexao"))
        return m_amb->inserir(QDate(2026, 3, 20), QStringLiteral("from another connection"))
                   ? QStringLiteral("from another connection")
                   : QString();
    // The command line, run from a copy of the program beside the window's reminder file, which it then uses.
    const QString programa = m_amb->pasta() + QStringLiteral("/quopla");
    if (!QFile::exists(programa) && !QFile::copy(apoioteste::caminho("QUOPLA_PROGRAMA"), programa))
        return QString();
    QProcess terminal;
    terminal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    terminal.start(programa,
                   {QStringLiteral("add"), QStringLiteral("20/03/2026"), QStringLiteral("from the terminal")});
    if (!terminal.waitForFinished(30000) || terminal.exitStatus() != QProcess::NormalExit || terminal.exitCode() != 0)
        return QString();
    return QStringLiteral("from the terminal");
}

bool tst_recarga::sairevoltar(frmprincipal* janela, const QString& volta)
{
    if (volta == QLatin1String("aplicativo")) {
        // Another application takes the focus (the program sees no window of its own focused), then gives it back.
        emit qApp->focusWindowChanged(nullptr);
        emit qApp->focusWindowChanged(janela->windowHandle());
        return true;
    }
    m_outra = std::make_unique<QWidget>();
    m_outra->resize(100, 100);
    m_outra->show();
    m_outra->activateWindow();
    if (!QTest::qWaitFor([&] { return m_outra->isActiveWindow(); }))
        return false;
    janela->activateWindow();
    return QTest::qWaitFor([&] { return janela->isActiveWindow(); });
}

QStringList tst_recarga::titulos(frmprincipal* janela) const
{
    const modelolista* modelo = janela->lstlista()->modelo();
    QStringList t;
    for (int r = 0; r < modelo->rowCount(); ++r)
        t.append(modelo->index(r, 1).data().toString());
    return t;
}

void tst_recarga::voltandoajanela_data()
{
    QTest::addColumn<QString>("escritor");
    QTest::addColumn<QString>("volta");
    QTest::newRow("unchanged, back from another window") << QString() << "janela";
    QTest::newRow("unchanged, back from another application") << QString() << "aplicativo";
    QTest::newRow("another connection, back from another window") << "conexao"
                                                                  << "janela";
    QTest::newRow("another connection, back from another application") << "conexao"
                                                                       << "aplicativo";
    QTest::newRow("the command line, back from another window") << "terminal"
                                                                << "janela";
    QTest::newRow("the command line, back from another application") << "terminal"
                                                                     << "aplicativo";
    // The window's own build of the find index, in pieces behind it, writes to the file and changes no reminder.
    QTest::newRow("the find index built behind the window") << "indice"
                                                            << "janela";
}

void tst_recarga::voltandoajanela()
{
    QFETCH(QString, escritor);
    QFETCH(QString, volta);
    for (int i = 0; i < 80; ++i)
        QVERIFY(m_amb->inserir(QDate(2026, 3, 15).addDays(i), QStringLiteral("lembrete %1").arg(i)));
    const bool indice = escritor == QLatin1String("indice");
    // The build holds still after its first piece until the window is seen building.
    std::atomic<bool> seguir{false};
    if (indice) {
        // Too large, by the bound set here, to be indexed at the open, as the program's windows open files.
        busca::definirconstrucao(false);
        busca::definirconstrucaoempartes(
            10,
            [&seguir] {
                for (int i = 0; i < 1000 && !seguir; ++i)
                    QThread::msleep(10);
            },
            20);
    }
    frmprincipal* janela = m_amb->abrirprincipal();
    QVERIFY(janela);
    QTRY_VERIFY(janela->isActiveWindow());
    QVERIFY(janela->construindoindice() == indice);
    seguir = true;
    QTRY_VERIFY(!janela->construindoindice());
    listalembretes* lista = janela->lstlista();
    lista->selecionarlinha(40);
    lista->verticalScrollBar()->setValue(30);
    const int rolagem = lista->verticalScrollBar()->value();
    QVERIFY(rolagem > 0);

    const QString novo = escritor.isEmpty() || indice ? QString() : gravarporfora(escritor);
    QVERIFY(novo.isEmpty() == (escritor.isEmpty() || indice));
    QSignalSpy recargas(lista->modelo(), &QAbstractItemModel::modelReset);
    QVERIFY(sairevoltar(janela, volta));

    if (novo.isEmpty()) {
        QCOMPARE(recargas.count(), 0);
        QCOMPARE(lista->linhaselecionada(), 40);
        QCOMPARE(lista->verticalScrollBar()->value(), rolagem);
        QCOMPARE(titulos(janela).size(), 80);
    } else {
        QCOMPARE(recargas.count(), 1);
        QCOMPARE(titulos(janela).size(), 81);
        QVERIFY(titulos(janela).contains(novo));
        // Back once more with nothing new: no second reload.
        QVERIFY(sairevoltar(janela, volta));
        QCOMPARE(recargas.count(), 1);
    }
}

QUOPLA_TEST_MAIN(tst_recarga)
#include "tst_recarga.moc"
