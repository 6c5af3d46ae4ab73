#!/usr/bin/env bash
# Builds the benchmark word lists from Debian's Russian hunspell dictionary:
#   bench/data/words.txt   every word form, Windows-1251, sorted byte-wise, no duplicates
#   bench/data/sample.txt  every Nth line of words.txt (about 20,000 words), for quick runs
# Usage: bench/make_data.sh [output folder]   (default: bench/data beside this script)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/data}"
dic=/usr/share/hunspell/ru_RU.dic
aff=/usr/share/hunspell/ru_RU.aff

if [[ ! -r $dic || ! -r $aff ]] || ! command -v unmunch >/dev/null; then
  echo "make_data: installing hunspell-ru and hunspell-tools" >&2
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq hunspell-ru hunspell-tools >/dev/null
fi

mkdir -p "$out"
work="$(mktemp -d)"
tmp="$(mktemp "$out/words.XXXXXX")"
trap 'rm -rf "$work" "$tmp"' EXIT

# unmunch works byte by byte: on the UTF-8 dictionary it gets the strip lengths
# and conditions of the two-byte Cyrillic letters wrong, makes forms that are no
# words and misses real ones. So the dictionary and its affix file go to KOI8-R
# (one byte a letter, the SET line changed to match) before unmunch expands
# every stem with its affixes; the forms are then converted to Windows-1251.
# The line count on the dictionary's first line is not a word and unmunch skips it.
iconv -f UTF-8 -t KOI8-R "$dic" >"$work/ru.dic"
iconv -f UTF-8 -t KOI8-R "$aff" | sed '1,/^SET /s/^SET .*/SET KOI8-R/' >"$work/ru.aff"
grep -qx 'SET KOI8-R' "$work/ru.aff"
unmunch "$work/ru.dic" "$work/ru.aff" 2>/dev/null |
  iconv -f KOI8-R -t CP1251 |
  LC_ALL=C sort -u >"$tmp"
chmod 644 "$tmp"
mv "$tmp" "$out/words.txt"
rm -rf "$work"
trap - EXIT

total=$(wc -l <"$out/words.txt")
step=$(( total / 20000 ))
(( step < 1 )) && step=1
awk -v n="$step" 'NR % n == 1 || n == 1' "$out/words.txt" >"$out/sample.txt"

echo "make_data: $out/words.txt: $total words, $(stat -c %s "$out/words.txt") bytes"
echo "make_data: $out/sample.txt: $(wc -l <"$out/sample.txt") words (every ${step}th)"
