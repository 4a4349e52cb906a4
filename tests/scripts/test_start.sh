#!/usr/bin/env bash
# The start command runs the program in the caller's folder: relative paths name the
# caller's files, not the project's.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/out"
sox -V1 -n -r 48000 -b 16 -c 1 "$work/src/Take L.wav" synth 0.1 sine 440
sox -V1 -n -r 48000 -b 16 -c 1 "$work/src/Take R.wav" synth 0.1 sine 330
cd "$work"
if ! "$root/scripts/start.sh" -q -d out src; then
  echo "FAIL: scripts/start.sh -q -d out src, called from $work, did not join src into out" >&2
  exit 1
fi
channels=$(soxi -c out/Take.wav)
if [ "$channels" != 2 ]; then
  echo "FAIL: out/Take.wav has $channels channels, not 2" >&2
  exit 1
fi
echo "start command: relative paths are the caller's"
