#!/usr/bin/env bash
# Sets everything up and runs every test: the fuzzer over the WAV reader, the core tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, the whole suite, clang-tidy, the start
# command, then the manual pages, the install and the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
# The programs' own source folders (.clang-tidy's header filter names them too).
programs=(wave pairs run platform components resources settings choosers dialogs window cli)

echo "== the sources keep the layout of .clang-format"
find "${programs[@]}" tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run -Werror

echo "== fuzzing the chunk walk and the parser"
CC=clang CXX=clang++ scripts/build.sh build-fuzz -DBRAIDWELL_FUZZ=ON -DBRAIDWELL_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRAIDWELL_WERROR=ON
rm -rf build-fuzz/corpus && mkdir -p build-fuzz/corpus
build-fuzz/tests/fuzz/make_seed_corpus build-fuzz/corpus
build-fuzz/tests/fuzz/fuzz_parse -max_total_time="${FUZZ_SECONDS:-60}" -print_final_stats=1 build-fuzz/corpus 2>&1 | tail -n 15

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/build.sh build-asan -DBRAIDWELL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DBRAIDWELL_WERROR=ON
ctest --test-dir build-asan --output-on-failure -j2

echo "== all tests, built as the package is"
scripts/release-build.sh build -DBRAIDWELL_TESTS=ON -DBRAIDWELL_WERROR=ON
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j2

echo "== clang-tidy over the programs' sources (.clang-tidy)"
run-clang-tidy-14 -quiet -p build -j 2 "^$PWD/($(IFS='|'; echo "${programs[*]}"))/[^/]*\.cpp$" >build/clang-tidy.log 2>&1 ||
  { grep -E "(error|warning):" build/clang-tidy.log; echo "clang-tidy found problems (build/clang-tidy.log)"; exit 1; }

echo "== the start command"
tests/scripts/test_start.sh

echo "== the manual pages, the install and the .deb"
tests/packaging/test_manuals.sh build
tests/packaging/test_package.sh build
