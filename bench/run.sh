#!/usr/bin/env bash
# Measures braidwell-cli against the I/O floor and against other tools that merge mono
# files, in one run, and prints the ratios (ours / peer). Work files go to BENCH_DIR
# (default: a new temporary folder, removed afterwards); BENCH_RUNS (default 3) sets how
# many runs each median is taken over.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
scripts/setup.sh test
sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
missing=()
command -v /usr/bin/time >/dev/null || missing+=(time)
command -v bc >/dev/null || missing+=(bc)
command -v strace >/dev/null || missing+=(strace)
command -v python3 >/dev/null || missing+=(python3)
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi
# perf is optional: its counters are added when it works here.
command -v perf >/dev/null || $sudo apt-get install -y -qq linux-perf >/dev/null 2>&1 || true
scripts/build.sh build-bench -DBRAIDWELL_TESTS=OFF -DBRAIDWELL_BENCH=ON -DCMAKE_BUILD_TYPE=Release >/dev/null

# The timed commands are shell strings run by sh -c; they find these in the environment.
export CLI="$PWD/build-bench/cli/braidwell-cli"
export FILL_LIST="$PWD/build-bench/bench/fill_list"
export WORK=${BENCH_DIR:-$(mktemp -d)}
work=$WORK
runs=${BENCH_RUNS:-3}

# The sparse halves are several GB each: they go whatever happens, as does every output.
cleanup() {
  rm -f "$work/in/big L.wav" "$work/in/big R.wav" "$work/in/huge L.wav" "$work/in/huge R.wav"
  rm -rf "$work/out"
  [ -n "${BENCH_DIR:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
rm -rf "$work/out"
mkdir -p "$work/in" "$work/out"

# Timing: bash's time keyword, in seconds to the millisecond: real, then user and system
# time of the command and every child it waited for.
TIMEFORMAT='%3R %3U %3S'
run_count=0

# One run of the shell command $1, which writes into OUT: a new empty folder made before
# the clock starts (after a sync, so earlier write-back stays out of it). Sets run_wall
# and run_cpu (user + system). The folder stays for the caller to look at and remove.
timed_run() {
  sync
  export OUT="$work/out/run$((++run_count))"
  mkdir "$OUT"
  if ! { time sh -c "$1" >/dev/null 2>"$work/stderr"; } 2>"$work/times"; then
    echo "failed: $1" >&2
    cat "$work/stderr" >&2
    return 1
  fi
  local user sys
  read -r run_wall user sys <"$work/times"
  run_cpu=$(echo "$user + $sys" | bc)
}

median_of() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# Runs the shell command $1 $runs times (each into its own new folder, removed off the
# clock) and sets wall and cpu to the medians.
measure() {
  local walls=() cpus=()
  for _ in $(seq "$runs"); do
    timed_run "$1"
    walls+=("$run_wall"); cpus+=("$run_cpu")
    rm -rf "$OUT"
  done
  wall=$(median_of "${walls[@]}")
  cpu=$(median_of "${cpus[@]}")
}

# The "Name : value" lines of standard input whose name matches $1, on one line.
fields() {
  awk -v names="^($1) *:" '$0 ~ names {name = $0; sub(/ *:.*/, "", name); value = $0; sub(/^[^:]*: */, "", value)
                            printf "%s%s %s", sep, name, value; sep = ", "}'
}

ratio() { printf '%.2f' "$(echo "scale=4; $1 / $2" | bc -l)"; }

# A 16-bit mono 48 kHz WAV file of $2 data bytes of silence: the header, then a truncate
# that extends the file without writing the data (sparse).
sparse_half() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
path, n = sys.argv[1], int(sys.argv[2])
with open(path, "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + n) + b"WAVE")
    f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, 48000, 96000, 2, 16))
    f.write(b"data" + struct.pack("<I", n))
    f.truncate(44 + n)
PY
}

