// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmprincipal.h"

#include "app/barrastatus.h"
#include "editor/comandoslembrete.h"
#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "lista/visoes.h"
#include "platform/configuracoes.h"
#include "platform/formularios.h"
#include "platform/mensagem.h"
#include "platform/relogio.h"
#include "platform/site.h"
#include "preferences/comandospreferencias.h"
#include "preferences/cores.h"
#include "preferences/corqt.h"
#include "preferences/listras.h"
#include "reports/comandosrelatorio.h"
#include "sincronia/frmsincronia.h"
#include "sincronia/sincronizador.h"
#include "store/busca.h"
#include "store/falhabanco.h"
#include "store/modgeral.h"
#include "store/repeticao.h"
#include "tools/comandosferramentas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QProxyStyle>
#include <QScreen>
#include <QShortcut>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

using formularios::px;

namespace {
const int alturabusca = 26;
}

namespace {

const QString secaovisao = QStringLiteral("Preferencias");
const QString chavevisao = QStringLiteral("Exibir");

QAction* acao(QObject* dono, const char* nome, const QString& legenda)
{
    auto* a = new QAction(legenda, dono);
    a->setObjectName(QLatin1String(nome));
    return a;
}

// One of the program's pictures, at normal and double density.
QIcon icone(const QString& nome)
{
    QIcon i;
    i.addFile(QStringLiteral(":/icones/") + nome + QStringLiteral(".png"));
    i.addFile(QStringLiteral(":/icones/") + nome + QStringLiteral("@2x.png"));
    return i;
}

// The menus' own look: 24-pixel pictures beside the items, and Alt alone (as on the desktop the program was
// made for) puts the menu bar under keyboard control, since the menu titles carry no mnemonic. The toolbar
// gives its buttons its whole height, which a picture with a caption under it needs.
class estiloprincipal : public QProxyStyle {
public:
    explicit estiloprincipal(QObject* dono) : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
    {
        setParent(dono);
    }

    int pixelMetric(PixelMetric metrica, const QStyleOption* opcao, const QWidget* w) const override
    {
        if (metrica == PM_SmallIconSize && qobject_cast<const QMenu*>(w))
            return 24;
        if ((metrica == PM_ToolBarFrameWidth || metrica == PM_ToolBarItemMargin) && qobject_cast<const QToolBar*>(w))
            return 0;
        return QProxyStyle::pixelMetric(metrica, opcao, w);
    }

    QSize sizeFromContents(ContentsType tipo, const QStyleOption* opcao, const QSize& conteudo,
                           const QWidget* w) const override
    {
        QSize s = QProxyStyle::sizeFromContents(tipo, opcao, conteudo, w);
        // Room for the picture with a little air, so pictures of adjacent items do not touch.
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opcao);
        if (tipo == CT_MenuItem && item && item->menuItemType != QStyleOptionMenuItem::Separator)
            s.setHeight(qMax(s.height(), 24 + 4));
        return s;
    }

    int styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* w, QStyleHintReturn* r) const override
    {
        if (dica == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(dica, opcao, w, r);
    }
};

// "Tahoma" 9.75 where it is installed; otherwise the desktop's own font at that size, rather than whatever
// the font matcher substitutes for a missing name.
QFont fontemenus()
{
    QString familia = QStringLiteral("Tahoma");
    if (!QFontDatabase::families().contains(familia, Qt::CaseInsensitive))
        familia = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    QFont f(familia);
    f.setPointSizeF(9.75);
    return f;
}

