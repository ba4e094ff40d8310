#include "app/frmprincipal.h"
#include "store/copiaseguranca.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication aplicacao(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quopla"));
    QCoreApplication::setApplicationName(QStringLiteral("Quopla"));

    // Today's copy of the reminders, taken before anything of this run can change them.
    const QString falhacopia = copiaseguranca::diaria();
    if (!falhacopia.isEmpty())
        qWarning("Quopla: today's backup of the reminders was not made: %s", qUtf8Printable(falhacopia));

    auto* principal = new frmprincipal;
    principal->show();
    return aplicacao.exec();
}
