// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/barrastatus.h"

#include "platform/relogio.h"
#include "store/datas.h"

#include <QLabel>
#include <QLocale>
#include <QTimer>

barrastatus::barrastatus(int largurapainel, QWidget* parent)
    : QStatusBar(parent), m_texto(new QLabel(this)), m_data(new QLabel(this)), m_hora(new QLabel(this)),
      m_relogio(new QTimer(this))
{
    setSizeGripEnabled(false);
    m_texto->setObjectName(QStringLiteral("painel1"));
    m_data->setObjectName(QStringLiteral("paineldata"));
    m_hora->setObjectName(QStringLiteral("painelhora"));
    for (QLabel* painel : {m_texto, m_data, m_hora}) {
        painel->setFrameShape(QFrame::Panel);
        painel->setFrameShadow(QFrame::Sunken);
        painel->setIndent(3);
    }
    m_data->setFixedWidth(largurapainel);
    m_hora->setFixedWidth(largurapainel);
    // Permanent widgets stay visible while a temporary status message shows; stretch 1 gives this
    // panel the width the two fixed ones leave.
    addPermanentWidget(m_texto, 1);
    addPermanentWidget(m_data);
    addPermanentWidget(m_hora);
    connect(m_relogio, &QTimer::timeout, this, &barrastatus::atualizarrelogio);
    m_relogio->start(1000);
    // The first timeout comes a second after start, so without this call both panels would begin
    // blank.
    atualizarrelogio();
}

void barrastatus::definirtexto(const QString& texto)
{
    m_texto->setText(texto);
}

QString barrastatus::texto() const
{
    return m_texto->text();
}

void barrastatus::atualizarrelogio()
{
    // One reading serves both panels, so at midnight the old date cannot appear beside 00:00.
    const QDateTime agora = relogio::agora();
    m_data->setText(datas::textoexibicao(agora.date()));
    m_hora->setText(QLocale().toString(agora.time(), QLocale::ShortFormat));
}
