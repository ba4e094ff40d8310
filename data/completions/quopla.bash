# SPDX-License-Identifier: GPL-3.0-or-later
# Bash completion for quopla: its commands, their options, the views of list and file names where a command
# takes a file.

_quopla()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    local comandos="list search add edit remove export import notify sync where help"
    local visoes="todos hoje amanha 7dias 15dias all today tomorrow week fortnight"
    COMPREPLY=()

    # The command is the first word that is neither an option nor the value of --file; count what follows it.
    local comando= argumentos=0 i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        --file) ((i++)) ;;
        -*) ;;
        *)
            if [[ -z $comando ]]; then
                comando=${COMP_WORDS[i]}
            else
                case ${COMP_WORDS[i - 1]} in
                --date | --heading | --description | --from | --to | --days | --autostart | --repeat | --every) ;;
                *) ((argumentos++)) ;;
                esac
            fi
            ;;
        esac
    done

    local arquivos=
    case $prev in
    --file) arquivos=sim ;;
    --autostart)
        mapfile -t COMPREPLY < <(compgen -W "on off" -- "$cur")
        return 0
        ;;
    --description)
        mapfile -t COMPREPLY < <(compgen -W "-" -- "$cur")
        return 0
        ;;
    --repeat)
        local repeticoes="day week month year"
        [[ $comando == edit ]] && repeticoes="never $repeticoes"
        mapfile -t COMPREPLY < <(compgen -W "$repeticoes" -- "$cur")
        return 0
        ;;
    --date | --heading | --from | --to | --days | --every | --user | --calendar | --password-command | --timeout) return 0 ;;
    esac

    if [[ -z $arquivos ]]; then
        local opcoes= palavras=
        case $comando in
        "")
            opcoes="--file --help --version"
            palavras=$comandos
            ;;
        list)
            opcoes="--json --from --to --days"
            ((argumentos == 0)) && palavras=$visoes
            ;;
        search) opcoes="--json" ;;
        add) opcoes="--repeat --every" ;;
        edit) opcoes="--date --heading --description --repeat --every" ;;
        notify) opcoes="--autostart" ;;
        sync)
            opcoes="--user --calendar --password-command --timeout"
            ((argumentos == 0)) && palavras="setup status forget"
            ;;
        export | import) ((argumentos == 0)) && arquivos=sim ;;
        help) ((argumentos == 0)) && palavras=$comandos ;;
        esac
        [[ -n $comando ]] && opcoes+=" --help --file"
        # A lone - after a command is standard input or output, not an option begun.
        if [[ $cur == -* && ($cur != - || -z $comando) ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$opcoes" -- "$cur")
            return 0
        fi
        if [[ -n $palavras ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$palavras" -- "$cur")
            return 0
        fi
    fi
    if [[ -n $arquivos ]]; then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
    return 0
}

complete -F _quopla quopla
