#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace notificacao {

// quopla notify [--autostart on|off]: today's and tomorrow's reminders as one desktop notification and on
// standard output; with --autostart, adds or removes the login entry that runs it.
int notificar(const QStringList& argumentos);

// The notification of a day: a summary line and a body of one block per day with reminders, each heading on its
// own line, in the order the store yields them. Empty when neither day has any. Throws falhabanco.
struct aviso {
    QString resumo;
    QString corpo;
    bool vazio() const { return corpo.isEmpty(); }
    // What standard output shows: the summary, then the body.
    QString texto() const { return resumo + QLatin1Char('\n') + corpo; }
};
aviso avisode(const QDate& hoje);

// Shows the notice through the desktop's notification service on the session bus. False, with the reason,
// when there is no bus or no service on it.
bool enviar(const aviso& a, QString& motivo);

} // namespace notificacao