// The windows are laid out for "MS Sans Serif" and "Tahoma". Where those are missing, the font matcher's own
// fallback is much wider than they are and clips the list's dates, so a sans serif of Arial's widths stands in.
void substituirfontes()
{
    const QStringList familias = QFontDatabase::families();
    for (const QString& ausente : {QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma")}) {
        if (familias.contains(ausente, Qt::CaseInsensitive) || !QFont::substitutes(ausente).isEmpty())
            continue;
        for (const QString& parecida : {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")})
            if (familias.contains(parecida, Qt::CaseInsensitive)) {
                QFont::insertSubstitution(ausente, parecida);
                break;
            }
    }
}

} // namespace

frmprincipal::frmprincipal(QWidget* parent) : QMainWindow(parent)
{
    substituirfontes();
    setObjectName(QStringLiteral("frmprincipal"));
    setWindowTitle(QStringLiteral("System of Quopla  -  ") + site::dominio());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    montarcontroles();
    m_sinc = new sincronizador(this);
    connect(m_sinc, &sincronizador::terminou, this, [this](bool, const QString& texto, bool recebeu) {
        m_barrastatus->definirtexto(QStringLiteral(">  ") + texto);
        if (recebeu)
            carregarlista();
    });
    montarmenus();
    centralizar();
    formularios::registrar(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &frmprincipal::aojanelaativa);

    Form_Load();
}

frmprincipal::~frmprincipal()
{
    cancelarbusca();
    for (QThread* t : std::as_const(m_buscas)) {
        t->wait();
        delete t;
    }
    if (m_construcao) {
        m_pararconstrucao->store(true);
        m_construcao->wait();
        delete m_construcao;
    }
}

frmprincipal* frmprincipal::principal()
{
    return dynamic_cast<frmprincipal*>(janelaprincipal::principal());
}

void frmprincipal::montarcontroles()
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("areacliente"));
    area->setFixedSize(px(8175), px(6240));
    setCentralWidget(area);

    m_toolbar = new QToolBar(area);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setGeometry(0, 0, px(8175), px(630));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setStyle(new estiloprincipal(m_toolbar));
    m_toolbar->setAccessibleName(QStringLiteral("Toolbar"));
    const std::pair<const char*, const char*> botoes[] = {{"novo", "New reminder"},
                                                          {"editar", "Edit reminder"},
                                                          {"remover", "Remove reminder"},
                                                          {"preferencias", "Preferences"},
                                                          {"sobre", "About"}};
    QWidget* anterior = nullptr;
    for (const auto& [chave, legenda] : botoes) {
        QAction* a = acao(m_toolbar, chave, QLatin1String(legenda));
        a->setIcon(icone(QLatin1String(chave)));
        m_toolbar->addAction(a);
        // Reachable with Tab, left to right, ahead of the list below.
        QWidget* botao = m_toolbar->widgetForAction(a);
        botao->setObjectName(QLatin1String("botao") + QLatin1String(chave));
        botao->setAccessibleName(a->text());
        botao->setFocusPolicy(Qt::TabFocus);
        if (anterior)
            setTabOrder(anterior, botao);
        anterior = botao;
    }
    connect(m_toolbar, &QToolBar::actionTriggered, this, [this](QAction* a) { Toolbar_ButtonClick(a->objectName()); });

    m_estatus = new QLabel(QStringLiteral("Estatus: Mostrando todos os lembretes"), area);
    m_estatus->setObjectName(QStringLiteral("lblestatus"));
    m_estatus->setGeometry(0, px(630), px(8175), px(300));
    m_estatus->setAlignment(Qt::AlignCenter);
    m_estatus->setFrameShape(QFrame::Box);
    m_estatus->setAutoFillBackground(true);
    m_estatus->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 9.75));
    QPalette amarelo = m_estatus->palette();
    amarelo.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    amarelo.setColor(QPalette::WindowText, Qt::black);
    m_estatus->setPalette(amarelo);

    m_lista = new listalembretes(visoes::cabecalhos(), {px(1190), px(5090), px(1810)}, area);
    m_lista->setObjectName(QStringLiteral("lstlista"));
    m_lista->setGeometry(0, px(915), px(8175), px(4935));
    m_lista->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 9.75));
    m_lista->setAccessibleName(QStringLiteral("Reminders"));
    setTabOrder(anterior, m_lista);
    connect(m_lista, &listavisao::MouseDown, this, [this](int botao, const QPoint& onde) {
        if (botao == 2)
            m_popup->popup(onde);
    });
    connect(m_lista, &listavisao::DblClick, this, [this] { comandoslembrete::editar(*this); });

    // The find bar takes the top of the list's place while it is open; closed, the window is as it always was.
    m_barrabusca = new QWidget(area);
    m_barrabusca->setObjectName(QStringLiteral("barrabusca"));
    m_barrabusca->setGeometry(0, px(915), px(8175), alturabusca);
    auto* linha = new QHBoxLayout(m_barrabusca);
    linha->setContentsMargins(2, 1, 2, 1);
    linha->setSpacing(4);
    m_textobusca = new QLineEdit(m_barrabusca);
    m_textobusca->setObjectName(QStringLiteral("txtbusca"));
    m_textobusca->setAccessibleName(QStringLiteral("Find"));
    m_textobusca->setPlaceholderText(QStringLiteral("Find"));
    auto* fechar = new QToolButton(m_barrabusca);
    fechar->setObjectName(QStringLiteral("cmdfecharbusca"));
    fechar->setText(QStringLiteral("Close"));
    fechar->setAccessibleName(QStringLiteral("Close find"));
    linha->addWidget(m_textobusca);
    linha->addWidget(fechar);
    m_barrabusca->hide();
    connect(fechar, &QToolButton::clicked, this, &frmprincipal::fecharbusca);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), m_barrabusca);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &frmprincipal::fecharbusca);
    // Keys typed while a search runs wait in the queue; one search then answers all of them, not one each. The
    // search under way stops at the first of them, so that none of its rows reach the list after the text changed.
    m_esperabusca = new QTimer(this);
    m_esperabusca->setSingleShot(true);
    m_esperabusca->setInterval(0);
    connect(m_esperabusca, &QTimer::timeout, this, &frmprincipal::carregarlista);
    connect(m_textobusca, &QLineEdit::textChanged, this, [this] {
        cancelarbusca();
        m_esperabusca->start();
    });

    m_barra = new QProgressBar(area);
    m_barra->setObjectName(QStringLiteral("barraprogresso"));
    m_barra->setGeometry(0, px(5490), px(8175), px(375));
    m_barra->setTextVisible(false);
    m_barra->setAccessibleName(QStringLiteral("Loading reminders"));
    m_barra->hide();

    m_barrastatus = new barrastatus(px(1440), area);
    m_barrastatus->setObjectName(QStringLiteral("StatusBar"));
    m_barrastatus->setGeometry(0, px(5865), px(8175), px(375));
    m_barrastatus->setAccessibleName(QStringLiteral("Status bar"));

    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmprincipal::montarmenus()
{
    QMenuBar* barra = menuBar();
    auto* estilo = new estiloprincipal(this);
    const QFont fonte = fontemenus();
    barra->setStyle(estilo);
    barra->setFont(fonte);
    barra->setAccessibleName(QStringLiteral("Menu bar"));

    auto menu = [barra, estilo, fonte](const char* nome, const QString& titulo) {
        QMenu* m = barra->addMenu(titulo);
        m->setObjectName(QLatin1String(nome));
        m->menuAction()->setObjectName(QLatin1String(nome));
        m->setStyle(estilo);
        m->setFont(fonte);
        return m;
    };
    auto item = [this](QMenu* m, const char* nome, const QString& legenda, auto manipulador) {
        QAction* a = acao(this, nome, legenda);
        m->addAction(a);
        connect(a, &QAction::triggered, this, manipulador);
        return a;
    };
    auto separador = [](QMenu* m, const char* nome) { m->addSeparator()->setObjectName(QLatin1String(nome)); };

    const auto novo = [this] { comandoslembrete::novo(*this); };
    const auto editar = [this] { comandoslembrete::editar(*this); };
    const auto remover = [this] { comandoslembrete::remover(*this); };
    const auto sair = [this] { close(); };
    const auto salvartxt = [this] { comandosrelatorio::salvartxt(*this); };
    const auto salvarhtml = [this] { comandosrelatorio::salvarhtml(*this); };
    const auto imprimir = [this] { comandosrelatorio::imprimir(*this); };

    QMenu* principal = menu("mnuprincipal", QStringLiteral(":: Main menu"));
    item(principal, "mnunovo", QStringLiteral("&New reminder"), novo);
    item(principal, "mnueditar", QStringLiteral("&Edit reminder"), editar);
    item(principal, "mnuremover", QStringLiteral("&Remove reminder"), remover);
    item(principal, "mnusincronizar", QStringLiteral("Synchronize"), [this] { sincronizar(); });
    separador(principal, "sp2");
    item(principal, "mnusair", QStringLiteral("&Exit"), sair);

    QMenu* exibir = menu("mnuexibir", QStringLiteral("View"));
    for (int v = 0; v < visoes::quantidade; ++v) {
        m_acoesvisao.append(
            item(exibir, visoes::de(v).menu, QLatin1String(visoes::de(v).legenda), [this, v] { exibirvisao(v); }));
    }
    // The key is the window's own shortcut, shown beside the item, so that it works with the menus closed.
    item(exibir, "mnubusca", QStringLiteral("&Find...\tCtrl+F"), [this] { abrirbusca(); });
    separador(exibir, "gdsf4");
    item(exibir, "mnupreferencias", QStringLiteral("Preferences"), [] { comandospreferencias::mostrar(); });

    QMenu* relatorios = menu("murelatorios", QStringLiteral("Reports"));
    item(relatorios, "mnusalvatxt", QStringLiteral("To save in TXT"), salvartxt);
    item(relatorios, "mnusalvahtml", QStringLiteral("To save in HTML"), salvarhtml);
    item(relatorios, "mnuimprimir", QStringLiteral("To Print"), imprimir);

    QMenu* adicionais = menu("mnuadicionais", QStringLiteral("Resources you add"));
    item(adicionais, "mnucalendario", QStringLiteral("Calendar"), [] { comandosferramentas::calendario(); });
    item(adicionais, "mnudias", QStringLiteral("Calculator of days"), [] { comandosferramentas::calculadora(); });
    item(adicionais, "mnulembretesdata", QStringLiteral("To visualize reminder for date"),
         [] { comandosferramentas::pordata(); });
    item(adicionais, "mnusincronia", QStringLiteral("Synchronization account"), [this] {
        formularios::mostrar(QStringLiteral("frmsincronia"), [this] {
            auto* f = new frmsincronia(m_sinc, this);
            f->setWindowFlag(Qt::Window);
            // Just set up, so there is an account to sync with.
            connect(f, &frmsincronia::configurado, this, [this] {
                if (m_sinc->sincronizar())
                    m_barrastatus->definirtexto(QStringLiteral(">  Synchronizing..."));
            });
            return f;
        });
    });

    QMenu* sobre = menu("mnusobre", QStringLiteral("About"));
    item(sobre, "mnusoftware", QStringLiteral("The software"), [] { comandosferramentas::sobre(); });
    separador(sobre, "sp1");
    item(sobre, "mnusite", QStringLiteral("It visits our site"), [] { comandosferramentas::visitarsite(); });

    // The popup is never part of the menu bar; each item runs its menu-bar twin's handler.
    m_popup = new QMenu(QStringLiteral("POP"), this);
    m_popup->setObjectName(QStringLiteral("mnupoupup"));
    m_popup->setFont(fonte);
    item(m_popup, "popnovo", QStringLiteral("&New reminder"), novo);
    item(m_popup, "popeditar", QStringLiteral("&Edit reminder"), editar);
    item(m_popup, "popremover", QStringLiteral("&Remove reminder"), remover);
    item(m_popup, "popbusca", QStringLiteral("&Find...\tCtrl+F"), [this] { abrirbusca(); });
    separador(m_popup, "popsp1");
    QMenu* popret = m_popup->addMenu(QStringLiteral("Reports"));
    popret->setObjectName(QStringLiteral("popret"));
    popret->menuAction()->setObjectName(QStringLiteral("popret"));
    popret->setFont(fonte);
    item(popret, "poptxt", QStringLiteral("To save in TXT"), salvartxt);
    item(popret, "pophtml", QStringLiteral("To save in HTML"), salvarhtml);
    item(popret, "popimprimir", QStringLiteral("Print"), imprimir);
    separador(m_popup, "popsp3");
    item(m_popup, "popsair", QStringLiteral("&Exit"), sair);

    // The pictures of the menu bar's items; the popup's twins carry none.
    for (const char* nome : {"mnunovo", "mnueditar", "mnuremover", "mnusair", "mnusoftware", "mnusite", "mnusalvahtml",
                             "mnusalvatxt", "mnuimprimir"})
        findChild<QAction*>(QLatin1String(nome), Qt::FindDirectChildrenOnly)->setIcon(icone(QLatin1String(nome)));

    auto* ctrlf = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(ctrlf, &QShortcut::activated, this, &frmprincipal::abrirbusca);

    // F10 also opens the menu bar from the keyboard, at its first menu.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [barra] { barra->setActiveAction(barra->actions().value(0)); });
}

