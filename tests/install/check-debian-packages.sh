#!/bin/sh
# Makes the Debian packages from the build folder, unpacks them into a throwaway root and starts
# the programs from there: each must find its libraries through its own RPATH and the system's,
# and the packages' dependencies must come from dpkg-shlibdeps.
# Usage: check-debian-packages.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-packages.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
app=$(ls "$work"/out/tintaro_*.deb)
server=$(ls "$work"/out/tintaro-catalog_*.deb)
test -f "$app" && test -f "$server" || fail "expected one package each, got: $(ls "$work/out")"

dpkg-deb -I "$app" >&2
# Versioned library names only dpkg-shlibdeps finds; the project's own private libraries are
# inside the package and must not be asked for.
depends=$(dpkg-deb -f "$app" Depends)
for library in 'libqt6widgets6 (>= ' 'libqt6network6 (>= ' 'libsqlite3-0 (>= ' 'libc6 (>= '; do
    echo "$depends" | grep -qF "$library" || fail "tintaro does not depend on $library: $depends"
done
echo "$depends" | grep -q 'tintaro' && fail "tintaro depends on its own libraries: $depends"
dpkg-deb -f "$server" Depends | grep -qF 'libqt6network6 (>= ' || fail "tintaro-catalog lacks its Qt dependency"

contents=$(dpkg-deb -c "$app")
for file in ./usr/bin/dabwell ./usr/share/applications/app.tintaro.dabwell.desktop ./usr/share/metainfo/app.tintaro.dabwell.metainfo.xml \
    ./usr/share/man/man1/dabwell.1.gz ./usr/share/doc/tintaro/copyright ./usr/share/icons/hicolor/scalable/apps/app.tintaro.dabwell.svg; do
    echo "$contents" | grep -q " $file\$" || fail "tintaro lacks $file"
done
echo "$contents" | grep -q 'bin/tintaro-catalog$' && fail "tintaro carries the content server"
server_contents=$(dpkg-deb -c "$server")
for file in ./usr/bin/tintaro-catalog ./usr/share/doc/tintaro-catalog/copyright; do
    echo "$server_contents" | grep -q " $file\$" || fail "tintaro-catalog lacks $file"
done
echo "$server_contents" | grep -q 'bin/dabwell$' && fail "tintaro-catalog carries the application"

root=$work/root
dpkg -x "$app" "$root"
dpkg -x "$server" "$root"
version=$(LD_LIBRARY_PATH= QT_QPA_PLATFORM=offscreen "$root/usr/bin/dabwell" --version) || fail "the unpacked dabwell does not start"
test "$version" = "dabwell $(dpkg-deb -f "$app" Version)" || fail "dabwell --version says \"$version\", the package $(dpkg-deb -f "$app" Version)"
LD_LIBRARY_PATH= "$root/usr/bin/tintaro-catalog" --help >"$work/help.txt" || fail "the unpacked tintaro-catalog --help fails"
grep -q -- '--help' "$work/help.txt" || fail "tintaro-catalog --help printed no help"
# The service's sandbox, as systemd rates it without starting anything: exposure 1.1 of 10
# ("OK") when written; 1.5 is the most it may reach.
unit=$root/usr/lib/systemd/system/tintaro-catalog.service
test -f "$unit" || fail "tintaro-catalog lacks its systemd unit"
systemd-analyze security --offline=true --threshold=15 "$unit" >"$work/security.txt" 2>&1 \
    || { cat "$work/security.txt" >&2; fail "the unit's exposure is over 1.5"; }
for setting in 'MemoryDenyWriteExecute=' 'SystemCallFilter=~@resources' 'SystemCallFilter=~@privileged' 'PrivateMounts='; do
    grep -F "$setting" "$work/security.txt" | grep -q '✓' || fail "the unit does not hold $setting"
done
grep -q '^LimitNOFILE=' "$unit" && grep -q '^MemoryMax=' "$unit" || fail "the unit bounds neither descriptors nor memory"
echo "packages checked: $(basename "$app") $(basename "$server")"
