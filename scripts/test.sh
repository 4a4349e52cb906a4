#!/usr/bin/env bash
# Sets everything up and runs every test: the fuzzer over the WAV reader, every test under
# AddressSanitizer and UndefinedBehaviorSanitizer, the whole suite built as the package is,
# clang-tidy, the start command, then the manual pages, the install and the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
# The programs' own source folders (.clang-tidy's header filter names them too).
programs=(wave pairs run platform components resources settings choosers dialogs window cli)

echo "== the sources keep the layout of .clang-format"
find "${programs[@]}" tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run -Werror

# Jobs left in the background end with the script, however it ends.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT

echo "== fuzzing the chunk walk and the parser (beside the next build)"
CC=clang CXX=clang++ scripts/build.sh build-fuzz -DBRAIDWELL_FUZZ=ON -DBRAIDWELL_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" -DCMAKE_UNITY_BUILD=ON -DBRAIDWELL_WERROR=ON
rm -rf build-fuzz/corpus && mkdir -p build-fuzz/corpus
build-fuzz/tests/fuzz/make_seed_corpus build-fuzz/corpus
build-fuzz/tests/fuzz/fuzz_parse -max_total_time="${FUZZ_SECONDS:-60}" -print_final_stats=1 build-fuzz/corpus \
  >build-fuzz/fuzz.log 2>&1 &
fuzzing=$!

echo "== every test under AddressSanitizer and UndefinedBehaviorSanitizer"
# clang builds this twice as fast as g++: files in batches, line tables only (the package's build
# below compiles each file on its own). Niced, so that the fuzzer keeps its core.
CC=clang CXX=clang++ nice -n 19 scripts/build.sh build-asan -DBRAIDWELL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DCMAKE_UNITY_BUILD=ON -DBRAIDWELL_WERROR=ON
wait "$fuzzing" || { tail -n 40 build-fuzz/fuzz.log; echo "the fuzzer found a problem (build-fuzz/fuzz.log)"; exit 1; }
tail -n 15 build-fuzz/fuzz.log
# The tests wait on displays, timers and disks as much as they compute: four at a time.
ctest --test-dir build-asan --output-on-failure -j4

echo "== all tests, built as the package is (clang-tidy beside them)"
scripts/release-build.sh build -DBRAIDWELL_TESTS=ON -DBRAIDWELL_WERROR=ON
# clang-tidy reads the programs' files in CMake's batches (the headers they share read once a
# batch, not once a file), configured as the package's build is; its own folder, since the start
# command below configures "build" again.
CONFIGURE_ONLY=1 scripts/release-build.sh build-tidy -DBRAIDWELL_TESTS=OFF -DCMAKE_UNITY_BUILD=ON
nice -n 19 run-clang-tidy-14 -quiet -p build-tidy -j 2 'Unity/unity_[0-9]+_cxx\.cxx$' >build-tidy/clang-tidy.log 2>&1 &
tidying=$!
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j4

echo "== the start command"
tests/scripts/test_start.sh

echo "== the manual pages, the install and the .deb"
tests/packaging/test_manuals.sh build
tests/packaging/test_package.sh build

echo "== clang-tidy over the programs' sources (.clang-tidy)"
# Its status also counts the batch files' own including of .cpp files, which is CMake's doing:
# what counts is every finding in the programs' files, and a run that did not finish.
wait "$tidying" || true
problems=$(sed 's/\x1b\[[0-9;]*m//g' build-tidy/clang-tidy.log | grep -E "(error|warning):|Stack dump|PLEASE submit" |
  grep -v "/build-tidy/" || true)
if [ -n "$problems" ] || ! grep -q "warnings generated" build-tidy/clang-tidy.log; then
  echo "$problems"
  echo "clang-tidy found problems (build-tidy/clang-tidy.log)"
  exit 1
fi
