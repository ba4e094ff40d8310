// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/frmpreferencias.h"

#include "platform/configuracoes.h"
#include "platform/formularios.h"
#include "platform/fundo.h"
#include "preferences/botaocor.h"
#include "preferences/cores.h"
#include "preferences/corqt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

using formularios::px;

namespace {

struct chavesgrupo {
    const char* indice;
    const char* cor;
};

// By swatch array: where its chosen index and its colour are stored.
constexpr chavesgrupo chaves[] = {{cores::corescolhidafonte, cores::corfonte},
                                  {cores::corescolhida, cores::corfundo1},
                                  {cores::corescolhida2, cores::corfundo2}};

QString ler(const char* chave, const char* padrao)
{
    return configuracoes::ler(cores::secao(), QLatin1String(chave), QLatin1String(padrao));
}

void gravar(const char* chave, const QString& texto)
{
    configuracoes::gravar(cores::secao(), QLatin1String(chave), texto);
}

// Four swatches of the palette, so the window is told apart from the others in the task bar.
QIcon icone()
{
    QPixmap p(16, 16);
    QPainter pintor(&p);
    pintor.fillRect(0, 0, 8, 8, corqt::cor(cores::paleta[7]));
    pintor.fillRect(8, 0, 8, 8, corqt::cor(cores::paleta[10]));
    pintor.fillRect(0, 8, 8, 8, corqt::cor(cores::paleta[6]));
    pintor.fillRect(8, 8, 8, 8, corqt::cor(cores::paleta[11]));
    return QIcon(p);
}

// A family name without the foundry tag that the font database adds when several foundries make a family of the
// same name ("C059 [urw]"): the user picks the family, and the font machinery picks among its makers.
QString semfabricante(const QString& familia)
{
    if (!familia.endsWith(QLatin1Char(']')))
        return familia;
    const qsizetype abre = familia.lastIndexOf(QLatin1String(" ["));
    return abre > 0 ? familia.left(abre) : familia;
}

// Whether o is w or belongs to it, its pop-up windows included.
bool dentrode(const QObject* o, const QObject* w)
{
    for (; o; o = o->parent())
        if (o == w)
            return true;
    return false;
}

} // namespace

frmpreferencias::frmpreferencias(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmpreferencias"));
    setWindowTitle(QStringLiteral("Preferences of software"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(icone());
    setFixedSize(px(6390), px(6045));
    if (QScreen* tela = screen())
        move(tela->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    montarcontroles();
    Form_Load();
}

QLabel* frmpreferencias::rotulo(const char* nome, const QString& texto, int esquerda, int topo, int largura, int altura,
                                bool faixa)
{
    auto* l = new QLabel(texto, this);
    l->setObjectName(QLatin1String(nome));
    l->setGeometry(px(esquerda), px(topo), px(largura), px(altura));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    if (faixa) {
        // A heading band: light yellow, boxed, bold.
        l->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 9.75, true));
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
        p.setColor(QPalette::Window, corqt::cor(0xC0FFFF));
    } else {
        l->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 12));
    }
    l->setPalette(p);
    return l;
}

QComboBox* frmpreferencias::combo(const char* nome, const QString& rotulo, int esquerda, int topo, int largura)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(nome));
    c->setAccessibleName(rotulo);
    c->setGeometry(px(esquerda), px(topo), px(largura), px(360));
    c->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 9.75));
    QPalette p = c->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    c->setPalette(p);
    // Editable only so that a stored text missing from the list can still be shown; a read-only edit with no
    // completer and no insertion takes no typed, pasted or dropped text.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->lineEdit()->setReadOnly(true);
    c->installEventFilter(this);
    c->lineEdit()->installEventFilter(this);
    return c;
}

QButtonGroup* frmpreferencias::amostras(QWidget* quadro, const char* nome, const QString& rotulo, int colunas,
                                        int esquerda, int passo, int topo)
{
    auto* grupo = new QButtonGroup(this);
    grupo->setObjectName(QLatin1String(nome));
    grupo->setExclusive(true);
    for (int i = 0; i < cores::quantidade; ++i) {
        const int linha = i / colunas;
        const int coluna = i % colunas;
        auto* b = new botaocor(corqt::cor(cores::paleta[size_t(i)]), quadro);
        b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nome)).arg(i));
        b->setProperty("Index", i);
        b->setAccessibleName(QStringLiteral("%1 %2").arg(rotulo).arg(i));
        b->setGeometry(px(esquerda + passo * coluna), px(topo + 480 * linha), px(495), px(375));
        grupo->addButton(b, i);
    }
    return grupo;
}

