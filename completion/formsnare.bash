# bash completion for formsnare: its options, the types of --field, and
# local files for the URL and the schemas.
_formsnare() {
  # bash splits "--title=x" into "--title", "=" and "x" (and a type after
  # ":" likewise): the pieces that touch in the line are one argument again,
  # quotes kept as the line has them.
  local -a words=()
  local line=$COMP_LINE piece before i
  for ((i = 0; i <= COMP_CWORD; i++)); do
    piece=${COMP_WORDS[i]}
    before=${line%%"$piece"*}
    if ((i > 0)) && [[ -z $before ]]; then
      words[-1]+=$piece
    else
      words+=("$piece")
    fi
    line=${line#*"$piece"}
  done
  local cur=${words[-1]}
  unset 'words[-1]'
  local word positional=0 ended=0 fields=0 schema=0
  for word in "${words[@]:1}"; do
    if ((ended)) || [[ $word != -?* ]]; then
      positional=$((positional + 1))
    elif [[ $word == -- ]]; then
      ended=1
    elif [[ $word == --field=* ]]; then
      fields=1
    elif [[ $word == --schema=* ]]; then
      schema=1
    fi
  done
  if ((!ended)) && [[ $cur == -* ]]; then
    case $cur in
      --field=*:*)
        # What bash replaces is the piece after the last ":".
        local types='text password textarea email url tel number integer range date time datetime color font checkbox select combo radio checks file files folder folders save newfolder hidden label'
        COMPREPLY=($(compgen -W "$types" -- "${cur##*:}"))
        return
        ;;
      --schema=* | --ui-schema=* | --values=*)
        # A file: what bash replaces is the piece after the "=".
        compopt -o filenames
        COMPREPLY=($(compgen -f -- "${cur#*=}"))
        return
        ;;
      --*=*) return ;;  # the value is the caller's
    esac
    local options='--json --shell --timeout= --title= --fill= --fit --prefix= --exit-status --field= --schema= --ui-schema= --values= --help --version --serve --'
    # A built form's own options, once there is a form.
    ((fields || schema)) && options+=' --text= --focus-field= --columns= --button= --timeout-extendable --listen'
    # Each field's own options, once there is a field for them.
    ((fields)) && options+=' --label= --value= --placeholder= --hint= --required --readonly --pattern= --min= --max= --step= --minlength= --maxlength= --option= --multiple --rows= --accept= --invalid= --suggest='
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace
    return
  fi
  # The URL: a local page (or "-" for standard input); the numbers after it
  # are the caller's, and a form from --field or --schema has numbers only.
  if ((positional == 0 && !fields && !schema)); then
    compopt -o filenames
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}
complete -F _formsnare formsnare
