#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh FOLDER [cmake options...]
# (CONFIGURE_ONLY=1: configures it, for tools that read how each file is compiled.)
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$1
shift
cmake -S . -B "$folder" -G Ninja "$@" >/dev/null
[ "${CONFIGURE_ONLY:-}" = 1 ] || cmake --build "$folder"