void frmprincipal::centralizar()
{
    const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    adjustSize();
    // The client area is centred: the frame, when the desktop draws one, is not known before the first show.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), tela->availableGeometry()));
}

void frmprincipal::Form_Load()
{
    const int v = visoes::porvalor(configuracoes::ler(secaovisao, chavevisao, QStringLiteral("todos")));
    if (v >= 0)
        exibirvisao(v);
    modgeral::conectarbanco();
    m_barrastatus->definirtexto(QStringLiteral(">  Hello, welcome to the software Quopla"));
    carregarlista();
    // The welcome stays until the result comes in.
    if (sincronizador::temconta())
        m_sinc->sincronizar();
}

void frmprincipal::sincronizar()
{
    if (!sincronizador::temconta())
        m_barrastatus->definirtexto(
            QStringLiteral(">  No calendar account is set up: see Resources you add, Synchronization account"));
    else if (!m_sinc->sincronizar())
        m_barrastatus->definirtexto(QStringLiteral(">  A sync is already under way"));
    else
        m_barrastatus->definirtexto(QStringLiteral(">  Synchronizing..."));
}

void frmprincipal::exibirvisao(int visao)
{
    // Only the chosen item is checkable at all: many styles draw an empty box beside every checkable item that
    // is not checked, which would show five boxes for one choice.
    for (int v = 0; v < m_acoesvisao.size(); ++v) {
        m_acoesvisao[v]->setCheckable(v == visao);
        m_acoesvisao[v]->setChecked(v == visao);
    }
    configuracoes::gravar(secaovisao, chavevisao, QLatin1String(visoes::de(visao).gravado));
    m_estatusvisao = visoes::estatus(visao, relogio::hoje());
    if (m_barrabusca->isHidden())
        m_estatus->setText(m_estatusvisao);
    carregarlista();
}

