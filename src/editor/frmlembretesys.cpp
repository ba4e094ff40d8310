// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/frmlembretesys.h"

#include "editor/caixadescricao.h"
#include "lista/janelaprincipal.h"
#include "platform/caixadata.h"
#include "platform/formularios.h"
#include "platform/fundo.h"
#include "platform/mensagem.h"
#include "platform/relogio.h"
#include "store/datas.h"
#include "store/falhabanco.h"
#include "store/modgeral.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <limits>

using formularios::px;

namespace {

// Left untouched in add mode, this text is stored as the reminder's description, its CR LF
// included.
const QString textoinicialdescricao = QStringLiteral("It types here a description for its reminder\r\n");

// Position and size go through px() before use. The parent given here owns the label, so callers
// may drop the returned pointer.
QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, int esquerda, int topo, int largura, int altura,
               bool negrito)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    l->setGeometry(px(esquerda), px(topo), px(largura), px(altura));
    l->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 9.75, negrito));
    l->setAutoFillBackground(false); // transparent over the background picture
    return l;
}

// Base is the colour a text box paints behind its text; setting it keeps the box white whatever
// the desktop theme. palette() gives a read-only reference, hence the copy.
void fundobranco(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, Qt::white);
    w->setPalette(p);
}

} // namespace

frmlembretesys::frmlembretesys(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmlembretesys"));
    setWindowTitle(legendaadicionar());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 8.25));
    // Taller than designed by the repeat row, which sits between the description and the buttons.
    setFixedSize(px(8730), px(4320));
    montarcontroles();

    if (QScreen* tela = screen()) {
        const QRect area = tela->availableGeometry();
        move(area.center() - rect().center());
    }

    Form_Load();
}

// cmdacao_Click compares the window title with this text to choose the mode, so a window given
// some other caption saves as an edit.
QString frmlembretesys::legendaadicionar()
{
    return QStringLiteral("Add reminder");
}

QString frmlembretesys::legendaeditar()
{
    return QStringLiteral("Edit reminder");
}

void frmlembretesys::montarcontroles()
{
    m_calendario = new QCalendarWidget(this);
    m_calendario->setObjectName(QStringLiteral("calendario"));
    m_calendario->setGeometry(0, 0, px(3720), px(3900));
    m_calendario->setSelectedDate(relogio::hoje());
    m_calendario->setAccessibleName(QStringLiteral("* Click in the date in the calendar to the side"));
    if (QWidget* grade = m_calendario->focusProxy()) // the day grid is what takes the focus
        grade->setAccessibleName(m_calendario->accessibleName());
    connect(m_calendario, &QCalendarWidget::clicked, this, [this] { calendario_DateClick(); });
    connect(m_calendario, &QCalendarWidget::activated, this, [this] { calendario_DateClick(); });

    rotulo(this, "Label1", QStringLiteral("Date of reminder:"), 3720, 120, 1935, 255, true);

    m_txtdata = new caixadata(this);
    m_txtdata->setObjectName(QStringLiteral("txtdata"));
    m_txtdata->setGeometry(px(5760), px(120), px(2895), px(315));
    m_txtdata->setAccessibleName(QStringLiteral("Date of reminder:"));

    QLabel* l2 = rotulo(this, "Label2", QStringLiteral("* Click in the date in the calendar to the side"), 3720, 480,
                        4935, 255, false);
    l2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    rotulo(this, "Label4", QStringLiteral("Heading of the reminder:"), 3720, 840, 3975, 255, true);

    m_txttitulo = new QLineEdit(this);
    m_txttitulo->setObjectName(QStringLiteral("txttitulo"));
    m_txttitulo->setGeometry(px(3720), px(1200), px(4935), px(285));
    // A heading of any length is shown and stored whole, not cut at the box's usual 32,767 characters.
    m_txttitulo->setMaxLength(std::numeric_limits<int>::max());
    m_txttitulo->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 9.75));
    m_txttitulo->setAccessibleName(QStringLiteral("Heading of the reminder:"));
    fundobranco(m_txttitulo);

    rotulo(this, "Label3", QStringLiteral("Description of the reminder:"), 3720, 1560, 3495, 255, true);

    m_txtdesc = new caixadescricao(this);
    m_txtdesc->setObjectName(QStringLiteral("txtdesc"));
    m_txtdesc->setGeometry(px(3720), px(1920), px(4935), px(1455));
    m_txtdesc->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 9.75));
    m_txtdesc->setAccessibleName(QStringLiteral("Description of the reminder:"));
    fundobranco(m_txtdesc);

    m_cmdacao = new QPushButton(legendaadicionar(), this);
    m_cmdacao->setObjectName(QStringLiteral("cmdacao"));
    QLabel* l5 = rotulo(this, "lblrepeticao", QStringLiteral("Repeats:"), 3720, 3510, 975, 255, true);
    m_cborepeticao = new QComboBox(this);
    m_cborepeticao->setObjectName(QStringLiteral("cborepeticao"));
    m_cborepeticao->setGeometry(px(4740), px(3480), px(2055), px(315));
    m_cborepeticao->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 9.75));
    m_cborepeticao->setAccessibleName(QStringLiteral("Repeats"));
    const std::pair<const char*, regras::escolha> escolhas[] = {{"Never", regras::escolha::nunca},
                                                                {"Every day", regras::escolha::dia},
                                                                {"Every week", regras::escolha::semana},
                                                                {"Every month", regras::escolha::mes},
                                                                {"Every year", regras::escolha::ano}};
    for (const auto& [texto, e] : escolhas)
        m_cborepeticao->addItem(QLatin1String(texto), int(e));
    l5->setBuddy(m_cborepeticao);
    connect(m_cborepeticao, &QComboBox::currentIndexChanged, this, [this] { ajustarintervalo(); });

    m_spnintervalo = new QSpinBox(this);
    m_spnintervalo->setObjectName(QStringLiteral("spnintervalo"));
    m_spnintervalo->setGeometry(px(6900), px(3480), px(1755), px(315));
    m_spnintervalo->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 9.75));
    m_spnintervalo->setRange(1, 99);
    m_spnintervalo->setPrefix(QStringLiteral("Every "));
    m_spnintervalo->setAccessibleName(QStringLiteral("Interval"));
    m_spnintervalo->hide();
    connect(m_spnintervalo, &QSpinBox::valueChanged, this, [this] { ajustarintervalo(); });

    m_cmdacao->setGeometry(px(4320), px(3900), px(2055), px(375));
    m_cmdacao->setAutoDefault(false);
    connect(m_cmdacao, &QPushButton::clicked, this, [this] { cmdacao_Click(); });

    m_cmdcancelar = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdcancelar->setObjectName(QStringLiteral("cmdcancelar"));
    m_cmdcancelar->setGeometry(px(6480), px(3900), px(1575), px(375));
    m_cmdcancelar->setAutoDefault(false);
    connect(m_cmdcancelar, &QPushButton::clicked, this, [this] { close(); });
    // The repeat row is reached after the description, as it is laid out.
    setTabOrder(m_txtdesc, m_cborepeticao);
    setTabOrder(m_cborepeticao, m_spnintervalo);
    setTabOrder(m_spnintervalo, m_cmdacao);
}

