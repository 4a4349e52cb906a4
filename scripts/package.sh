#!/usr/bin/env bash
# Builds the .deb from the normal build (no sanitizers): scripts/package.sh [FOLDER]
# (build by default). The package lands in FOLDER/packages/braidwell_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build}
scripts/setup.sh package
# Debian's hardening: fortified functions, a stack protector, read-only relocations bound at
# start; the programs read files from anywhere.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
scripts/build.sh "$folder" -DBRAIDWELL_SANITIZE=OFF -DBRAIDWELL_FUZZ=OFF \
  "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)" >/dev/null
rm -rf "$folder/packages"
cpack --config "$folder/CPackConfig.cmake" -B "$folder/packages" >/dev/null
ls "$folder"/packages/braidwell_*.deb
