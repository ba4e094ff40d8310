// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/autoinicio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace autoinicio {

QString arquivo()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/example.quopla.Quopla-notify.desktop");
}

QString linhaexec(const QString& programa)
{
    if (programa.contains(QLatin1Char('\n')) || programa.contains(QLatin1Char('\r')))
        return QString();
    // Inside the quotes these four take a backslash; "%" would start a field code. Then the value as a whole is
    // an escaped string, where each backslash is written twice.
    QString argumento;
    // A percent sign is doubled: /opt/a%b becomes /opt/a%%b inside the quotes.
    for (const QChar c : programa) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            argumento += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            argumento += QLatin1Char('%');
        argumento += c;
    }
    argumento.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // Tabs are replaced after the backslash step, which would otherwise also catch the backslash
    // introduced here.
    argumento.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return QLatin1Char('"') + argumento + QStringLiteral("\" notify");
}

bool ativar(const QString& programa, QString& caminho, QString& erro)
{
    caminho = arquivo();
    const QString exec = linhaexec(programa);
    if (exec.isEmpty()) {
        erro = QStringLiteral("the program's path cannot be written into an autostart entry: ") + programa;
        return false;
    }
    // QSaveFile does not create missing folders, and a new account may have no autostart folder
    // yet; mkpath also succeeds when it exists.
    const QString pasta = QFileInfo(caminho).absolutePath();
    if (!QDir().mkpath(pasta)) {
        erro = QStringLiteral("cannot create the folder ") + pasta;
        return false;
    }
    const QString conteudo = QStringLiteral("[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Quopla reminders\n"
                                            "Comment=Show today's and tomorrow's reminders at login\n"
                                            "Exec=") +
                             exec +
                             QStringLiteral("\n"
                                            "Icon=example.quopla.Quopla\n"
                                            "Terminal=false\n"
                                            "NoDisplay=true\n"
                                            "X-GNOME-Autostart-enabled=true\n");
    QSaveFile f(caminho);
    const QByteArray bytes = conteudo.toUtf8();
    // QSaveFile writes to a temporary file and puts it in place at commit. If opening, writing or
    // committing fails, an entry already there stays as it was instead of being cut short.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        erro = caminho + QStringLiteral(": ") + f.errorString();
        return false;
    }
    return true;
}

bool desativar(QString& caminho, QString& erro)
{
    caminho = arquivo();
    QFile f(caminho);
    // An absent file counts as success, so calling this twice is harmless; only an existing file
    // that cannot be removed is reported.
    if (!f.exists() || f.remove())
        return true;
    erro = caminho + QStringLiteral(": ") + f.errorString();
    return false;
}

} // namespace autoinicio