void frmlembretesys::Form_Load()
{
    // Each step goes on whatever the one before did; conectarbanco reports its own failure.
    fundo::aplicar(this);
    m_txtdesc->setText(textoinicialdescricao);
    m_txtdata->setText(datas::textoexibicao(relogio::hoje()));
    mostrarregra(std::nullopt);
    modgeral::conectarbanco();
}

void frmlembretesys::mostrarregra(const std::optional<repeticao::repeticaogravada>& regra)
{
    // The custom choice exists only while a rule the editor cannot show is on screen.
    const int personalizada = m_cborepeticao->findData(int(regras::escolha::personalizada));
    if (personalizada >= 0)
        m_cborepeticao->removeItem(personalizada);
    int intervalo = 1;
    const regras::escolha e =
        regra ? regras::decompor(regra->regra, datas::lerarmazenado(regra->ancora), intervalo) : regras::escolha::nunca;
    if (e == regras::escolha::personalizada)
        m_cborepeticao->addItem(QStringLiteral("Custom (as imported)"), int(e));
    m_regralida = regra;
    m_escolhamostrada = int(e);
    m_intervalomostrado = intervalo;
    m_spnintervalo->setValue(intervalo);
    m_cborepeticao->setCurrentIndex(m_cborepeticao->findData(int(e)));
    ajustarintervalo();
}

void frmlembretesys::ajustarintervalo()
{
    const auto e = regras::escolha(m_cborepeticao->currentData().toInt());
    static const char* const unidades[] = {"", "day", "week", "month", "year"};
    const bool propria = e != regras::escolha::nunca && e != regras::escolha::personalizada;
    if (propria)
        m_spnintervalo->setSuffix(QLatin1Char(' ') + QLatin1String(unidades[int(e)]) +
                                  (m_spnintervalo->value() == 1 ? QString() : QStringLiteral("s")));
    m_spnintervalo->setVisible(propria);
}

std::optional<repeticao::repeticaogravada> frmlembretesys::regraescolhida(const QDate& dia) const
{
    const auto e = regras::escolha(m_cborepeticao->currentData().toInt());
    const bool mesmaescolha = int(e) == m_escolhamostrada &&
                              (e == regras::escolha::personalizada || m_spnintervalo->value() == m_intervalomostrado);
    const bool mesmadata = m_txtdata->text() == m_datamostrada;
    if (mesmaescolha && mesmadata)
        return m_regralida;
    if (e == regras::escolha::personalizada)
        return m_regralida ? std::optional(repeticao::reancorada(*m_regralida, dia)) : std::nullopt;
    return repeticao::escolhida(e, m_spnintervalo->value(), dia);
}

// Replaces whatever the date box held, typed text included, with the chosen day in display form.
void frmlembretesys::calendario_DateClick()
{
    m_txtdata->setText(datas::textoexibicao(m_calendario->selectedDate()));
}

