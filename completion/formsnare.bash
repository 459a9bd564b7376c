# bash completion for formsnare: its options, the types of --field, and
# local files for the URL.
_formsnare() {
  # The words as the program gets them: split at blanks only. (bash's own
  # COMP_WORDS are split at "=" and ":" too, which would make "--title=x"
  # three words.)
  local -a words
  read -ra words <<<"${COMP_LINE:0:COMP_POINT}"
  local cur=
  [[ ${COMP_LINE:COMP_POINT-1:1} == [[:space:]] ]] || { cur=${words[-1]-}; unset 'words[-1]'; }
  local word positional=0 ended=0 fields=0
  for word in "${words[@]:1}"; do
    if ((ended)) || [[ $word != -?* ]]; then
      positional=$((positional + 1))
    elif [[ $word == -- ]]; then
      ended=1
    elif [[ $word == --field=* ]]; then
      fields=1
    fi
  done
  if ((!ended)) && [[ $cur == -* ]]; then
    case $cur in
      --field=*:*)
        # bash replaces what follows the last ":".
        local types='text password textarea email url tel number integer range date time datetime color checkbox select radio checks file files folder hidden label'
        COMPREPLY=($(compgen -W "$types" -- "${cur##*:}"))
        return
        ;;
      --*=*) return ;;  # the value is the caller's
    esac
    local options='--json --shell --timeout= --title= --fill= --fit --prefix= --exit-status --field= --help --version --'
    # Each field's own options, once there is a field for them.
    ((fields)) && options+=' --label= --value= --placeholder= --hint= --required --readonly --pattern= --min= --max= --step= --minlength= --maxlength= --option= --multiple --rows= --accept= --invalid='
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace
    return
  fi
  # The URL: a local page (or "-" for standard input); the numbers after it
  # are the caller's, and a form from --field has numbers only.
  if ((positional == 0 && !fields)); then
    compopt -o filenames
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}
complete -F _formsnare formsnare
