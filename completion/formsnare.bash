# bash completion for formsnare: its options, and local files for the URL.
_formsnare() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local word positional=0 ended=0 i
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if ((ended)) || [[ $word != -?* ]]; then
      positional=$((positional + 1))
    elif [[ $word == -- ]]; then
      ended=1
    fi
  done
  if ((!ended)) && [[ $cur == -* ]]; then
    case $cur in
      --timeout=* | --title=* | --fill=*) return ;;  # the value is the caller's
    esac
    COMPREPLY=($(compgen -W '--json --shell --timeout= --title= --fill= --fit --prefix= --exit-status --help --version --' -- "$cur"))
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace
    return
  fi
  # The URL: a local page (or "-" for standard input); the numbers after it
  # are the caller's.
  if ((positional == 0)); then
    compopt -o filenames
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}
complete -F _formsnare formsnare