# About 100 MB per half: 16-bit and 24-bit white noise at 48 kHz.
[ -f "$work/in/n24 R.wav" ] || {
  sox -V1 -n -r 48000 -b 16 -c 1 "$work/in/n16 L.wav" synth 1040 whitenoise
  sox -V1 -n -r 48000 -b 16 -c 1 "$work/in/n16 R.wav" synth 1040 whitenoise vol 0.5
  sox -V1 -n -r 48000 -b 24 -c 1 "$work/in/n24 L.wav" synth 694 whitenoise
  sox -V1 -n -r 48000 -b 24 -c 1 "$work/in/n24 R.wav" synth 694 whitenoise vol 0.5
}
# 200 pairs of about 1 MB per half (7 s of 24-bit noise; sox seeds each file anew).
mkdir -p "$work/batch"
[ -f "$work/batch/take199 R.wav" ] || for i in $(seq -w 0 199); do
  sox -V1 -n -r 48000 -b 24 -c 1 "$work/batch/take$i L.wav" synth 7 whitenoise
  sox -V1 -n -r 48000 -b 24 -c 1 "$work/batch/take$i R.wav" synth 7 whitenoise vol 0.5
done

# braidwell syncs each output before it takes its name; the "+sync" peers do the same.
export OURS_BATCH='"$CLI" -q -y -d "$OUT" "$WORK/batch"'
export LOOP_BATCH='
for left in "$WORK"/batch/*" L.wav"; do
  take=${left##*/}; take=${take%" L.wav"}
  cat "$left" "$WORK/batch/$take R.wav" >"$OUT/$take.wav" && sync -d "$OUT/$take.wav" || exit 1
done'

