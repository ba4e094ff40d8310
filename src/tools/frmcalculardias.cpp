// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/frmcalculardias.h"

#include "platform/caixadata.h"
#include "platform/formularios.h"
#include "platform/fundo.h"
#include "platform/mensagem.h"
#include "store/datas.h"
#include "tools/janelaferramenta.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using janelaferramenta::posicionar;

namespace {

QLabel* rotulo(QWidget* janela, const char* nome, const QString& texto, int x, int y, int largura, int altura)
{
    auto* l = new QLabel(texto, janela);
    posicionar(l, QLatin1String(nome), x, y, largura, altura);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 9.75, true));
    return l;
}

} // namespace

frmcalculardias::frmcalculardias(QWidget* parent) : QWidget(parent)
{
    janelaferramenta::preparar(this, QStringLiteral("frmcalculardias"), QStringLiteral("Calculator of days"), 6300,
                               3150, QStringLiteral("calculadora"), janelaferramenta::Borda::Dialogo);

    QLabel* inicial = rotulo(this, "Label1", QStringLiteral("Initial date:"), 120, 240, 2895, 255);
    QLabel* final_ = rotulo(this, "Label2", QStringLiteral("Final date:"), 3240, 240, 2895, 255);

    m_inicio = new caixadata(this);
    posicionar(m_inicio, QStringLiteral("txtinicio"), 240, 600, 2655, 315);
    // The label must exist first: the box takes its accessible name from the label's text, and the
    // label takes the box as its buddy.
    m_inicio->setAccessibleName(inicial->text());
    inicial->setBuddy(m_inicio);

    m_fim = new caixadata(this);
    posicionar(m_fim, QStringLiteral("txtfim"), 3480, 600, 2655, 315);
    m_fim->setAccessibleName(final_->text());
    final_->setBuddy(m_fim);

    m_calcular = new QPushButton(QStringLiteral("To calculate the number of days"), this);
    posicionar(m_calcular, QStringLiteral("cmdcalcular"), 1920, 1320, 2655, 375);
    m_calcular->setAccessibleName(m_calcular->text());
    m_calcular->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 8.25));
    janelaferramenta::caberlegenda(m_calcular);
    connect(m_calcular, &QPushButton::clicked, this, [this] { cmdcalcular_Click(); });

    QLabel* resultado =
        rotulo(this, "Label3", QStringLiteral("Number of days between the dates:"), 120, 2040, 6015, 255);

    m_dias = new QLineEdit(this);
    posicionar(m_dias, QStringLiteral("txtdias"), 120, 2520, 6015, 285);
    m_dias->setReadOnly(true);
    m_dias->setAlignment(Qt::AlignCenter);
    m_dias->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 9.75));
    // Starting from the field's own palette changes the base colour alone and keeps its other
    // colours.
    QPalette branco = m_dias->palette();
    branco.setColor(QPalette::Base, Qt::white);
    m_dias->setPalette(branco);
    m_dias->setAccessibleName(resultado->text());
    resultado->setBuddy(m_dias);

    Form_Load();
}

void frmcalculardias::Form_Load()
{
    fundo::aplicar(this);
}

void frmcalculardias::cmdcalcular_Click()
{
    const QDate inicio = datas::lerexibicao(m_inicio->text());
    const QDate fim = datas::lerexibicao(m_fim->text());
    // One message serves both boxes. Returning here leaves the result of an earlier calculation in
    // m_dias.
    if (!inicio.isValid() || !fim.isValid()) {
        mensagem::mostrar(this, mensagem::Icone::Aviso, QStringLiteral("Erro"),
                          QStringLiteral("The typed date is invalid!"));
        return;
    }
    // daysTo() is signed and leaves out the starting day: from 1 March to 10 March it gives 9,
    // with the dates swapped -9, and for equal dates 0.
    m_dias->setText(datas::contagemdias(inicio.daysTo(fim)));
}
