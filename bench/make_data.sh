#!/usr/bin/env bash
# Builds the benchmark word lists from Debian's Russian hunspell dictionary:
#   bench/data/words.txt   every word form, Windows-1251, sorted byte-wise, no duplicates
#   bench/data/sample.txt  every Nth line of words.txt (about 20,000 words), for quick runs
# Usage: bench/make_data.sh [output folder]   (default: bench/data beside this script)
# The forms come from litomer-cli's own reader of the dictionary
# (litomer-cli dictionary --print), built in build/ unless LITOMER_CLI names it.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/data}"
dic=/usr/share/hunspell/ru_RU.dic
cli="${LITOMER_CLI:-$here/../build/cli/litomer-cli}"

if [[ ! -r $dic ]]; then
  echo "make_data: installing hunspell-ru" >&2
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq hunspell-ru >/dev/null
fi
if [[ ! -x $cli ]]; then
  echo "make_data: no litomer-cli at $cli (build it first: cmake --build build --target litomer-cli)" >&2
  exit 2
fi

mkdir -p "$out"
tmp="$(mktemp "$out/words.XXXXXX")"
trap 'rm -f "$tmp"' EXIT

# The reader expands the affix rules in Unicode and leaves out the words
# Windows-1251 cannot hold, so every line converts.
"$cli" dictionary --print --dic "$dic" 2>/dev/null |
  iconv -f UTF-8 -t CP1251 |
  LC_ALL=C sort -u >"$tmp"
chmod 644 "$tmp"
mv "$tmp" "$out/words.txt"
trap - EXIT

total=$(wc -l <"$out/words.txt")
step=$(( total / 20000 ))
(( step < 1 )) && step=1
awk -v n="$step" 'NR % n == 1 || n == 1' "$out/words.txt" >"$out/sample.txt"

echo "make_data: $out/words.txt: $total words, $(stat -c %s "$out/words.txt") bytes"
echo "make_data: $out/sample.txt: $(wc -l <"$out/sample.txt") words (every ${step}th)"
