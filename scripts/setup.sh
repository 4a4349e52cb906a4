#!/usr/bin/env bash
# Installs from Debian's packages what a task needs, and nothing more:
#   scripts/setup.sh build     building and running Braidwell (the start command)
#   scripts/setup.sh package   that, and making the .deb
#   scripts/setup.sh test      that, and every test, check and benchmark tool
set -euo pipefail

build=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libxcb1-dev qt6-wayland)
package=(dpkg-dev file)
test=(libgtest-dev libsndfile1-dev clang libclang-rt-14-dev clang-format clang-tidy sox sndfile-programs ffmpeg
      xvfb xauth xdotool imagemagick xcompmgr openbox desktop-file-utils appstream lintian qt6-tools-dev qt6-l10n-tools
      fuse3 exfatprogs exfat-fuse ntfs-3g dosfstools fusefat e2fsprogs mount
      samba smbnetfs openssh-server sshfs iproute2
      at-spi2-core dbus-daemon python3-pyatspi strace)

case "${1:-}" in
  build) packages=("${build[@]}") ;;
  package) packages=("${build[@]}" "${package[@]}") ;;
  test) packages=("${build[@]}" "${package[@]}" "${test[@]}") ;;
  *) echo "usage: scripts/setup.sh build|package|test" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing from Debian: ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
