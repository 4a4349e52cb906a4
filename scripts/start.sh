#!/usr/bin/env bash
# Sets everything up, builds and starts Braidwell with the arguments given. Relative paths
# in the arguments are taken from the folder the command was called from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build -DBRAIDWELL_TESTS=OFF >/dev/null
if [ $# -eq 0 ]; then
  exec "$root/build/cli/braidwell-cli" --help
fi
exec "$root/build/cli/braidwell-cli" "$@"
