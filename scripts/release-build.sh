#!/usr/bin/env bash
# Configures and builds one build folder as Debian builds its packages, sanitizers off:
# scripts/release-build.sh FOLDER [cmake options...]. The package and the tests share it.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$1
shift
# Debian's hardening: fortified functions, a stack protector, read-only relocations bound at
# start; the programs read files from anywhere.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
scripts/build.sh "$folder" -DBRAIDWELL_SANITIZE=OFF -DBRAIDWELL_FUZZ=OFF \
  "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)" "$@"