void frmprincipal::carregarlista()
{
    if (!m_barrabusca->isHidden() && !m_textobusca->text().isEmpty()) {
        iniciarbusca();
    } else {
        cancelarbusca();
        preencherlista();
    }
    construirindice();
}

// The open builds the find index of a small file at once; a large one's (some 20 s a million reminders) is built
// here, on a thread of its own, in pieces short enough that a save waits for one at most. The find bar reads every
// row until it is whole, and uses it from the first search after. The build's own writes are no change to the
// reminders: coming back to the window does not reload the list for them.
void frmprincipal::construirindice()
{
    if (m_construcao || !modgeral::conexao().isOpen() || !busca::porconstruir())
        return;
    auto parar = std::make_shared<std::atomic<bool>>(false);
    const QString arquivo = busca::arquivoaberto();
    m_pararconstrucao = parar;
    QPointer<frmprincipal> janela(this);
    const auto aposparte = [janela](const versaobanco& antes, const versaobanco& depois) {
        QMetaObject::invokeMethod(
            janela.data(),
            [janela, antes, depois] {
                if (!janela)
                    return;
                if (janela->m_versaolista == antes)
                    janela->m_versaolista = depois;
                if (janela->m_versaobusca == antes)
                    janela->m_versaobusca = depois;
            },
            Qt::QueuedConnection);
    };
    QThread* t = QThread::create([arquivo, parar, aposparte] { busca::construirempartes(arquivo, *parar, aposparte); });
    m_construcao = t;
    connect(t, &QThread::finished, this, [this, t] {
        t->wait();
        m_construcao = nullptr;
        delete t;
    });
    t->start();
}

