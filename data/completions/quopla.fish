# SPDX-License-Identifier: GPL-3.0-or-later
# Fish completion for quopla: its commands, their options, the views of list and file names where a command
# takes a file.

set -l comandos list search add edit remove export import notify sync where help
complete -c quopla -f

complete -c quopla -n "not __fish_seen_subcommand_from $comandos" -a list -d 'Print the reminders of a view or of days'
complete -c quopla -n "not __fish_seen_subcommand_from $comandos" -a search -d 'Print the reminders holding a text'
complete -c quopla -n "not __fish_seen_subcommand_from $comandos" -a add -d 'Add a reminder and print its key'
complete -c quopla -n "not __fish_seen_subcommand_from $comandos" -a edit -d 'Change a reminder'
complete -c quopla -n "not __fish_seen_subcommand_from $comandos" -a remove -d 'Remove the reminder with a key'
complete -c quopla -n "not __fish_seen_subcommand_from $comandos" -a export -d 'Write every reminder to an iCalendar file'
complete -c quopla -n "not __fish_seen_subcommand_from $comandos" -a import -d 'Add the items of an iCalendar file'
complete -c quopla -n "not __fish_seen_subcommand_from $comandos" -a notify -d 'Show today\'s and tomorrow\'s reminders'
complete -c quopla -n "not __fish_seen_subcommand_from $comandos" -a where -d 'Print where the reminder file is'
complete -c quopla -n "not __fish_seen_subcommand_from $comandos" -a help -d 'Show the help of a command'

complete -c quopla -l file -r -F -d 'Work on another reminder file'
complete -c quopla -s h -l help -d 'Show the help'
complete -c quopla -n "not __fish_seen_subcommand_from $comandos" -s v -l version -d 'Show the version'

complete -c quopla -n "__fish_seen_subcommand_from list" -a "todos hoje amanha 7dias 15dias all today tomorrow week fortnight"
complete -c quopla -n "__fish_seen_subcommand_from list" -l json -d 'Print JSON'
complete -c quopla -n "__fish_seen_subcommand_from list" -l from -x -d 'First day'
complete -c quopla -n "__fish_seen_subcommand_from list" -l to -x -d 'Last day'
complete -c quopla -n "__fish_seen_subcommand_from list" -l days -x -d 'Days ahead of today'
complete -c quopla -n "__fish_seen_subcommand_from search" -l json -d 'Print JSON'
complete -c quopla -n "__fish_seen_subcommand_from edit" -l date -x -d 'New date'
complete -c quopla -n "__fish_seen_subcommand_from edit" -l heading -x -d 'New heading'
complete -c quopla -n "__fish_seen_subcommand_from edit" -l description -x -a - -d 'New description (- reads it)'
complete -c quopla -n "__fish_seen_subcommand_from add" -l repeat -x -a "day week month year" -d 'Repeat from its date'
complete -c quopla -n "__fish_seen_subcommand_from edit" -l repeat -x -a "never day week month year" -d 'Repeat from its date, or never'
complete -c quopla -n "__fish_seen_subcommand_from add edit" -l every -x -d 'Every N days, weeks, months or years'
complete -c quopla -n "__fish_seen_subcommand_from export import" -F
complete -c quopla -n "not __fish_seen_subcommand_from $comandos" -a sync -d 'Keep the reminders and a CalDAV calendar the same'
complete -c quopla -n "__fish_seen_subcommand_from sync" -a "setup status forget"
complete -c quopla -n "__fish_seen_subcommand_from sync" -l user -x -d 'The account\'s user name'
complete -c quopla -n "__fish_seen_subcommand_from sync" -l calendar -x -d 'The calendar to sync with'
complete -c quopla -n "__fish_seen_subcommand_from sync" -l password-command -x -d 'A command printing the password'
complete -c quopla -n "__fish_seen_subcommand_from sync" -l timeout -x -d 'Seconds to wait for each answer'
complete -c quopla -n "__fish_seen_subcommand_from notify" -l autostart -x -a "on off" -d 'At each login or not'
complete -c quopla -n "__fish_seen_subcommand_from help" -a "$comandos"