echo "== batch: 200 pairs of ~1 MB 24-bit halves, one braidwell call vs a cat + sync -d loop (median of $runs runs)"
cat "$work"/batch/* >/dev/null
measure "$OURS_BATCH"; ours_wall=$wall; ours_cpu=$cpu
measure "$LOOP_BATCH"; loop_wall=$wall; loop_cpu=$cpu
printf '%-10s %8s %8s\n' "" wall cpu
printf '%-10s %7.3fs %7.3fs\n' braidwell "$ours_wall" "$ours_cpu" "cat loop" "$loop_wall" "$loop_cpu"
printf '%-10s %7sx %7sx   (targets: wall <= 1.0x, cpu <= 0.6x)\n' ours/loop \
  "$(ratio "$ours_wall" "$loop_wall")" "$(ratio "$ours_cpu" "$loop_cpu")"

echo "== batch: time spent in fsync/fdatasync (strace -f -c -w, one run each)"
sync_calls='fsync,fdatasync,sync_file_range,syncfs'
for who in braidwell "cat loop"; do
  cmd=$OURS_BATCH; [ "$who" = braidwell ] || cmd=$LOOP_BATCH
  export TRACED=$cmd
  timed_run "strace -f -c -w --seccomp-bpf -o \"\$WORK/strace\" -e trace=$sync_calls sh -c \"\$TRACED\""
  files=$(find "$OUT" -name '*.wav' | wc -l)
  rm -rf "$OUT"
  read -r in_sync calls < <(awk '$NF ~ /^(fsync|fdatasync|sync_file_range|syncfs)$/ {s += $2; c += $4}
                                 END {printf "%.3f %d\n", s, c}' "$work/strace")
  printf '%-10s %4d calls, %7.3fs in them of %7.3fs wall under strace (%s%%), %d files written\n' "$who" \
    "$calls" "$in_sync" "$run_wall" "$(printf '%.0f' "$(echo "100 * $in_sync / $run_wall" | bc -l)")" "$files"
done
if perf stat -e task-clock true >/dev/null 2>&1; then
  for who in braidwell "cat loop"; do
    cmd=$OURS_BATCH; [ "$who" = braidwell ] || cmd=$LOOP_BATCH
    export TRACED=$cmd
    timed_run "perf stat -x, -o \"\$WORK/perf\" -e task-clock,context-switches,cpu-migrations,page-faults sh -c \"\$TRACED\""
    rm -rf "$OUT"
    awk -F, -v who="$who" -v wall="$run_wall" '
      $3 == "task-clock" {t = $1} $3 == "context-switches" {cs = $1} $3 == "page-faults" {pf = $1}
      END {printf "%-10s perf stat: task-clock %.0f ms (%.2f CPUs over %.3fs wall), %d context switches, %d page faults\n",
           who, t, t / 1000 / wall, wall, cs, pf}' "$work/perf"
  done
else
  echo "perf stat does not work here: no perf counters"
fi

echo "== one large pair (~100 MB halves), median wall of $runs runs, page cache warm"
printf '%-10s %10s %13s %10s %12s %16s\n' pair braidwell dd+fdatasync dd "sox -M+sync" "interleave+sync"
for pair in n16 n24; do
  export L="$work/in/$pair L.wav" R="$work/in/$pair R.wav"
  cat "$L" "$R" >/dev/null
  measure '"$CLI" -q -y -d "$OUT" "$L"'; ours=$wall
  measure 'cat "$L" "$R" | dd of="$OUT/dd.raw" bs=1M iflag=fullblock conv=fdatasync'; dd_sync=$wall
  measure 'cat "$L" "$R" | dd of="$OUT/dd.raw" bs=1M iflag=fullblock'; dd_plain=$wall
  measure 'sox -M "$L" "$R" "$OUT/sox.wav" && sync -d "$OUT/sox.wav"'; sox_sync=$wall
  measure 'sndfile-interleave "$L" "$R" -o "$OUT/sf.wav" && sync -d "$OUT/sf.wav"'; interleave=$wall
  printf '%-10s %9.3fs %12.3fs %9.3fs %11.3fs %15.3fs\n' "$pair" "$ours" "$dd_sync" "$dd_plain" "$sox_sync" "$interleave"
  printf '%-10s %10s %12sx %9sx %11sx %15sx\n' "  ours/peer" "" "$(ratio "$ours" "$dd_sync")" \
    "$(ratio "$ours" "$dd_plain")" "$(ratio "$ours" "$sox_sync")" "$(ratio "$ours" "$interleave")"
done
echo "(targets: braidwell / dd+fdatasync <= 1.2x)"

echo "== one 5.1 set: six ~35 MB 24-bit stems into one 6-channel file, median wall of $runs runs, page cache warm"
[ -f "$work/in/mix.Rs.wav" ] || for stem in L R C LFE Ls Rs; do
  sox -V1 -n -r 48000 -b 24 -c 1 "$work/in/mix.$stem.wav" synth 240 whitenoise
done
export STEMS="$work/in/mix"
cat "$STEMS".*.wav >/dev/null
measure '"$CLI" -q -y -d "$OUT" "$STEMS.C.wav"'; ours=$wall
measure 'cat "$STEMS".*.wav | dd of="$OUT/dd.raw" bs=1M iflag=fullblock conv=fdatasync'; dd_sync=$wall
printf 'braidwell %.3fs, dd+fdatasync %.3fs: %sx (target <= 1.2x)\n' "$ours" "$dd_sync" "$(ratio "$ours" "$dd_sync")"

echo "== splitting: a 24-bit stereo file (2 x ~100 MB) and a 32-track file (~1 GB) into monos, median wall of $runs runs, page cache warm"
[ -f "$work/in/split2.wav" ] || sox -V1 -M "$work/in/n24 L.wav" "$work/in/n24 R.wav" "$work/in/split2.wav"
[ -f "$work/in/split32.wav" ] || sox -V1 -n -r 48000 -b 24 -c 32 "$work/in/split32.wav" synth 230 whitenoise
for file in split2 split32; do
  export SPLIT="$work/in/$file.wav"
  cat "$SPLIT" >/dev/null
  measure '"$CLI" -q -y -d "$OUT" "$SPLIT"'; ours=$wall
  # The floor: the same bytes written once, synced.
  measure 'dd if="$SPLIT" of="$OUT/dd.raw" bs=1M conv=fdatasync'; dd_sync=$wall
  printf '%-8s braidwell %.3fs, dd+fdatasync %.3fs: %sx (target <= 1.5x)\n' "$file" "$ours" "$dd_sync" \
    "$(ratio "$ours" "$dd_sync")"
done
timed_run '/usr/bin/time -f %M -o "$WORK/rss" "$CLI" -q -y -d "$OUT" "$WORK/in/split32.wav"'
echo "split32: $(ls "$OUT" | wc -l) monos, peak resident set $(($(cat "$work/rss") / 1024)) MiB"
rm -rf "$OUT"

echo "== one 32-bit float pair (~50 MB halves) written as 24-bit PCM vs joined as float, median wall of $runs runs"
[ -f "$work/in/float R.wav" ] || {
  sox -V1 -n -r 48000 -b 32 -e floating-point -c 1 "$work/in/float L.wav" synth 260 pinknoise vol 0.5
  sox -V1 -n -r 48000 -b 32 -e floating-point -c 1 "$work/in/float R.wav" synth 260 pinknoise vol 0.4
}
export FLOAT_LEFT="$work/in/float L.wav"
cat "$FLOAT_LEFT" "$work/in/float R.wav" >/dev/null
measure '"$CLI" -q -y -d "$OUT" "$FLOAT_LEFT"'; as_float=$wall; as_float_cpu=$cpu
measure '"$CLI" -q -y --to-pcm24 -d "$OUT" "$FLOAT_LEFT"'; as_pcm=$wall; as_pcm_cpu=$cpu
printf 'as float %.3fs (cpu %.3fs), as 24-bit PCM %.3fs (cpu %.3fs): %sx (target <= 1.5x)\n' \
  "$as_float" "$as_float_cpu" "$as_pcm" "$as_pcm_cpu" "$(ratio "$as_pcm" "$as_float")"

echo "== intake of 10,000 small files (5,000 pairs), --dry-run (median of $runs runs)"
mkdir -p "$work/many"
if [ ! -f "$work/many/take4999 R.wav" ]; then
  sox -V1 -n -r 48000 -b 16 -c 1 "$work/seed.wav" synth 0.01 sine 440
  for i in $(seq 0 4999); do
    cp "$work/seed.wav" "$work/many/take$i L.wav"
    cp "$work/seed.wav" "$work/many/take$i R.wav"
  done
fi
measure '"$CLI" -n -q -d "$OUT" "$WORK/many"'; intake=$wall
measure 'cat "$WORK"/many/* >/dev/null'; floor=$wall
printf 'braidwell %.3fs, cat of every file %.3fs: %sx\n' "$intake" "$floor" "$(ratio "$intake" "$floor")"

echo "== the window's list: the same folder dropped on it (offscreen), whole program vs the dry run above"
# A store of its own, so that the user's settings play no part.
measure 'XDG_CONFIG_HOME="$OUT" QT_QPA_PLATFORM=offscreen "$FILL_LIST" "$WORK/many" >/dev/null 2>&1'; window=$wall
printf 'window %.3fs, braidwell-cli --dry-run %.3fs: %sx (target <= 2x)\n' "$window" "$intake" \
  "$(ratio "$window" "$intake")"
# Then one more pair on the full list: the view is rebuilt, the sizes only looked up again.
mkdir -p "$work/extra" "$work/store"
cp "$work/seed.wav" "$work/extra/more L.wav"; cp "$work/seed.wav" "$work/extra/more R.wav"
XDG_CONFIG_HOME="$work/store" QT_QPA_PLATFORM=offscreen "$FILL_LIST" "$work/many" "$work/extra/more L.wav" 2>/dev/null

echo "== peak memory joining a 1 GB pair"
for side in L R; do sparse_half "$work/in/big $side.wav" 500000000; done
timed_run '/usr/bin/time -f %M -o "$WORK/rss" "$CLI" -q -y -d "$OUT" "$WORK/in/big L.wav"'
echo "output $(stat -c %s "$OUT/big.wav") bytes, peak resident set $(($(cat "$work/rss") / 1024)) MiB"
rm -rf "$OUT" "$work/in/big L.wav" "$work/in/big R.wav"

echo "== one output above 4 GiB (RF64): two sparse 16-bit halves of 2.2 GB of data each, one run"
for side in L R; do sparse_half "$work/in/huge $side.wav" 2200000000; done
timed_run '"$CLI" -q -y -d "$OUT" "$WORK/in/huge L.wav"'
huge="$OUT/huge.wav"
printf 'braidwell %.3fs wall (%.3fs CPU), output %s bytes, first 4 bytes "%s"\n' "$run_wall" "$run_cpu" \
  "$(stat -c %s "$huge")" "$(head -c 4 "$huge")"
echo "sndfile-info: $(sndfile-info "$huge" | fields 'Frames|Channels|Sample Rate|Format|Duration')"
echo "soxi: $(soxi "$huge" | fields 'Channels|Sample Rate|Precision|Duration')"
rm -rf "$OUT" "$work/in/huge L.wav" "$work/in/huge R.wav"

echo "== against the floor: each operation beside the least a program could do for the same result (medians of $runs runs)"
# A write's floor: as many bytes as braidwell's outputs hold, copied by dd from a file in the page
# cache and synced. The listing's floor: one process reading 4 KiB of each file.
bytes_written() { du -cb "$OUT" | tail -1 | cut -f1; }
table=()
against_dd() {
  local name=$1 command=$2 ours bytes
  measure "$command"; ours=$wall
  timed_run "$command"; bytes=$(bytes_written); rm -rf "$OUT"
  export FLOOR_BYTES=$bytes
  cat "$work/in/split32.wav" >/dev/null
  measure 'dd if="$WORK/in/split32.wav" of="$OUT/dd.raw" bs=1M count=$FLOOR_BYTES iflag=count_bytes conv=fdatasync 2>/dev/null'
  table+=("$(printf '%-30s %8.3fs %8.3fs %6sx   dd conv=fdatasync of %s bytes' "$name" "$ours" "$wall" \
    "$(ratio "$ours" "$wall")" "$bytes")")
}
cat "$work"/in/n16* "$work"/in/n24* "$work"/in/mix.* "$work"/in/float* "$work/in/split2.wav" >/dev/null
against_dd "pair, 2 x 100 MB, 24-bit" '"$CLI" -q -y -d "$OUT" "$WORK/in/n24 L.wav"'
against_dd "pair, 2 x 100 MB, 16-bit" '"$CLI" -q -y -d "$OUT" "$WORK/in/n16 L.wav"'
against_dd "5.1 set, 6 x 35 MB, 24-bit" '"$CLI" -q -y -d "$OUT" "$WORK/in/mix.C.wav"'
against_dd "float pair to 24-bit PCM" '"$CLI" -q -y --to-pcm24 -d "$OUT" "$WORK/in/float L.wav"'
against_dd "split, 2 x 100 MB, 24-bit" '"$CLI" -q -y -d "$OUT" "$WORK/in/split2.wav"'
against_dd "split, 32 tracks, 1 GB" '"$CLI" -q -y -d "$OUT" "$WORK/in/split32.wav"'
cat "$WORK"/many/* >/dev/null
measure '"$CLI" -n -q -d "$OUT" "$WORK/many"'; dry=$wall
measure 'XDG_CONFIG_HOME="$OUT" QT_QPA_PLATFORM=offscreen "$FILL_LIST" "$WORK/many" >/dev/null 2>&1'; window=$wall
measure 'head -q -c 4096 "$WORK"/many/*.wav >/dev/null'; heads=$wall
table+=("$(printf '%-30s %8.3fs %8.3fs %6sx   head -q -c 4096 of every file' "dry run, 10,000 files" "$dry" "$heads" \
  "$(ratio "$dry" "$heads")")")
table+=("$(printf '%-30s %8.3fs %8.3fs %6sx   the same' "window's listing, 10,000 files" "$window" "$heads" \
  "$(ratio "$window" "$heads")")")
table+=("$(printf '%-30s %8.3fs %8.3fs %6sx   a cat + sync -d loop' "batch, 200 pairs of 1 MB" "$ours_wall" "$loop_wall" \
  "$(ratio "$ours_wall" "$loop_wall")")")
printf '%-30s %9s %9s %7s   %s\n' work braidwell floor ratio floor
printf '%s\n' "${table[@]}"

# System calls of the dry run, beside the 4 a file (open, fstat, read, close) it needs at least;
# the memory calls of its lists are left out.
timed_run 'strace -f -c -o "$WORK/strace" "$CLI" -n -q -d "$OUT" "$WORK/many"'
rm -rf "$OUT"
awk '$1 ~ /^[0-9.]+$/ && NF >= 5 && $NF != "total" && $NF !~ /^(brk|mmap|munmap|mremap|madvise)$/ {calls += $4}
     END {printf "dry run: %d system calls for 10,000 files, %.2f a file\n", calls, calls / 10000}' "$work/strace"

# Peak resident memory of the 5.1 set, and of 5,000 pairs listed (dry run) and written.
timed_run '/usr/bin/time -f %M -o "$WORK/rss" "$CLI" -q -y -d "$OUT" "$WORK/in/mix.C.wav"'
rm -rf "$OUT"; echo "5.1 set: peak resident set $(($(cat "$work/rss") / 1024)) MiB"
timed_run '/usr/bin/time -f %M -o "$WORK/rss" "$CLI" -n -q -d "$OUT" "$WORK/many"'
rm -rf "$OUT"; echo "5,000 pairs, dry run: peak resident set $(($(cat "$work/rss") / 1024)) MiB"
timed_run '/usr/bin/time -f %M -o "$WORK/rss" "$CLI" -q -y -d "$OUT" "$WORK/many"'
rm -rf "$OUT"; echo "5,000 pairs, written: peak resident set $(($(cat "$work/rss") / 1024)) MiB"