bool frmprincipal::buscando() const
{
    return m_esperabusca->isActive() || (m_cancelarbusca != nullptr && !m_partemostrada);
}

bool frmprincipal::preenchendo() const
{
    return m_cancelarbusca != nullptr && m_partemostrada;
}

void frmprincipal::cancelarbusca()
{
    ++m_geracaobusca;
    if (m_cancelarbusca)
        m_cancelarbusca->store(true);
    m_cancelarbusca.reset();
}

// The search reads the file on a thread of its own, so that the window takes keys meanwhile; a newer key stops it,
// and whatever comes from it after a newer search or load started is dropped. Its rows come in parts: the list
// shows the first screenful as soon as it is found and takes the rest as they come.
void frmprincipal::iniciarbusca()
{
    cancelarbusca();
    const quint64 geracao = m_geracaobusca;
    modgeral::conectarbanco();
    if (!modgeral::conexao().isOpen())
        return;
    auto cancelado = std::make_shared<std::atomic<bool>>(false);
    m_cancelarbusca = cancelado;
    m_partemostrada = false;
    // Taken before the rows are read: a save by someone else from here on shows as a change at the next
    // activation, at worst one reload too many.
    m_versaobusca = versaobanco::atual();
    const QString arquivo = busca::arquivoaberto();
    const bool comindice = busca::emuso();
    const QString texto = m_textobusca->text();
    const QDate hoje = relogio::hoje();
    const int v = visoes::porvalor(configuracoes::ler(secaovisao, chavevisao, QStringLiteral("todos")));
    const auto [primeiro, ultimo] = visoes::diasbusca(v, hoje);
    QPointer<frmprincipal> janela(this);
    QThread* t = QThread::create([=] {
        // The window outlives the thread (its destructor waits for it), so a call queued to it is safe.
        const auto entrega = [&](busca::parte&& p) {
            auto q = std::make_shared<busca::parte>(std::move(p));
            QMetaObject::invokeMethod(
                janela.data(),
                [janela, geracao, q] {
                    if (janela)
                        janela->receberparte(geracao, *q);
                },
                Qt::QueuedConnection);
        };
        auto r = std::make_shared<busca::resultado>(
            busca::buscaremetapas(arquivo, texto, primeiro, ultimo, comindice, *cancelado, entrega));
        if (r->cancelada)
            return;
        QMetaObject::invokeMethod(
            janela.data(),
            [janela, geracao, r] {
                if (janela)
                    janela->concluirbusca(geracao, *r);
            },
            Qt::QueuedConnection);
    });
    m_buscas.append(t);
    connect(t, &QThread::finished, this, [this, t] {
        m_buscas.removeOne(t);
        t->deleteLater();
    });
    t->start();
}

