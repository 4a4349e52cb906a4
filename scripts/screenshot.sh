#!/usr/bin/env bash
# Takes the picture of the window that the README and the software-centre metadata show:
# scripts/screenshot.sh [BUILD_FOLDER]. A few takes made with sox are listed, and a recorder's
# polyphonic file to split, with a destination chosen, in a window the user made larger, on a
# private X server with a window manager; the window and its frame are cut out to
# packaging/screenshots/main-window.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# A short folder name reads better in the picture than a temporary one; it is made here
# and removed afterwards, and never taken over when it exists.
work=/tmp/Recordings
[ -e "$work" ] && work=$(mktemp -d)
mkdir -p "$work"
cleanup() {
  kill $(jobs -p) 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/Session 12" "$work/Mixes" "$work/Recorder" "$work/config/Velmora Software"
for take in "Scene 4 Take 1" "Scene 4 Take 2" "Scene 4 Take 3" "Scene 5 Take 1" "Scene 5 Take 2" \
  "Scene 12 Take 3 lead actor - wide"; do
  sox -V1 -n -r 48000 -b 24 -c 1 "$work/Session 12/$take L.wav" synth 6 sine 440
  sox -V1 -n -r 48000 -b 24 -c 1 "$work/Session 12/$take R.wav" synth 6 sine 330
done
# A 5.1 mix in stems, which the folder's "Reel 2 Mix L.wav" brings in whole.
for stem in L R C LFE Ls Rs; do
  sox -V1 -n -r 48000 -b 24 -c 1 "$work/Session 12/Reel 2 Mix $stem.wav" synth 6 sine 220
done
sox -V1 -n -r 48000 -b 24 -c 1 "$work/Session 12/Room tone L.wav" synth 30 pinknoise
sox -V1 -n -r 44100 -b 16 -c 1 "$work/Session 12/Room tone R.wav" synth 30 pinknoise
# A recorder's file of four tracks, named by itself: it is split into its monos.
sox -V1 -n -r 48000 -b 24 -c 4 "$work/Recorder/T07.WAV" synth 6 sine 440 sine 330 sine 220 sine 110
printf '[File%%20Settings]\nDestination=%s/Mixes/\n[Window]\nSize=@Size(820 600)\n' "$work" \
  >"$work/config/Velmora Software/Braidwell.conf"

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
export DISPLAY=$display
sleep 1
openbox >/dev/null 2>&1 &
until xdotool get_desktop >/dev/null 2>&1; do sleep 0.2; done
XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  "$build/window/braidwell" "$work/Session 12" "$work/Recorder/T07.WAV" >/dev/null 2>&1 &
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Braidwell$' | head -n1)
xdotool windowactivate --sync "$window"
sleep 1
mkdir -p "$root/packaging/screenshots"
# The window with the frame openbox gave it.
import -frame -window "$window" "$root/packaging/screenshots/main-window.png"
echo "packaging/screenshots/main-window.png"
