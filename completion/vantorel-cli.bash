# bash completion for vantorel-cli                                       -*- shell-script -*-
# Options; the values that are fixed (--jobs: 1 to the number of processors, --scale: 1 to 16); a
# folder for --output-dir; a file or "-" (standard input) for --files-from; a file or "-" (standard
# output) for --report; otherwise GIF files (".gif" in any letter case) and folders, and only folders
# after --watch. After "--" every word is a file.

_vantorel_cli()
{
    local cur prev words cword split
    _init_completion -s || return

    local i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} == -- ]]; then
            _filedir '[Gg][Ii][Ff]'
            return
        fi
    done

    case $prev in
        -o | --output-dir)
            _filedir -d
            return
            ;;
        --files-from | --report)
            _filedir
            [[ - == "$cur"* ]] && COMPREPLY+=(-)
            return
            ;;
        -j | --jobs)
            local cores
            cores=$(nproc 2>/dev/null) || cores=1
            COMPREPLY=($(compgen -W "$(seq 1 "$cores")" -- "$cur"))
            return
            ;;
        --scale)
            COMPREPLY=($(compgen -W "$(seq 1 16)" -- "$cur"))
            return
            ;;
        --max-pixels | --pick | --every | --loop | -h | --help | --version)
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-a --apng -F --frames --sheet --pick= --every= --loop= --scale= --png-names
            -p --preserve-times -i --interlace -O --smallest -d --delete-source --no-histogram
            --no-software --strict --max-pixels= -j --jobs= -r --recursive -o --output-dir= --files-from= -0
            --null -n --no-clobber --dry-run -q --quiet --progress --no-progress --watch --report= -h --help
            --version' -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} == --watch ]]; then
            _filedir -d
            return
        fi
    done
    _filedir '[Gg][Ii][Ff]'
} &&
    complete -F _vantorel_cli vantorel-cli

# ex: filetype=sh