void frmprincipal::receberparte(quint64 geracao, const busca::parte& p)
{
    if (geracao != m_geracaobusca || m_barrabusca->isHidden())
        return;
    modelolista* modelo = m_lista->modelo();
    if (!m_partemostrada || p.recomeco) {
        // The first part takes the place of what the list showed: the view, or the previous text's rows.
        modelo->iniciarcarga(relogio::hoje());
        modelo->acrescentar(p);
        modelo->definirrepeticoes(repeticao::todas());
        modelo->concluircarga();
        m_partemostrada = true;
        m_versaolista = m_versaobusca;
    } else if (p.linhas() > 0) {
        modelo->iniciaracrescimo(p.linhas());
        modelo->acrescentar(p);
        modelo->concluiracrescimo();
    }
    m_achados = modelo->rowCount();
    m_estatus->setText(QStringLiteral("%1 found so far, still searching...").arg(m_achados));
}

void frmprincipal::concluirbusca(quint64 geracao, const busca::resultado& r)
{
    if (geracao != m_geracaobusca || m_barrabusca->isHidden())
        return;
    m_cancelarbusca.reset();
    if (r.indicefalhou)
        busca::desconfiar();
    modelolista* modelo = m_lista->modelo();
    if (!r.erro.isEmpty()) {
        modelo->limpar();
        m_achados = 0;
        // An unopened connection was already reported by conectarbanco; anything else is said here.
        if (modgeral::conexao().isOpen())
            mensagem::mostrar(this, mensagem::Icone::Critico, QStringLiteral("Erro"),
                              QStringLiteral("The following error occurred: ") + r.erro);
        return;
    }
    m_achados = modelo->rowCount();
    m_totalvisao = r.total;
    m_estatus->setText(QStringLiteral("%1 of %2 reminders").arg(m_achados).arg(m_totalvisao));
    // Why repeating reminders still show passed dates, while it lasts.
    if (const QString motivo = repeticao::motivo(); !motivo.isEmpty())
        m_barrastatus->definirtexto(motivo);
}

