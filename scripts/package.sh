#!/usr/bin/env bash
# Builds the .deb from the normal build (no sanitizers): scripts/package.sh [FOLDER]
# (build by default). The package lands in FOLDER/packages/braidwell_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build}
scripts/setup.sh package
# Built as Debian builds; a folder the tests built this way is used as it is.
scripts/release-build.sh "$folder" >/dev/null
rm -rf "$folder/packages"
cpack --config "$folder/CPackConfig.cmake" -B "$folder/packages" >/dev/null
ls "$folder"/packages/braidwell_*.deb
