// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/frmpormes.h"

#include "lista/listalembretes.h"
#include "lista/modelolista.h"
#include "platform/formularios.h"
#include "platform/fundo.h"
#include "platform/mensagem.h"
#include "platform/relogio.h"
#include "store/falhabanco.h"
#include "store/lembretes.h"
#include "store/modgeral.h"
#include "tools/janelaferramenta.h"

#include <QCalendarWidget>
#include <QLabel>

using formularios::px;
using janelaferramenta::posicionar;

frmpormes::frmpormes(QWidget* parent) : QWidget(parent)
{
    janelaferramenta::preparar(this, QStringLiteral("frmpormes"), QStringLiteral("To visualize reminders for month"),
                               11040, 5790, QStringLiteral("pordata"), janelaferramenta::Borda::Simples);

    m_calendario = new QCalendarWidget(this);
    posicionar(m_calendario, QStringLiteral("calendario"), 0, 0, 3720, 4380);
    m_calendario->setSelectedDate(relogio::hoje());
    m_calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The date carried by the signal is dropped; carregarlista() asks the calendar for its
    // selected day instead.
    connect(m_calendario, &QCalendarWidget::clicked, this, [this] { calendario_DateClick(); });
    // Return on a day picks it from the keyboard as a click does.
    connect(m_calendario, &QCalendarWidget::activated, this, [this] { calendario_DateClick(); });

    m_rotulo = new QLabel(QStringLiteral("Click in the date above the table to the side will be loaded with all the "
                                         "reminders registered in cadastre for the selected day"),
                          this);
    posicionar(m_rotulo, QStringLiteral("Label1"), 120, 4560, 3495, 1095);
    m_rotulo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_rotulo->setWordWrap(true);
    m_rotulo->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 9.75));
    janelaferramenta::nomear(m_calendario, m_rotulo->text());

    // The column widths go through px() here, while posicionar() takes its numbers in design
    // units.
    m_lista = new listalembretes(
        {QStringLiteral("Date"), QStringLiteral("Heading of the reminder"), QStringLiteral("Remaining days")},
        {px(1340), px(4040), px(1840)}, this);
    posicionar(m_lista, QStringLiteral("lstlista"), 3720, 0, 7335, 5775);
    m_lista->setFont(formularios::fonte(QStringLiteral("MS Sans Serif"), 8.25, true));
    m_lista->setAccessibleName(QStringLiteral("Reminders"));

    // Comes last because it loads the list, which needs both m_calendario and m_lista.
    Form_Load();
}

void frmpormes::Form_Load()
{
    fundo::aplicar(this);
    try {
        carregarlista();
    } catch (const falhabanco&) {
        // The window opens with whatever rows were read; the next pick tries again.
    }
}

void frmpormes::calendario_DateClick()
{
    try {
        carregarlista();
    } catch (const falhabanco& e) {
        // By now carregarlista() has closed the load, so the rows read before the failure stay in
        // the list behind the message.
        mensagem::mostrar(this, mensagem::Icone::Critico, QStringLiteral("Erro"),
                          QStringLiteral("The following error occurred: ") + e.descricao());
    }
}

void frmpormes::carregarlista()
{
    modelolista* modelo = m_lista->modelo();
    // Each load begun here has to be ended with concluircarga(), on the normal path and on the
    // failing one alike.
    modelo->iniciarcarga(relogio::hoje());
    try {
        // The main window's connection, as it is: this window opens none.
        lembretes::abrirdia(m_calendario->selectedDate());
        // Taken only after abrirdia(), which supplies the record set. The column positions are
        // looked up once, since they are the same for each row.
        conjuntoregistros& r = *modgeral::registros;
        const int id = r.indice(QStringLiteral("id"));
        const int data = r.indice(QStringLiteral("Data"));
        const int titulo = r.indice(QStringLiteral("titulo"));
        // A day without reminders skips the loop, and the load is still concluded with no rows
        // added.
        while (!r.fim()) {
            modelo->acrescentar(r, id, data, titulo);
            r.MoveNext();
        }
    } catch (...) {
        // Ends the load before the exception leaves, and the bare throw passes on the original
        // object, so callers can still catch it as falhabanco.
        modelo->concluircarga();
        throw;
    }
    modelo->concluircarga();
}
