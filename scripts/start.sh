#!/usr/bin/env bash
# Sets everything up, builds and starts Braidwell with the arguments given.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build -DBRAIDWELL_TESTS=OFF >/dev/null
if [ $# -eq 0 ]; then
  exec build/cli/braidwell-cli --help
fi
exec build/cli/braidwell-cli "$@"
