#!/usr/bin/env bash
# The manual pages list the same options as the programs' --help, so that neither can
# gain or lose an option alone: tests/packaging/test_manuals.sh BUILD_FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

# "-d, --destination <folder>  Write..." -> -d --destination, one a line.
help_options() {
  "$1" --help | sed -n '/^Options:/,/^$/p' | grep -oE '^ +(-[[:alnum:]], )?--[[:alnum:]-]+' |
    tr -s ' ,' '\n' | grep . | sort
}

# The tags of the OPTIONS section's .TP paragraphs, with roff's escaped hyphens undone.
manual_options() {
  sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$1" | sed 's/\\-/-/g' | awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' |
    grep -oE '(^|[ "])--?[[:alnum:]][[:alnum:]-]*' | tr -d ' "' | sort
}

failed=0
for program in cli/braidwell-cli window/braidwell; do
  name=$(basename "$program")
  page="$build/packaging/$name.1"
  from_help=$(help_options "$build/$program")
  from_page=$(manual_options "$page")
  if [ -z "$from_help" ]; then
    echo "FAIL: $name --help lists no options" >&2
    failed=1
  elif [ "$from_help" != "$from_page" ]; then
    echo "FAIL: $name --help and $name(1) list different options (< --help, > manual):" >&2
    diff <(echo "$from_help") <(echo "$from_page") >&2 || true
    failed=1
  else
    echo "manual $name(1) lists the options of --help:" $from_help
  fi
done
exit $failed
