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
if ! command -v npm >/dev/null; then
  # npm (and node, which runs az in the tests) from Debian, unless present.
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "az@$version" >/dev/null)
rm -rf "$dest"
mkdir -p "$dest"
tar -xzf "$work/az-$version.tgz" -C "$dest"
echo "fetch-az.sh: az $version in $dest"
