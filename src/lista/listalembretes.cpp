#include "lista/listalembretes.h"

#include "lista/modelolista.h"

listalembretes::listalembretes(const QStringList& cabecalhos, const QList<int>& larguras, QWidget* parent)
    : listavisao(parent), m_modelo(new modelolista(cabecalhos, this))
{
    setModel(m_modelo);
    definirlarguras(larguras);
}