void frmprincipal::preencherlista()
{
    modelolista* modelo = m_lista->modelo();
    const QDate hoje = relogio::hoje();
    modelo->iniciarcarga(hoje);
    // A value edited from outside matches no view; the list then shows every reminder.
    const int v = visoes::porvalor(configuracoes::ler(secaovisao, chavevisao, QStringLiteral("todos")));

    modgeral::conectarbanco();
    // Taken before the rows are read: a save by someone else from here on shows as a change at the next
    // activation, at worst one reload too many.
    m_versaolista = versaobanco::atual();
    const bool filtrada = !m_barrabusca->isHidden();
    try {
        visoes::abrir(v, hoje);
        if (filtrada) {
            m_achados = m_totalvisao = modgeral::registros->RecordCount();
            m_estatus->setText(QStringLiteral("%1 of %2 reminders").arg(m_achados).arg(m_totalvisao));
        }

        conjuntoregistros& r = *modgeral::registros;
        const int id = r.indice(QStringLiteral("id"));
        const int data = r.indice(QStringLiteral("Data"));
        const int titulo = r.indice(QStringLiteral("titulo"));
        const qint64 total = r.RecordCount();
        m_barra->setRange(0, int(total + 1));
        m_barra->show();
        modelo->reservar(total);
        // Every value the bar takes repaints it, and the list under it, at once. So it takes the position of
        // the row being added a few times a second, which keeps it moving through a long load at no cost per
        // row, and the last row's position at the end.
        QElapsedTimer desdebarra;
        desdebarra.start();
        while (!r.fim()) {
            const qint64 posicao = r.AbsolutePosition();
            if ((posicao & 0xFF) == 0 && desdebarra.elapsed() >= 40) {
                m_barra->setValue(int(posicao));
                desdebarra.start();
            }
            modelo->acrescentar(r, id, data, titulo);
            r.MoveNext();
        }
        if (r.AbsolutePosition() > 0)
            m_barra->setValue(int(r.AbsolutePosition()));
        modelo->definirrepeticoes(repeticao::todas());
    } catch (const falhabanco& e) {
        // An unopened connection was already reported by conectarbanco; anything else is said here.
        if (modgeral::conexao().isOpen())
            mensagem::mostrar(this, mensagem::Icone::Critico, QStringLiteral("Erro"),
                              QStringLiteral("The following error occurred: ") + e.descricao());
    }
    modelo->concluircarga();
    m_barra->hide();
    // Why repeating reminders still show passed dates, while it lasts.
    if (const QString motivo = repeticao::motivo(); !motivo.isEmpty())
        m_barrastatus->definirtexto(motivo);
}

QString frmprincipal::descricaolista() const
{
    if (m_barrabusca->isHidden())
        return m_estatus->text();
    return m_estatusvisao + QStringLiteral(" - filtered by \"") + m_textobusca->text() +
           QStringLiteral("\": %1 of %2 reminders").arg(m_achados).arg(m_totalvisao);
}

void frmprincipal::abrirbusca()
{
    if (m_barrabusca->isHidden()) {
        m_estatusvisao = m_estatus->text();
        m_barrabusca->show();
        m_lista->setGeometry(0, px(915) + alturabusca, px(8175), px(4935) - alturabusca);
        // With no text the list already shows what the bar would: no need to read it again.
        if (m_textobusca->text().isEmpty()) {
            m_achados = m_totalvisao = m_lista->modelo()->rowCount();
            m_estatus->setText(QStringLiteral("%1 of %2 reminders").arg(m_achados).arg(m_totalvisao));
        } else {
            carregarlista();
        }
    }
    m_textobusca->setFocus();
    m_textobusca->selectAll();
}

