#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the benchmarks need.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libgtest-dev libsndfile1-dev
          clang libclang-rt-14-dev sox sndfile-programs ffmpeg
          qt6-svg-dev libxcb1-dev xvfb xauth xdotool imagemagick xcompmgr openbox
          desktop-file-utils appstream dpkg-dev file)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
