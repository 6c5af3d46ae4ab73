#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks what a desktop needs:
# the program, the menu entry, the icons and the AppStream metadata, each
# in its place and accepted by the freedesktop validators.
# Usage: check_install.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
usr=$dest/usr

# The layout: every file where the desktop looks for it, and nothing else.
expected=(
  "bin/litomer"
  "share/applications/$id.desktop"
  "share/icons/hicolor/256x256/apps/$id.png"
  "share/icons/hicolor/scalable/apps/$id.svg"
  "share/metainfo/$id.metainfo.xml"
)
[ -f "$build/cli/litomer-cli" ] && expected+=("bin/litomer-cli")
expected+=("share/doc/litomer/copyright")
# The changelog, the manual pages of both programs, litomer-cli's completion.
expected+=("share/doc/litomer/changelog.gz" "share/man/man1/litomer.1.gz"
           "share/man/man1/litomer-cli.1.gz" "share/bash-completion/completions/litomer-cli")
# The grammar dictionary and its licence, when the build made it.
grammar=$build/share/litomer/grammar-ru.bin
[ -f "$grammar" ] && expected+=("share/litomer/grammar-ru.bin" "share/litomer/COPYING.OpenCorpora")
actual=$(cd "$usr" && find . -type f | sed 's|^\./||' | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
[ "$actual" = "$want" ] || fail "installed files differ:"$'\n'"$(diff <(echo "$want") <(echo "$actual"))"
[ -x "$usr/bin/litomer" ] || fail "bin/litomer is not executable"

# The menu entry starts the installed program and shows its icon.
desktop=$usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
grep -qx 'Exec=litomer' "$desktop" || fail "Exec is not litomer"
grep -qx "Icon=$id" "$desktop" || fail "Icon is not $id"
grep -qx 'Name=Литомер' "$desktop" || fail "Name is not Литомер"

# The metadata names the same entry and the version being built.
metainfo=$usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metadata"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version in the metadata"

# The raster icon is a 256 x 256 PNG (width and height sit at bytes 16..23).
png=$usr/share/icons/hicolor/256x256/apps/$id.png
[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "icon is no PNG"
[ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')" = "0 0 1 0 0 0 1 0" ] ||
  fail "icon is not 256 x 256"
# The installed tree finds its dictionary beside its own bin/, wherever it lies.
if [ -f "$grammar" ] && [ -f "$usr/bin/litomer-cli" ]; then
  out=$("$usr/bin/litomer-cli" grammar стали) || fail "the installed litomer-cli finds no dictionary"
  grep -q $'^стали\tсталь\tNOUN,inan,femn,plur,nomn$' <<<"$out" || fail "grammar стали: $out"
fi
# The completion loads in bash and completes a command.
offered=$(bash --norc -c 'source "$1" && COMP_WORDS=(litomer-cli anag) COMP_CWORD=1 &&
  _litomer_cli && echo "${COMPREPLY[*]}"' - "$usr/share/bash-completion/completions/litomer-cli") ||
  fail "the installed completion does not load"
[ "$offered" = anagram ] || fail "the installed completion offers \"$offered\" for anag"
echo "install layout OK"