void frmpreferencias::montarcontroles()
{
    rotulo("Label1", QStringLiteral("> settings of font"), 120, 120, 6135, 300, true);
    const QString tamanho = QStringLiteral("Size of the font:");
    rotulo("Label2", tamanho, 120, 480, 2055, 255, false);
    m_tamanho = combo("cboftamanho", tamanho, 2280, 480, 1095);
    for (int t = 8; t <= 22; ++t)
        m_tamanho->addItem(QString::number(t));

    const QString fonte = QStringLiteral("Name of the fonte:");
    rotulo("Label3", fonte, 120, 1080, 2175, 255, false);
    m_fonte = combo("cboffonte", fonte, 2280, 1080, 3975);

    const QString corfonte = QStringLiteral("Color of the font:");
    rotulo("Label4", corfonte, 120, 1680, 1935, 255, false);
    auto* frame3 = new QGroupBox(this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    frame3->setGeometry(px(2280), px(1680), px(3975), px(1455));
    m_amostras[grupocor::corfonte] = amostras(frame3, "optcorfonte", corfonte, 6, 120, 600, 360);

    rotulo("Label5", QStringLiteral("> Background color"), 120, 3240, 6135, 300, true);
    auto* framecor1 = new QGroupBox(QStringLiteral("Color 1"), this);
    framecor1->setObjectName(QStringLiteral("Framecor1"));
    framecor1->setGeometry(px(120), px(3600), px(2655), px(1695));
    m_amostras[grupocor::corfundo1] = amostras(framecor1, "optcorfundo1", framecor1->title(), 4, 120, 600, 240);
    auto* framecor2 = new QGroupBox(QStringLiteral("Color 2"), this);
    framecor2->setObjectName(QStringLiteral("Framecor2"));
    framecor2->setGeometry(px(3120), px(3600), px(3135), px(1695));
    m_amostras[grupocor::corfundo2] = amostras(framecor2, "optcorfundo2", framecor2->title(), 4, 240, 720, 240);
    // The frame's line runs through the middle of its caption, so the first row of swatches, placed just under the
    // caption, stays inside the frame instead of covering its line.
    for (QGroupBox* quadro : {frame3, framecor1, framecor2})
        quadro->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
                                             " margin-top: 0.5em; }"
                                             "QGroupBox::title { subcontrol-origin: margin; left: 6px;"
                                             " padding: 0 2px; }"));

    m_sair = new QPushButton(QStringLiteral("Save and exit"), this);
    m_sair->setObjectName(QStringLiteral("cmdsair"));
    m_sair->setAccessibleName(m_sair->text());
    m_sair->setGeometry(px(1680), px(5520), px(2895), px(375));
    m_sair->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 9.75));
    connect(m_sair, &QPushButton::clicked, this, [this] {
        // Taking the focus first makes a combo that still holds it store its pick.
        m_sair->setFocus(Qt::OtherFocusReason);
        close();
    });

    for (int g = 0; g < grupos; ++g)
        connect(m_amostras[size_t(g)], &QButtonGroup::idClicked, this, [this, g](int i) { opt_Click(grupocor(g), i); });

    m_tamanho->setFocus(Qt::OtherFocusReason);
}

void frmpreferencias::Form_Load()
{
    // A missing or unreadable picture leaves the plain background.
    fundo::aplicar(this);
    pegarfontes();
    escolher(grupocor::corfundo1, ler(cores::corescolhida, cores::padraoescolhidafundo));
    escolher(grupocor::corfundo2, ler(cores::corescolhida2, cores::padraoescolhidafundo));
    const QString tamanho = ler(cores::tamanhofonte, cores::padraotamanho);
    const QString fonte = ler(cores::fontenome, cores::padraofonte);
    mostrartexto(m_tamanho, tamanho);
    mostrartexto(m_fonte, fonte);
    escolher(grupocor::corfonte, ler(cores::corescolhidafonte, cores::padraoescolhidafonte));
}

void frmpreferencias::pegarfontes()
{
    m_fonte->clear();
    QStringList nomes;
    for (const QString& f : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(f))
            nomes.append(semfabricante(f));
    std::sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    nomes.removeDuplicates();
    m_fonte->addItems(nomes);
}

void frmpreferencias::mostrartexto(QComboBox* combo, const QString& texto)
{
    int i = combo->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A name stored with a foundry tag is its family's entry.
    if (i < 0 && combo == m_fonte)
        i = combo->findText(semfabricante(texto), Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(i);
    if (i < 0)
        combo->setEditText(texto);
}

void frmpreferencias::escolher(grupocor grupo, const QString& indice)
{
    const auto i = cores::lerindice(indice);
    if (!i)
        return;
    QAbstractButton* escolhido = m_amostras[size_t(grupo)]->button(*i);
    escolhido->setChecked(true);
    // Tab enters each array once, on its chosen swatch; the arrow keys move inside it.
    for (QAbstractButton* b : m_amostras[size_t(grupo)]->buttons())
        b->setFocusPolicy(b == escolhido ? Qt::StrongFocus : Qt::ClickFocus);
    opt_Click(grupo, *i);
}

void frmpreferencias::opt_Click(grupocor grupo, int indice)
{
    gravar(chaves[grupo].indice, QString::number(indice));
    gravar(chaves[grupo].cor, QString::number(cores::paleta[size_t(indice)]));
}

void frmpreferencias::LostFocus(QComboBox* combo)
{
    gravar(combo == m_tamanho ? cores::tamanhofonte : cores::fontenome, combo->currentText());
}

bool frmpreferencias::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* combo = qobject_cast<QComboBox*>(objeto);
    if (!combo && objeto->parent())
        combo = qobject_cast<QComboBox*>(objeto->parent());
    if (combo && (combo == m_tamanho || combo == m_fonte)) {
        if (evento->type() == QEvent::KeyPress) {
            // Every typed character is dropped; keys that move the focus or through the list still work.
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            if (!tecla->text().isEmpty() && tecla->key() != Qt::Key_Tab && tecla->key() != Qt::Key_Backtab)
                return true;
        } else if (evento->type() == QEvent::FocusOut && objeto == combo) {
            // Opening the drop-down list, and the list taking the focus, is not leaving the combo.
            if (static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason &&
                !dentrode(QApplication::focusWidget(), combo))
                LostFocus(combo);
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmpreferencias::closeEvent(QCloseEvent* evento)
{
    // Closed from the title bar, a pick still in the focused combo is stored as "Save and exit" would.
    if (isActiveWindow() && m_sair)
        m_sair->setFocus(Qt::OtherFocusReason);
    QWidget::closeEvent(evento);
}