void frmprincipal::fecharbusca()
{
    if (m_barrabusca->isHidden())
        return;
    m_esperabusca->stop();
    m_barrabusca->hide();
    m_lista->setGeometry(0, px(915), px(8175), px(4935));
    m_estatus->setText(m_estatusvisao);
    if (!m_textobusca->text().isEmpty())
        carregarlista();
    m_lista->setFocus();
}

void frmprincipal::Toolbar_ButtonClick(const QString& chave)
{
    if (chave == QLatin1String("novo"))
        comandoslembrete::novo(*this);
    else if (chave == QLatin1String("editar"))
        comandoslembrete::editar(*this);
    else if (chave == QLatin1String("remover"))
        comandoslembrete::remover(*this);
    else if (chave == QLatin1String("preferencias"))
        comandospreferencias::mostrar();
    else if (chave == QLatin1String("sobre"))
        comandosferramentas::sobre();
}

void frmprincipal::aojanelaativa(QWindow* janela)
{
    // Activation, as the program sees it, is coming back to this window from another of the program's windows
    // (or being shown the first time), not switching in from another application.
    if (!janela)
        return;
    QWindow* anterior = m_ultimaativa;
    m_ultimaativa = janela;
    if (janela != windowHandle())
        return;
    // Reminders saved meanwhile by another copy of the program or from the command line show up when the user
    // comes back, from any window or application; an unchanged file keeps the list, its scroll and selection.
    const bool recarregar = versaobanco::atual() != m_versaolista;
    if (recarregar)
        carregarlista();
    if (recarregar || !m_jaativada || anterior != janela) {
        m_jaativada = true;
        CarregarConfigSoft();
    }
}

void frmprincipal::closeEvent(QCloseEvent* evento)
{
    // Unload the other windows, most recently loaded first; stop at this window, whose unloading is under way,
    // or at a window that refuses to close.
    qsizetype n = formularios::carregados().size();
    while (n > 0) {
        QWidget* janela = formularios::carregados().value(n - 1);
        if (janela == this || !formularios::descarregar(janela))
            break;
        if (formularios::carregados().size() == n)
            break;
        --n;
    }
    evento->accept();
}

void frmprincipal::CarregarConfigSoft()
{
    const auto ler = [](const char* chave, const char* padrao) {
        return configuracoes::ler(cores::secao(), QLatin1String(chave), QLatin1String(padrao));
    };
    // Texts edited outside the program that are not numbers fall back to the defaults.
    QFont fonte = m_lista->font();
    fonte.setPointSizeF(cores::lertamanho(ler(cores::tamanhofonte, cores::padraotamanho), cores::padraotamanho));
    fonte.setFamily(ler(cores::fontenome, cores::padraofonte));
    m_lista->setFont(fonte);
    QPalette paleta = m_lista->palette();
    paleta.setColor(QPalette::Text,
                    corqt::cor(cores::lercor(ler(cores::corfonte, cores::padraocorfonte), cores::padraocorfonte)));
    m_lista->setPalette(paleta);
    const QString fundo1 = ler(cores::corfundo1, cores::padraocorfundo);
    const QString fundo2 = ler(cores::corfundo2, cores::padraocorfundo);
    listrarlinhas(m_lista, cores::lercor(fundo1, cores::padraocorfundo), cores::lercor(fundo2, cores::padraocorfundo));
    QCoreApplication::processEvents();
}

void frmprincipal::listrarlinhas(listalembretes* lista, qint32 cor1, qint32 cor2)
{
    // The list always shows the report view; with no first row to measure, an earlier tile stays as it is.
    const QAbstractItemModel* modelo = lista->model();
    if (!modelo || modelo->rowCount() == 0)
        return;
    // Measured with the font just set: the view lays its rows out again before answering.
    const int h = lista->visualRect(modelo->index(0, 0)).height();
    if (h <= 0)
        return;
    QPixmap ladrilho(10, 2 * h);
    ladrilho.fill(corqt::cor(cor1));
    {
        QPainter p(&ladrilho);
        p.fillRect(0, h, ladrilho.width(), h, corqt::cor(cor2));
    }
    listras::de(lista)->definir(ladrilho);
}
