// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogoarquivo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
dialogoarquivo::Escolhedor escolhedor;
}

namespace dialogoarquivo {

QString extensao(const QString& filtro)
{
    const QString padrao = filtro.section(QLatin1Char('|'), 1, 1).trimmed();
    if (!padrao.startsWith(QLatin1String("*.")))
        return QString();
    const QString e = padrao.mid(2);
    // A pattern such as "*.*" or "*.htm*" names no one extension.
    for (QChar c : e)
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char('.'))
            return QString();
    return e;
}

QString comextensao(const QString& nome, const QString& filtro)
{
    const QString e = extensao(filtro);
    if (nome.isEmpty() || e.isEmpty())
        return nome;
    const QFileInfo info(nome);
    if (!info.suffix().isEmpty() || info.isDir() || info.fileName().isEmpty())
        return nome;
    return nome.endsWith(QLatin1Char('.')) ? nome + e : nome + QLatin1Char('.') + e;
}

QString salvar(QWidget* dono, const QString& titulo, const QString& filtro, const QString& nomeinicial,
               const QString& pasta)
{
    QString nome;
    if (escolhedor) {
        nome = escolhedor(titulo, filtro, nomeinicial, pasta);
    } else {
        // "Files of text (*.txt)|*.txt" is the description-bar-pattern form; Qt's dialog wants the description alone.
        QFileDialog dialogo(dono, titulo, pasta, filtro.section(QLatin1Char('|'), 0, 0));
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setFileMode(QFileDialog::AnyFile);
        // The dialog then asks about replacing the file that will really be written, extension included.
        dialogo.setDefaultSuffix(extensao(filtro));
        if (!nomeinicial.isEmpty())
            dialogo.selectFile(QDir(pasta).filePath(nomeinicial));
        if (dialogo.exec() == QDialog::Accepted)
            nome = dialogo.selectedFiles().value(0);
    }
    // Also when a desktop's own dialog ignores the suffix it was given.
    return comextensao(nome, filtro);
}

void substituir(Escolhedor e)
{
    escolhedor = std::move(e);
}

} // namespace dialogoarquivo
