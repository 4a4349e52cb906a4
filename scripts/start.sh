#!/usr/bin/env bash
# Sets everything up, builds and starts the Braidwell window with the arguments given
# (WAV files or folders to list). Relative paths in the arguments are taken from the
# folder the command was called from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Said before anything is installed or built: the window cannot show without a display.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Braidwell's window needs a display, and none is set (DISPLAY, WAYLAND_DISPLAY)." >&2
  echo "Without one, join files with the command line, braidwell-cli: build it with" >&2
  echo "  scripts/setup.sh build && scripts/build.sh build -DBRAIDWELL_TESTS=OFF" >&2
  echo "then see $root/build/cli/braidwell-cli --help" >&2
  exit 1
fi
"$root/scripts/setup.sh" build
if [ ! -x "$root/build/window/braidwell" ]; then
  echo "Building Braidwell in $root/build (the first time takes a few minutes)..." >&2
fi
"$root/scripts/build.sh" build -DBRAIDWELL_TESTS=OFF >/dev/null
exec "$root/build/window/braidwell" "$@"
