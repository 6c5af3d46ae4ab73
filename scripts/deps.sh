#!/usr/bin/env bash
# Installs the Debian packages Litomer needs to build, test and run, when
# some are missing. Needs root or sudo.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libgtest-dev libgmock-dev
  fonts-dejavu-core fonts-liberation2 fonts-liberation
  librsvg2-bin
  desktop-file-utils appstream dpkg-dev
  python3 xvfb xdotool xclip x11-utils imagemagick
  clang libclang-rt-14-dev
  hunspell-ru
  lintian man-db bsdextrautils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The grammar dictionary (npm package az) is fetched whether packages were missing or not.
[ ${#missing[@]} -eq 0 ] && exec "$(dirname "$0")/fetch-az.sh"

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
"$(dirname "$0")/fetch-az.sh"
