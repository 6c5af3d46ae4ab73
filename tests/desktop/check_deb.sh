#!/usr/bin/env bash
# Builds the Debian package from the build folder into a scratch folder and
# checks its name, its control fields and its contents, without installing it.
# Usage: check_deb.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Under a umask that leaves folders group-writable: the package's folders
# must still be rwxr-xr-x (lintian below says so otherwise).
(umask 002 && cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >cpack.log 2>&1) ||
  { cat "$out/cpack.log" >&2; fail "cpack failed"; }
deb=$out/litomer_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$out")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = litomer ] || fail "package name"
[ "$(field Version)" = "$version" ] || fail "version $(field Version)"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
[ -n "$(field Description)" ] || fail "no description"
# The Qt runtime comes from the libraries the program links, found by
# dpkg-shlibdeps; the platform plugin is named by hand.
depends=$(field Depends)
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libc6 qt6-qpa-plugins; do
  [[ "$depends" == *"$dep"* ]] || fail "Depends lacks $dep: $depends"
done
# The narrow face of the captions, and the dictionary the first start offers.
recommends=$(field Recommends)
for rec in fonts-liberation hunspell-ru; do
  [[ "$recommends" == *"$rec"* ]] || fail "Recommends lacks $rec: $recommends"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for f in ./usr/bin/litomer \
         "./usr/share/applications/$id.desktop" \
         "./usr/share/metainfo/$id.metainfo.xml" \
         "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
         "./usr/share/icons/hicolor/256x256/apps/$id.png"; do
  grep -qx -- "$f" <<<"$contents" || fail "the package lacks $f"
done
# The grammar dictionary, its licence, and the copyright file that names it.
grep -qx -- ./usr/share/doc/litomer/copyright <<<"$contents" || fail "the package lacks its copyright"
# The changelog, the manual pages and the completion of the terminal program.
for f in ./usr/share/doc/litomer/changelog.gz \
         ./usr/share/man/man1/litomer.1.gz ./usr/share/man/man1/litomer-cli.1.gz \
         ./usr/share/bash-completion/completions/litomer-cli; do
  grep -qx -- "$f" <<<"$contents" || fail "the package lacks $f"
done
if [ -f "$build/share/litomer/grammar-ru.bin" ]; then
  for f in ./usr/share/litomer/grammar-ru.bin ./usr/share/litomer/COPYING.OpenCorpora; do
    grep -qx -- "$f" <<<"$contents" || fail "the package lacks $f"
  done
fi
# Nothing outside /usr (no build paths, no /usr/local).
if grep -v '^\./usr/' <<<"$contents" | grep -qv '^\./$'; then
  fail "files outside /usr: $(grep -v '^\./usr/' <<<"$contents")"
fi
if grep -q '^\./usr/local' <<<"$contents"; then fail "files under /usr/local"; fi
# Debian's own checks of the package: no error. What else lintian says is
# shown in the test's output.
command -v lintian >/dev/null || fail "lintian is missing (scripts/deps.sh installs it)"
if ! lint=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1); then
  echo "$lint" >&2
  fail "lintian reports errors"
fi
[ -z "$lint" ] || echo "$lint"
echo "Debian package $(basename "$deb") OK"