// The checks run in order and the first that fails ends the save with its own message, before the
// database is touched.
void frmlembretesys::cmdacao_Click()
{
    const QString aviso = QStringLiteral("Aviso");
    if (m_txtdata->text().trimmed().isEmpty()) {
        mensagem::mostrar(this, mensagem::Icone::Aviso, aviso, QStringLiteral("The field date cannot be empty!"));
        return;
    }
    // Trimming serves the test alone: a heading typed with leading spaces is stored with them.
    if (m_txttitulo->text().trimmed().isEmpty()) {
        mensagem::mostrar(this, mensagem::Icone::Aviso, aviso, QStringLiteral("The field heading cannot be empty!"));
        return;
    }
    // A date that does not exist would be stored as an unreadable row; refuse it while the user can fix it.
    if (!datas::lerexibicao(m_txtdata->text()).isValid()) {
        mensagem::mostrar(this, mensagem::Icone::Aviso, aviso, QStringLiteral("The typed date is invalid!"));
        return;
    }
    // Letter case in the caption does not matter. A caption other than the add one leads to
    // editar(), which takes its row from modgeral::consultaedicao, so that key must be set before
    // the user can save.
    if (windowTitle().toLower() == legendaadicionar().toLower())
        adicionar();
    else
        editar();
}

// Expects a date that lerexibicao can read, which cmdacao_Click has checked before adicionar()
// gets here. Heading and description are taken exactly as they stand in the boxes.
lembrete frmlembretesys::dadosdigitados() const
{
    return lembrete{datas::textoarmazenado(datas::lerexibicao(m_txtdata->text())), m_txttitulo->text(),
                    m_txtdesc->Text()};
}

void frmlembretesys::preencher(const lembrete& textos, const lembretegravado& gravado,
                               const std::optional<repeticao::repeticaogravada>& regra)
{
    // A stored text that is no date is shown as it is, so the user sees it and can correct it.
    const QDate dia = datas::lerarmazenado(textos.data);
    m_datamostrada = dia.isValid() ? datas::textoexibicao(dia) : textos.data;
    m_titulomostrado = textos.titulo;
    m_gravado = gravado;
    m_txtdata->setText(m_datamostrada);
    m_txttitulo->setText(m_titulomostrado);
    m_txtdesc->setText(textos.descricao);
    mostrarregra(regra);
}

void frmlembretesys::falha(const QString& titulo, const QString& descricao)
{
    mensagem::mostrar(this, mensagem::Icone::Critico, titulo,
                      QStringLiteral("The following error occurred: ") + descricao);
}

void frmlembretesys::adicionar()
{
    try {
        modgeral::conectarbanco();
        const lembrete novo = dadosdigitados();
        const auto regra = repeticao::escolhida(regras::escolha(m_cborepeticao->currentData().toInt()),
                                                m_spnintervalo->value(), datas::lerexibicao(m_txtdata->text()));
        lembretes::numatransacao([&] {
            const qint64 chave = lembretes::adicionar(novo);
            if (regra)
                repeticao::gravar(chave, regra);
        });
        mensagem::mostrar(this, mensagem::Icone::Informacao, QStringLiteral("cadastrado"),
                          QStringLiteral("Successfully registered in cadastre reminder!"));
        if (janelaprincipal* principal = janelaprincipal::principal())
            principal->carregarlista();
        close();
    } catch (const falhabanco& e) {
        falha(QStringLiteral("Error"), e.descricao());
    } catch (const std::exception& e) {
        falha(QStringLiteral("Error"), QString::fromLocal8Bit(e.what()));
    }
}

void frmlembretesys::editar()
{
    try {
        modgeral::conectarbanco();
        // Only what the user changed is written: a field left alone keeps its stored bytes, even those another
        // program wrote that are no valid text.
        alteracoes novos;
        if (m_txtdata->text() != m_datamostrada)
            novos.data = datas::textoarmazenado(datas::lerexibicao(m_txtdata->text()));
        if (m_txttitulo->text() != m_titulomostrado)
            novos.titulo = m_txttitulo->text();
        if (m_txtdesc->alterado())
            novos.descricao = m_txtdesc->Text();
        // The row the Edit command opened, by its key: other reminders with the same title stay as they are. If
        // another window changed it meanwhile, its change is kept and this save refused.
        const qint64 chave = modgeral::consultaedicao;
        const auto regra = regraescolhida(datas::lerexibicao(m_txtdata->text()));
        lembretes::numatransacao([&] {
            lembretes::atualizar(chave, m_gravado, novos);
            repeticao::conferir(chave, m_regralida);
            if (regra != m_regralida)
                repeticao::gravar(chave, regra);
        });
        mensagem::mostrar(this, mensagem::Icone::Informacao, QStringLiteral("cadastrado"),
                          QStringLiteral("Successfully edited reminder!"));
        if (janelaprincipal* principal = janelaprincipal::principal())
            principal->carregarlista();
        close();
    } catch (const falhabanco& e) {
        falha(QStringLiteral("Erro"), e.descricao());
    } catch (const std::exception& e) {
        falha(QStringLiteral("Erro"), QString::fromLocal8Bit(e.what()));
    }
}
