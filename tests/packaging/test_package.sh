#!/usr/bin/env bash
# The install and the .deb: the freedesktop validators accept the desktop entry and the
# metadata, an install into a temporary DESTDIR holds every file and its programs run,
# the .deb holds the same files with the dependencies found from the binaries, and
# (as root only) installing and removing the .deb leaves nothing of it behind.
# tests/packaging/test_package.sh BUILD_FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
id=example.velmora.Braidwell
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
work=$(mktemp -d)
installed_by_us=()
cleanup() {
  # A failure half-way must not leave the package on the machine.
  if [ ${#installed_by_us[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${installed_by_us[@]}" </dev/null >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

echo "== install into a temporary DESTDIR"
dest=$work/dest
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
expected=(
  usr/bin/braidwell
  usr/bin/braidwell-cli
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  usr/share/man/man1/braidwell.1.gz
  usr/share/man/man1/braidwell-cli.1.gz
  usr/share/doc/braidwell/copyright
  usr/share/doc/braidwell/changelog.gz
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
)
for size in 16 32 48 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
  # Each size holds the drawing made for it, not a scaled one of another size.
  file "$dest/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size," ||
    fail "the ${size}x${size} icon is no $size-pixel PNG"
done
for path in "${expected[@]}"; do
  [ -f "$dest/$path" ] || fail "the install lacks /$path"
done
# One release, described by the changelog: its version and date head the manual pages and
# the metadata too.
release=$(zcat "$dest/usr/share/doc/braidwell/changelog.gz" | head -n1)
[[ "$release" == "braidwell ($version) "* ]] || fail "the changelog begins with '$release', not version $version"
stamp=$(zcat "$dest/usr/share/doc/braidwell/changelog.gz" | sed -n 's/^ -- .*>  //p' | head -n1)
date=$(date -u -d "$stamp" +%Y-%m-%d) || fail "the changelog's first entry has no date: '$stamp'"
for page in braidwell braidwell-cli; do
  zcat "$dest/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH [A-Z-]* 1 \"$date\" \"Braidwell $version\"" ||
    fail "$page(1) does not carry version $version and date $date"
done
# The scalable icon is the drawing itself.
grep -q "<svg" "$dest/usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG drawing"
installed_files=$(cd "$dest" && find . -type f | sed 's|^\./||' | sort)
[ "$installed_files" = "$(printf '%s\n' "${expected[@]}" | sort)" ] ||
  fail "the install holds other files than expected: $installed_files"
echo "$installed_files" | sed 's|^|  /|'

# Both programs answer --version without a display, with the project's version.
for program in braidwell-cli braidwell; do
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$dest/usr/bin/$program" --version </dev/null)
  [ "$said" = "$program $version" ] || fail "installed $program --version said '$said', not '$program $version'"
  echo "installed $program --version: $said"
done

echo "== the desktop entry and the metadata"
desktop=$dest/usr/share/applications/$id.desktop
metainfo=$dest/usr/share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejected $id.desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejected $id.metainfo.xml"
# The names that tie the pieces together: the entry starts an installed program, names
# the installed icon and opens WAV files; the metadata names the entry and the version.
grep -qx "Exec=braidwell %F" "$desktop" || fail "the desktop entry does not start braidwell with files"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
for type in audio/x-wav audio/wav audio/vnd.wave; do
  grep -q "^MimeType=.*$type;" "$desktop" || fail "the desktop entry does not open $type"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $id.desktop"
grep -q "<release version=\"$version\" date=\"$date\">" "$metainfo" ||
  fail "the metadata's release is not $version of $date"
grep -q "<li>First release: joins split mono WAV recordings" "$metainfo" ||
  fail "the metadata's release does not carry the changelog's notes"
for kind in homepage bugtracker help; do
  grep -q "<url type=\"$kind\">https://" "$metainfo" || fail "the metadata has no $kind link"
done
# Docks tie a window to its entry by its class (checked against the real window in the
# display test) and show that it is starting.
grep -qx "StartupWMClass=Braidwell" "$desktop" || fail "the desktop entry names no StartupWMClass"
grep -qx "StartupNotify=true" "$desktop" || fail "the desktop entry does not ask for startup notification"

echo "== the .deb"
"$root/scripts/package.sh" "$build" >/dev/null 2>&1 || fail "scripts/package.sh $build failed"
debs=("$build"/packages/braidwell_"$version"_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "scripts/package.sh made no braidwell_${version}_<arch>.deb"
deb=${debs[0]}
dpkg-deb --info "$deb"
for field in "Package: braidwell" "Version: $version" "Section: sound" \
             "Maintainer: Velmora Software <support@velmora.example>"; do
  dpkg-deb --field "$deb" "${field%%:*}" | grep -qxF "${field#*: }" || fail "the .deb lacks '$field'"
done
# Dependencies found from the binaries (they vanish quietly without dpkg-shlibdeps),
# plus the platform plugins Qt loads at run time.
depends=$(dpkg-deb --field "$deb" Depends)
for package in libc6 libqt6core6 libqt6widgets6 qt6-qpa-plugins; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "the .deb does not depend on $package: $depends"
done
dpkg-deb --field "$deb" Recommends | grep -qw qt6-wayland || fail "the .deb does not recommend qt6-wayland"
# Built with Debian's hardening: relocations read-only and bound at start, fortified
# functions, a stack protector.
unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
for program in braidwell braidwell-cli; do
  binary=$unpacked/usr/bin/$program
  # Read whole first: grep -q stopping early would fail the pipe.
  segments=$(readelf -lW "$binary")
  dynamic=$(readelf -dW "$binary")
  symbols=$(readelf --dyn-syms -W "$binary")
  grep -q GNU_RELRO <<<"$segments" || fail "$program has no read-only relocations"
  grep -qE "BIND_NOW|FLAGS_1.*NOW" <<<"$dynamic" || fail "$program does not bind at start (BIND_NOW)"
  grep -qE "__[a-z]+_chk@" <<<"$symbols" || fail "$program calls no fortified function"
  grep -q "__stack_chk_fail" <<<"$symbols" || fail "$program has no stack protector"
done
echo "both programs: RELRO, BIND_NOW, fortified functions, stack protector"
# Debian's own checker: no error and no warning.
lintian --fail-on error,warning "$deb" ||
  fail "lintian found errors or warnings in the .deb"

deb_files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./||' | sort)
[ "$deb_files" = "$installed_files" ] ||
  fail "the .deb holds other files than the install: $(diff <(echo "$installed_files") <(echo "$deb_files"))"
echo "the .deb ($(stat -c %s "$deb") bytes) holds the same files as the install"

echo "== installing and removing the .deb"
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing the .deb needs root (CI runs as root); this run is not"
  exit 0
fi
if dpkg-query -W -f='${db:Status-Abbrev}' braidwell 2>/dev/null | grep -q '^i'; then
  echo "SKIP: braidwell is already installed on this machine; leaving it alone"
  exit 0
fi
packages_installed() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 ~ /^i/ { print $2 }' | sort; }
before=$(packages_installed)
# Paths of the package that exist already (the shared folders) may stay after removal.
existed=()
while read -r path; do
  [ -e "$path" ] && existed+=("$path")
done < <(dpkg-deb --contents "$deb" | awk '{ print $NF }' | sed 's|^\.||; s|/$||' | grep .)
# apt reads the file as its own user, so the folder must be readable to it.
chmod 755 "$work"
cp "$deb" "$work/"
installed_by_us=(braidwell)
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$work/$(basename "$deb")" </dev/null >/dev/null ||
  fail "apt-get install ./$(basename "$deb") failed"
mapfile -t installed_by_us < <(comm -13 <(echo "$before") <(packages_installed))
printf '%s\n' "${installed_by_us[@]}" | grep -qx braidwell || fail "apt-get did not install braidwell"
said=$(/usr/bin/braidwell-cli --version </dev/null)
[ "$said" = "braidwell-cli $version" ] || fail "/usr/bin/braidwell-cli --version said '$said'"
mapfile -t listed < <(dpkg -L braidwell)
for path in "${listed[@]}"; do
  [ -e "$path" ] || fail "dpkg -L lists $path, which is not there"
done
# "Open with Braidwell": the file manager finds the entry for WAV files through the cache
# that desktop-file-utils' trigger writes.
cache=/usr/share/applications/mimeinfo.cache
if command -v update-desktop-database >/dev/null; then
  grep -q "^audio/wav=.*$id.desktop" "$cache" || fail "the installed entry is not offered for audio/wav in $cache"
fi
echo "installed with ${installed_by_us[*]}: /usr/bin/braidwell-cli --version says '$said'"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${installed_by_us[@]}" </dev/null >/dev/null ||
  fail "apt-get purge ${installed_by_us[*]} failed"
removed=("${installed_by_us[@]}")
installed_by_us=()
dpkg-query -W -f='${db:Status-Abbrev}' braidwell 2>/dev/null | grep -q '^i' && fail "braidwell is still installed"
left=()
for path in "${listed[@]}"; do
  [ "$path" = "/." ] && continue
  [ -e "$path" ] || continue
  printf '%s\n' "${existed[@]}" | grep -qxF "$path" || left+=("$path")
done
[ ${#left[@]} -eq 0 ] || fail "removing the package left: ${left[*]}"
if [ -f "$cache" ] && grep -q "$id.desktop" "$cache"; then
  fail "$cache still offers $id.desktop"
fi
echo "purged ${removed[*]}: none of the ${#listed[@]} paths dpkg listed is left but the ${#existed[@]} shared folders that were there before"
