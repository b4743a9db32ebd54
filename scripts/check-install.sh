#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and checks what a desktop gets from it: the
# program, a valid launcher entry, the project file type, the icon at every size, valid AppStream metainfo and the man page.
#   scripts/check-install.sh [BUILD_DIR]   (default build-test)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-test}
id=example.tolvane_quarnel.TolvaneQuarnel

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

fail() { echo "check-install: $*" >&2; exit 1; }
share=$prefix/share

[ -x "$prefix/bin/tolvane-quarnel" ] || fail "no program in bin"
"$prefix/bin/tolvane-quarnel" --version >/dev/null || fail "the installed program does not run"

desktop=$share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "$desktop is not valid"
grep -qx "Icon=$id" "$desktop" || fail "the launcher names another icon"
grep -qx "MimeType=text/plain;text/tab-separated-values;application/x-tolvane-quarnel-chart;" "$desktop" ||
    fail "the launcher does not offer itself for points files and chart projects"

# The project type: update-mime-database refuses a package that is not valid, and the database it
# builds must map the extension to the type.
mime_package=$share/mime/packages/$id.xml
[ -s "$mime_package" ] || fail "no project file type"
update-mime-database "$share/mime" || fail "$mime_package is not a valid shared-mime-info package"
grep -q "application/x-tolvane-quarnel-chart:\*\.tqchart" "$share/mime/globs2" || fail "*.tqchart is not the project type"

appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "the metainfo is not valid"

[ -s "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -s "$png" ] || fail "no ${size} px icon"
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$png is ${width}x${height}, not ${size}x${size}"
done

man_page=$share/man/man1/tolvane-quarnel.1
[ -s "$man_page" ] || fail "no man page"
grep -q "^\.SH OPTIONS" "$man_page" && grep -q "sig1\\\\-max" "$man_page" || fail "the man page does not carry the options"

echo "check-install: the install under a temporary prefix is complete and valid"
