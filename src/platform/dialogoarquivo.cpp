#include "platform/dialogoarquivo.h"

#include <QFileDialog>

namespace {
dialogoarquivo::Escolhedor escolhedor;
}

namespace dialogoarquivo {

QString salvar(QWidget* dono, const QString& titulo, const QString& filtro, const QString& nomeinicial)
{
    if (escolhedor)
        return escolhedor(titulo, filtro, nomeinicial);
    // "Files of text (*.txt)|*.txt" is the description-bar-pattern form; Qt's dialog wants the description alone.
    const QString filtroqt = filtro.section(QLatin1Char('|'), 0, 0);
    return QFileDialog::getSaveFileName(dono, titulo, nomeinicial, filtroqt);
}

void substituir(Escolhedor e)
{
    escolhedor = std::move(e);
}

} // namespace dialogoarquivo
