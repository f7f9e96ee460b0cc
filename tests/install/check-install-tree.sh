#!/bin/sh
# Installs the build folder into a throwaway root and checks what a desktop reads there: the
# desktop entry and the AppStream record pass their validators, the icon exists at each size it
# claims, the manual page formats cleanly and names every option of --help, and the installed
# programs start with only the libraries the install put beside them.
# Usage: check-install-tree.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2
root=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-install.XXXXXX")
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr
id=app.tintaro.dabwell

for program in dabwell tintaro-catalog; do
    test -x "$usr/bin/$program" || fail "$program is not in bin/"
done
version=$(LD_LIBRARY_PATH= QT_QPA_PLATFORM=offscreen "$usr/bin/dabwell" --version) || fail "installed dabwell does not start"
echo "$version" | grep -q '^dabwell [0-9]' || fail "unexpected version answer: $version"

desktop=$usr/share/applications/$id.desktop
test -f "$desktop" || fail "no desktop entry $desktop"
# The validator exits 0 on hints too; any remark counts.
remarks=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $remarks"
test -z "$remarks" || fail "desktop-file-validate: $remarks"
for key in 'Name\[vi\]' 'Comment\[vi\]' Categories Keywords 'Keywords\[vi\]' "Icon=$id\$" 'Exec=dabwell %F$' 'MimeType=.*image/png;.*image/svg+xml;'; do
    grep -q "^$key" "$desktop" || fail "desktop entry lacks $key"
done

metainfo=$usr/share/metainfo/$id.metainfo.xml
test -f "$metainfo" || fail "no AppStream record $metainfo"
appstreamcli validate --no-net --pedantic "$metainfo" >&2 || fail "appstreamcli rejects $metainfo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "AppStream record does not launch the desktop entry"
# The screenshots of the README's table are the ones the record lists.
shots=$(grep '^| !\[' "$source/README.md" | grep -o 'docs/screenshots/[a-z-]*\.png' | sed 's#.*/##')
test -n "$shots" || fail "no screenshot found in the README"
for shot in $shots; do
    grep -q "<image>https://[^<]*/$shot</image>" "$metainfo" || fail "AppStream record lacks the screenshot $shot"
done

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in 16 22 24 32 48 64 128 256 512; do
    icon=$usr/share/icons/hicolor/${size}x$size/apps/$id.png
    test -f "$icon" || fail "no icon $icon"
    test "$(png_size "$icon")" = "${size}x$size" || fail "$icon is $(png_size "$icon")"
done
grep -q '<svg' "$usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"

manual=$usr/share/man/man1/dabwell.1.gz
test -f "$manual" || fail "no manual page $manual"
warnings=$(gzip -dc "$manual" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
test -z "$warnings" || fail "the manual page does not format cleanly: $warnings"
page=$(gzip -dc "$manual" | LC_ALL=C.UTF-8 groff -man -Tascii -P-cbou 2>/dev/null)
help=$(LD_LIBRARY_PATH= "$usr/bin/dabwell" --help)
for name in $(echo "$help" | grep -o -- '--[a-z-]*\|TINTARO_[A-Z_]*' | sort -u); do
    echo "$page" | grep -q -- "$name" || fail "the manual page does not mention $name"
done

for package in tintaro tintaro-catalog; do
    head -1 "$usr/share/doc/$package/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        || fail "no machine-readable copyright file for $package"
done
echo "installed tree checked"
