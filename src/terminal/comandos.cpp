// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/comandos.h"

#include "terminal/terminal.h"

namespace {

using linhacomando::comando;

QList<comando> descrever()
{
    return {
        {QStringLiteral("list"),
         {{QStringLiteral("VIEW"), true}},
         {{QStringLiteral("json"), QString(),
           QStringLiteral("Print the rows as a JSON array of objects with key, date, heading, description, "
                          "remaining_days and repeat (the RRULE text of a repeating reminder, otherwise null).")},
          {QStringLiteral("from"), QStringLiteral("DATE"), QStringLiteral("The reminders from this day on.")},
          {QStringLiteral("to"), QStringLiteral("DATE"), QStringLiteral("The reminders up to this day.")},
          {QStringLiteral("days"), QStringLiteral("N"),
           QStringLiteral("The reminders from today to N days ahead (--days 7 is the 7dias view).")}},
         QStringLiteral("Print the reminders of a view or of a range of days (all of them by default)."),
         QStringLiteral("Prints the reminders of a view as the main window lists them, in the same order and with "
                        "the days left until each, as the text report's table. VIEW is todos or all (every "
                        "reminder, the default), hoje or today, amanha or tomorrow, 7dias or week (from today to 7 "
                        "days ahead) or 15dias or fortnight (from today to 15 days ahead).\n\n"
                        "Instead of a view, --from and --to (either or both) or --days choose the days, both ends "
                        "included. DATE is dd/mm/yyyy or yyyy-mm-dd. Control characters in a heading are shown as "
                        "\\n, \\r, \\xHH or \\u00HH.")},
        {QStringLiteral("search"),
         {{QStringLiteral("TEXT")}},
         {{QStringLiteral("json"), QString(),
           QStringLiteral("Print the rows as a JSON array of objects, as list --json does.")}},
         QStringLiteral("Print the reminders whose heading or description holds a text."),
         QStringLiteral("Prints every reminder whose heading or description holds TEXT, as list prints them and in "
                        "the same order. Letter case never counts; accents count only when TEXT has some (cafe "
                        "finds Café, café finds only the accented ones). Nothing found is not a failure: the "
                        "table is printed with no rows.")},
        {QStringLiteral("add"),
         {{QStringLiteral("DATE")}, {QStringLiteral("HEADING")}, {QStringLiteral("DESCRIPTION|-"), true}},
         {{QStringLiteral("repeat"), QStringLiteral("day|week|month|year"),
           QStringLiteral("Repeat the reminder from DATE on.")},
          {QStringLiteral("every"), QStringLiteral("N"),
           QStringLiteral("With --repeat: every N days, weeks, months or years (1 to 99).")}},
         QStringLiteral("Add a reminder and print its key."),
         QStringLiteral("Adds a reminder and prints its key. DATE is dd/mm/yyyy, as the editor takes it, or "
                        "yyyy-mm-dd. The heading is one line that is not blank. The description may be left out, "
                        "or read from standard input with -.\n\n"
                        "With --repeat the reminder comes back every day, week, month or year (every N of them with "
                        "--every N); once a day has passed it moves to its next occurrence. A month day that a month "
                        "lacks falls on that month's last day, and 29 February on 28 February in common years.")},
        {QStringLiteral("edit"),
         {{QStringLiteral("KEY")}},
         {{QStringLiteral("date"), QStringLiteral("DATE"), QStringLiteral("The new date.")},
          {QStringLiteral("heading"), QStringLiteral("HEADING"), QStringLiteral("The new heading.")},
          {QStringLiteral("description"), QStringLiteral("TEXT|-"),
           QStringLiteral("The new description; - reads it from standard input.")},
          {QStringLiteral("repeat"), QStringLiteral("never|day|week|month|year"),
           QStringLiteral("Repeat the reminder from its date on, or never.")},
          {QStringLiteral("every"), QStringLiteral("N"),
           QStringLiteral("With --repeat: every N days, weeks, months or years (1 to 99).")}},
         QStringLiteral("Change the date, heading, description or repetition of a reminder."),
         QStringLiteral("Changes what is given of the reminder with this key and leaves the rest as it is; the "
                        "reminder keeps its key and the UID of its exports. If the reminder is changed or removed "
                        "elsewhere (in the window, say) between the moment it is read and the moment it is "
                        "written, nothing is written and the command fails. A repeating reminder given a new date "
                        "repeats from that date on.")},
        {QStringLiteral("remove"),
         {{QStringLiteral("KEY")}},
         {},
         QStringLiteral("Remove the reminder with this key."),
         QStringLiteral("Removes the reminder with this key (the key that add prints and list --json shows).")},
        {QStringLiteral("export"),
         {{QStringLiteral("FILE|-"), true}},
         {},
         QStringLiteral("Write every reminder to an iCalendar file (standard output by default)."),
         QStringLiteral("Writes every reminder as an all-day event of an iCalendar file, or to standard output with "
                        "- or no FILE. Each reminder keeps the same UID from one export to the next. A repeating "
                        "reminder is one event from its first occurrence with its RRULE.")},
        {QStringLiteral("import"),
         {{QStringLiteral("FILE|-")}},
         {},
         QStringLiteral("Add the events and to-dos of an iCalendar file as reminders."),
         QStringLiteral("Adds the events (by their date, or the local date of their date-time) and the to-dos with "
                        "a due date of an iCalendar file as reminders: SUMMARY gives the heading, DESCRIPTION the "
                        "description. All are added or none. An item already present (the same UID, or the same "
                        "date, heading and description) is skipped. A recurring item becomes a repeating reminder on "
                        "its current occurrence (its last one when its rule has ended). FILE may be - for standard "
                        "input.")},
        {QStringLiteral("notify"),
         {},
         {{QStringLiteral("autostart"), QStringLiteral("on|off"),
           QStringLiteral("on: run 'quopla notify' at each login; off: stop doing so.")}},
         QStringLiteral("Show today's and tomorrow's reminders as a desktop notification."),
         QStringLiteral("Shows today's and tomorrow's reminders as a desktop notification and prints them; nothing "
                        "when there are none. Control characters in a heading are printed as \\n, \\r, \\xHH or "
                        "\\u00HH.")},
        {QStringLiteral("sync"),
         {{QStringLiteral("setup|status|forget"), true}, {QStringLiteral("URL"), true}},
         {{QStringLiteral("user"), QStringLiteral("NAME"), QStringLiteral("setup: the account's user name.")},
          {QStringLiteral("calendar"), QStringLiteral("NAME"),
           QStringLiteral("setup: the calendar to sync with, when the server has several.")},
          {QStringLiteral("password-command"), QStringLiteral("CMD"),
           QStringLiteral("setup: take the password from the first line this shell command prints (pass show "
                          "calendar) instead of the desktop's secret store.")},
          {QStringLiteral("timeout"), QStringLiteral("SECONDS"),
           QStringLiteral("How long to wait for each answer of the server (30 by default).")}},
         QStringLiteral("Keep the reminders and a CalDAV calendar the same, both ways."),
         QStringLiteral("Without an action, syncs now: what was added, changed or removed on either side since the "
                        "last sync arrives on the other. A reminder changed on both sides keeps the server's "
                        "version, and this computer's is kept as a new reminder whose heading ends in "
                        "\" (conflict)\"; one removed on one side and changed on the other is kept, changed.\n\n"
                        "setup URL finds the calendars from the server's address (or takes a calendar's full "
                        "address), names them and picks the one given with --calendar, or the only one that holds "
                        "events. The password is asked for and kept in the desktop's secret store, unless "
                        "--password-command gives it. https is verified against the system's certificates; plain "
                        "http is accepted only for this computer's own address.\n\n"
                        "status says what is set up, when it last synced and what waits to be sent. forget drops "
                        "the account and the sync state, never a reminder.")},
        {QStringLiteral("where"),
         {},
         {},
         QStringLiteral("Print where the reminder file and its backups are."),
         QStringLiteral("Prints the path of the reminder file and of its backups folder: beside the program when "
                        "its folder may be written (a copy run from its build folder), otherwise in the per-user "
                        "data folder; with --file, that file and a folder beside it.")},
    };
}

} // namespace

