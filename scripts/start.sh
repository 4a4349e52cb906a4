#!/usr/bin/env bash
# Sets everything up, builds and starts the Braidwell window with the arguments given
# (WAV files or folders to list). Relative paths in the arguments are taken from the
# folder the command was called from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build -DBRAIDWELL_TESTS=OFF >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Braidwell's window needs a display, and none is set (DISPLAY, WAYLAND_DISPLAY)." >&2
  echo "Without one, join files with the command line: $root/build/cli/braidwell-cli --help" >&2
  exit 1
fi
exec "$root/build/window/braidwell" "$@"
