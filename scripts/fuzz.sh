#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and fuzzes each for the
# given number of seconds (60 by default), starting from its seed folder.
# New inputs it finds go to a temporary folder; a crash leaves its input in
# build-fuzz/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

# Each target: its seed folder under fuzz/, then libFuzzer options of its own.
# Add a line for a new one.
targets=(
  "base_fuzz corpus -max_len=4096"
  "grammar_fuzz corpus-grammar -max_len=512 -len_control=0"
  "lexicon_fuzz corpus-lexicon -max_len=4096"
  "pattern_fuzz corpus-pattern -max_len=4096"
  "tiles_fuzz corpus-tiles -max_len=4096"
  "addfile_fuzz corpus-addfile -max_len=4096"
)

names=()
for t in "${targets[@]}"; do names+=("${t%% *}"); done
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DLITOMER_FUZZ=ON >/dev/null
cmake --build build-fuzz --target "${names[@]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd build-fuzz
# Each input of the base file's target writes and flushes a real base file:
# in memory (tmpfs) that costs nothing, so many more inputs are tried in the
# same time.
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
for t in "${targets[@]}"; do
  read -r target corpus options <<<"$t"
  mkdir -p "$work/$target"
  echo "fuzz.sh: $target for $seconds s from fuzz/$corpus"
  # shellcheck disable=SC2086 # the options are words of their own
  ./fuzz/"$target" -max_total_time="$seconds" $options -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$work/$target" ../fuzz/"$corpus"
done
