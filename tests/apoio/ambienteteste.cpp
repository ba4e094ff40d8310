// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoio/ambienteteste.h"

#include "app/frmprincipal.h"
#include "app/inicializacao.h"
#include "platform/dialogoarquivo.h"
#include "platform/formularios.h"
#include "platform/shell.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QTreeView>

ambienteteste::ambienteteste(const QDate& hoje) : ambientenucleo(hoje)
{
    mensagem::substituir([this](const mensagem::Caixa& c) {
        caixas.append(c);
        if (!c.simnao)
            return mensagem::Resposta::Ok;
        if (respostas.isEmpty()) {
            ++semresposta;
            return mensagem::Resposta::Nao;
        }
        return respostas.takeFirst();
    });
    dialogoarquivo::substituir(
        [this](const QString& titulo, const QString& filtro, const QString& inicial, const QString& pastainicial) {
            dialogos.append(titulo + QLatin1Char('|') + filtro + QLatin1Char('|') + inicial);
            pastasdialogos.append(pastainicial);
            return arquivos.isEmpty() ? QString() : arquivos.takeFirst();
        });
    shell::substituir([this](const QUrl& u) {
        abertos.append(u);
        return shellabre;
    });
}

ambienteteste::~ambienteteste()
{
    fecharjanelas();
    mensagem::substituir(nullptr);
    dialogoarquivo::substituir(nullptr);
    shell::substituir(nullptr);
}

frmprincipal* ambienteteste::abrirprincipal()
{
    auto* p = new frmprincipal;
    p->show();
    if (!QTest::qWaitForWindowExposed(p))
        return nullptr;
    return p;
}

bool ambienteteste::fecharjanelas()
{
    const QList<QWidget*> janelas = formularios::carregados();
    for (auto i = janelas.size() - 1; i >= 0; --i)
        formularios::descarregar(janelas[i]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return false;
        }
    return true;
}

namespace apoioteste {

void prepararaplicacao()
{
    prepararprograma();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

bool colunasinteiras(const QTreeView* lista, const QList<int>& colunas, QString& motivo)
{
    const QHeaderView* cabecalho = lista->header();
    const QAbstractItemModel* modelo = lista->model();
    QStyleOptionViewItem opcao;
    opcao.initFrom(lista);
    opcao.widget = lista;
    opcao.font = lista->font();
    opcao.fontMetrics = QFontMetrics(opcao.font);
    QStringList falhas;
    for (int c : colunas) {
        const int largura = cabecalho->sectionSize(c);
        const QString nome = modelo->headerData(c, Qt::Horizontal).toString();
        if (cabecalho->sectionViewportPosition(c) + largura > lista->viewport()->width())
            falhas.append(QStringLiteral("column \"%1\" ends past the list's width %2")
                              .arg(nome)
                              .arg(lista->viewport()->width()));
        if (cabecalho->sectionSizeHint(c) > largura)
            falhas.append(QStringLiteral("header \"%1\" needs %2, has %3")
                              .arg(nome)
                              .arg(cabecalho->sectionSizeHint(c))
                              .arg(largura));
        for (int r = 0; r < modelo->rowCount(); ++r) {
            const QModelIndex i = modelo->index(r, c);
            const int precisa = lista->itemDelegate()->sizeHint(opcao, i).width();
            if (precisa > largura)
                falhas.append(
                    QStringLiteral("\"%1\" needs %2, has %3").arg(i.data().toString()).arg(precisa).arg(largura));
        }
    }
    motivo = falhas.join(QStringLiteral("; "));
    return falhas.isEmpty();
}

} // namespace apoioteste
