#include "app/frmprincipal.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication aplicacao(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quopla"));
    QCoreApplication::setApplicationName(QStringLiteral("Quopla"));

    auto* principal = new frmprincipal;
    principal->show();
    return aplicacao.exec();
}
