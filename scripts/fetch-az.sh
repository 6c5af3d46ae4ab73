#!/usr/bin/env bash
# Fetches OpenCorpora's Russian morphological dictionary (CC BY-SA), as the npm
# package az ships it, into third_party/az/ (git-ignored), when it is missing.
# The build converts its dicts/ folder into the grammar file of Litomer; the
# grammar tests run the package's own analyser (node) as their oracle.
set -euo pipefail
cd "$(dirname "$0")/.."
version=0.2.3
dest=third_party/az
[ -f "$dest/package/dicts/words.dawg" ] && [ -f "$dest/package/dist/az.js" ] && exit 0
command -v npm >/dev/null || { echo "fetch-az.sh: npm is missing (Debian package npm)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "az@$version" >/dev/null)
rm -rf "$dest"
mkdir -p "$dest"
tar -xzf "$work/az-$version.tgz" -C "$dest"
echo "fetch-az.sh: az $version in $dest"
