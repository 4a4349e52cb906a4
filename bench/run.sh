#!/usr/bin/env bash
# Measures braidwell-cli against the I/O floor and against other tools that merge mono
# files, in one run, and prints the ratios. Work files go to BENCH_DIR (default: a new
# temporary folder, removed afterwards).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
missing=""
command -v /usr/bin/time >/dev/null || missing="time"
if [ -n "$missing" ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y -qq "$missing"
fi
scripts/build.sh build-bench -DBRAIDWELL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cli="$PWD/build-bench/cli/braidwell-cli"

work=${BENCH_DIR:-$(mktemp -d)}
[ -n "${BENCH_DIR:-}" ] || trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/out"
runs=${BENCH_RUNS:-3}

# Median wall time in seconds of a command run $runs times; "before" runs ahead of each.
median() {
  local before=$1; shift
  local times=()
  for _ in $(seq "$runs"); do
    eval "$before"
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc -l)")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

ratio() { echo "scale=2; $1 / $2" | bc -l; }
clean_out='rm -f "$work"/out/*'

# About 100 MB per half: 16-bit and 24-bit white noise at 48 kHz.
[ -f "$work/in/n16 L.wav" ] || {
  sox -n -r 48000 -b 16 -c 1 "$work/in/n16 L.wav" synth 1040 whitenoise
  sox -n -r 48000 -b 16 -c 1 "$work/in/n16 R.wav" synth 1040 whitenoise vol 0.5
  sox -n -r 48000 -b 24 -c 1 "$work/in/n24 L.wav" synth 694 whitenoise
  sox -n -r 48000 -b 24 -c 1 "$work/in/n24 R.wav" synth 694 whitenoise vol 0.5
}

# braidwell syncs each output before it takes its name; "-fsync" peers do the same.
echo "== joining one pair (median of $runs runs, page cache warm)"
printf '%-5s %9s %9s %9s %9s %10s %10s | %7s %8s %7s %8s %11s\n' pair braidwell dd dd-fsync "sox -M" \
  sox-fsync interleave "vs dd" "vs dd-fs" "vs sox" "vs sox-fs" "vs interl."
for pair in n16 n24; do
  left="$work/in/$pair L.wav"; right="$work/in/$pair R.wav"
  cat "$left" "$right" >/dev/null
  ours=$(median "$clean_out" "$cli" -q -y -d "$work/out" "$left")
  dd_plain=$(median "$clean_out" sh -c "cat '$left' '$right' | dd of='$work/out/dd.raw' bs=614400 iflag=fullblock 2>/dev/null")
  dd_sync=$(median "$clean_out" sh -c "cat '$left' '$right' | dd of='$work/out/dd.raw' bs=614400 iflag=fullblock conv=fsync 2>/dev/null")
  sox_m=$(median "$clean_out" sox -M "$left" "$right" "$work/out/sox.wav")
  sox_sync=$(median "$clean_out" sh -c "sox -M '$left' '$right' '$work/out/sox.wav' && sync '$work/out/sox.wav'")
  interleave=$(median "$clean_out" sndfile-interleave "$left" "$right" -o "$work/out/sf.wav")
  printf '%-5s %8.3fs %8.3fs %8.3fs %8.3fs %9.3fs %9.3fs | %6sx %7sx %6sx %8sx %10sx\n' "$pair" "$ours" "$dd_plain" \
    "$dd_sync" "$sox_m" "$sox_sync" "$interleave" "$(ratio "$ours" "$dd_plain")" "$(ratio "$ours" "$dd_sync")" \
    "$(ratio "$ours" "$sox_m")" "$(ratio "$ours" "$sox_sync")" "$(ratio "$ours" "$interleave")"
done
rm -f "$work"/out/*

echo "== intake of 10,000 small files (5,000 pairs), --dry-run"
mkdir -p "$work/many"
if [ ! -f "$work/many/take4999 R.wav" ]; then
  sox -n -r 48000 -b 16 -c 1 "$work/seed.wav" synth 0.01 sine 440
  for i in $(seq 0 4999); do
    cp "$work/seed.wav" "$work/many/take$i L.wav"
    cp "$work/seed.wav" "$work/many/take$i R.wav"
  done
fi
sync
intake=$(median "" "$cli" -n -q -d "$work/out" "$work/many")
floor=$(median "" sh -c "cat '$work'/many/* >/dev/null")
printf 'braidwell %.3fs, cat of every file %.3fs: %sx\n' "$intake" "$floor" "$(ratio "$intake" "$floor")"

echo "== peak memory joining a 1 GB pair"
for side in L R; do
  head -c 44 "$work/in/n16 L.wav" >"$work/in/big $side.wav"
  # A 500,000,000-byte data chunk: fix the size fields, then extend the file (sparse).
  python3 - "$work/in/big $side.wav" <<'PY'
import struct, sys
n = 500_000_000
with open(sys.argv[1], "r+b") as f:
    f.seek(4); f.write(struct.pack("<I", 36 + n))
    f.seek(40); f.write(struct.pack("<I", n))
    f.truncate(44 + n)
PY
done
/usr/bin/time -f '%M' -o "$work/rss" "$cli" -q -y -d "$work/out" "$work/in/big L.wav"
rss_kb=$(cat "$work/rss")
echo "output $(stat -c %s "$work/out/big.wav") bytes, peak resident set $((rss_kb / 1024)) MiB"
rm -f "$work"/out/* "$work/in/big L.wav" "$work/in/big R.wav"
