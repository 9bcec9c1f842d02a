#!/usr/bin/env bash
# The bash completion of vantorel-cli, loaded as bash-completion loads it and run on typed lines:
# a table of lines and their candidates, then the options that the program's --help lists against
# those the completion offers, both ways.
#   test_bash_completion.sh VANTOREL_CLI COMPLETION_SCRIPT
set -u
cli=$1
script=$2
library=/usr/share/bash-completion/bash_completion
if [ ! -f "$library" ]; then
  echo "skipped: bash-completion is not installed ($library)"
  exit 77
fi
# shellcheck disable=SC1090
source "$library"
# shellcheck disable=SC1090
source "$script"
compopt() { :; }  # only readline's own completion run can set options

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir sub
touch a.gif b.GIF c.Gif d.png notes.txt -- -dash.gif

failures=0

# The candidates for a typed line, sorted, on one line. The line is split into words as readline
# splits it: at blanks, and around "=".
candidates() {
  local line=$1 word
  COMP_WORDS=()
  for word in $line; do
    while [[ $word == *=* ]]; do
      COMP_WORDS+=("${word%%=*}" "=")
      word=${word#*=}
    done
    [ -n "$word" ] && COMP_WORDS+=("$word")
  done
  [[ $line == *" " || $line == *"=" ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _vantorel_cli vantorel-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
  local line=$1 wanted=$2 got
  got=$(candidates "$line")
  if [ "$got" != "$wanted" ]; then
    echo "FAIL: '$line' completes to '$got', not '$wanted'"
    failures=$((failures + 1))
  fi
}

cores=$(seq 1 "$(nproc)" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
expect "vantorel-cli --rec" "--recursive"
expect "vantorel-cli --s" "--scale= --sheet --smallest --strict"
expect "vantorel-cli --scale " "1 10 11 12 13 14 15 16 2 3 4 5 6 7 8 9"
expect "vantorel-cli --pick " ""
expect "vantorel-cli --no-" "--no-clobber --no-histogram --no-progress --no-software"
expect "vantorel-cli -q --out" "--output-dir="
expect "vantorel-cli --jobs " "$cores"
expect "vantorel-cli --jobs=" "$cores"
expect "vantorel-cli -o " "sub"
expect "vantorel-cli --output-dir=s" "sub"
expect "vantorel-cli --files-from " "- -dash.gif a.gif b.GIF c.Gif d.png notes.txt sub"
expect "vantorel-cli --max-pixels " ""
expect "vantorel-cli -r " "-dash.gif a.gif b.GIF c.Gif sub"
expect "vantorel-cli a.gif " "-dash.gif a.gif b.GIF c.Gif sub"
expect "vantorel-cli -- -" "-dash.gif"
expect "vantorel-cli -- --" ""
expect "vantorel-cli --report " "- -dash.gif a.gif b.GIF c.Gif d.png notes.txt sub"
expect "vantorel-cli --watch -r " "sub"

# The options of --help: "  -x, --long VALUE   text", "      --long[=VALUE]  text" (offered without
# the value) or "      --long   text".
help=$("$cli" --help) || { echo "FAIL: $cli --help"; exit 1; }
listed_long=$(sed -nE 's/^ +(-[^ ,-], )?(--[a-z0-9-]+)( [A-Z]+|\[=[A-Z]+\])?  .*/\2\3/p' <<<"$help" |
  sed -E 's/ [A-Z]+$/=/; s/\[=[A-Z]+\]$//' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
listed_short=$(sed -nE 's/^ +(-[^ ,-]), --.*/\1/p' <<<"$help" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
[ -n "$listed_long" ] && [ -n "$listed_short" ] || { echo "FAIL: no options read from --help"; exit 1; }

expect "vantorel-cli --" "$listed_long"
offered_short=$(candidates "vantorel-cli -" | tr ' ' '\n' | grep -E '^-[^-]$' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
if [ "$offered_short" != "$listed_short" ]; then
  echo "FAIL: '-' offers the short options '$offered_short', --help lists '$listed_short'"
  failures=$((failures + 1))
fi
# Every option from the first letters of its name, as a user types it.
for option in $listed_long; do
  got=$(candidates "vantorel-cli ${option:0:5}")
  [[ " $got " == *" $option "* ]] || { echo "FAIL: '${option:0:5}' completes to '$got', without $option"; failures=$((failures + 1)); }
done

if [ $failures -ne 0 ]; then
  echo "$failures completion checks failed"
  exit 1
fi
echo "bash completion: every check passed"