namespace comandos {

const QList<comando>& todos()
{
    static const QList<comando> lista = descrever();
    return lista;
}

const comando* de(const QString& nome)
{
    for (const comando& c : todos())
        if (c.nome == nome)
            return &c;
    return nullptr;
}

QString ajudageral()
{
    QString t = QStringLiteral("Usage: quopla [--file PATH] COMMAND [ARGUMENTS]\n"
                               "       quopla [WINDOW OPTIONS]\n\n"
                               "Quopla, a book of dated reminders. Without a command it opens its window.\n\n"
                               "Commands:\n");
    for (const comando& c : todos())
        t += QStringLiteral("  ") + c.uso().mid(7) + QLatin1Char('\n') + linhacomando::quebrar(c.resumo, 6);
    t += QStringLiteral("\nOptions:\n"
                        "  --file PATH         ") +
         linhacomando::quebrar(terminal::ajudaarquivo(), 22).mid(22) +
         QStringLiteral("  -h, --help [COMMAND]\n"
                        "                      Show this help, or that command's help (as quopla help COMMAND).\n"
                        "  -v, --version       Show the version.\n\n") +
         linhacomando::quebrar(
             QStringLiteral("Window options are the toolkit's own (-style NAME, -session ID, -platform NAME, "
                            "-reverse and the like): given alone, they open the window with them."),
             0) +
         QLatin1Char('\n') +
         linhacomando::quebrar(QStringLiteral("Exit status: 0 on success, 1 when a file or the reminder store "
                                              "fails, 2 for wrong usage or invalid input."),
                               0);
    return t;
}

} // namespace comandos
