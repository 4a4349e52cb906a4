#!/usr/bin/env bash
# The start command starts the window in the caller's folder (relative paths name the
# caller's files), and without a display it says so and names the command line.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/out" "$work/config/Velmora Software"
sox -V1 -n -r 48000 -b 16 -c 1 "$work/src/Take L.wav" synth 0.1 sine 440
sox -V1 -n -r 48000 -b 16 -c 1 "$work/src/Take R.wav" synth 0.1 sine 330
printf '[File%%20Settings]\nDestination=%s/out/\n' "$work" >"$work/config/Velmora Software/Braidwell.conf"
cd "$work"

# Without a display it says so at once, before installing or building anything: a copy of
# the scripts alone, with no sources to build, is enough to show it.
mkdir -p "$work/bare"
cp -r "$root/scripts" "$work/bare/"
if message=$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/bare/scripts/start.sh" 2>&1); then
  echo "FAIL: scripts/start.sh without a display succeeded" >&2
  exit 1
fi
if ! grep -q "braidwell-cli" <<<"$message"; then
  echo "FAIL: scripts/start.sh without a display did not point to braidwell-cli: $message" >&2
  exit 1
fi
if [ -e "$work/bare/build" ]; then
  echo "FAIL: scripts/start.sh without a display began a build" >&2
  exit 1
fi

# On a display: the window lists the relative path given, Enter processes it, Tab and
# the space bar press Quit.
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
xvfb-run -a bash -c '
  set -euo pipefail
  "$0/scripts/start.sh" "src/Take L.wav" &
  program=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "^Braidwell\$" | head -n1)
  xdotool windowfocus --sync "$window"
  xdotool key --window "$window" Return
  for _ in $(seq 100); do [ -e out/Take.wav ] && break; sleep 0.1; done
  xdotool key --window "$window" Tab space
  wait "$program"
' "$root"
channels=$(soxi -c out/Take.wav)
if [ "$channels" != 2 ]; then
  echo "FAIL: out/Take.wav has $channels channels, not 2" >&2
  exit 1
fi
echo "start command: the window starts with the caller's relative paths; without a display it names braidwell-cli"
