#include "app/frmprincipal.h"
#include "app/inicializacao.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication aplicacao(argc, argv);
    prepararprograma();

    auto* principal = new frmprincipal;
    principal->show();
    return aplicacao.exec();
}
