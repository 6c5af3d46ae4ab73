#!/usr/bin/env bash
# Builds the base file fuzz target with clang in build-fuzz/ and fuzzes it for
# the given number of seconds (60 by default), starting from fuzz/corpus/.
# New inputs it finds go to a temporary folder; a crash leaves its input in
# build-fuzz/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DLITOMER_FUZZ=ON >/dev/null
cmake --build build-fuzz --target base_fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd build-fuzz
# Each input writes and flushes a real base file: in memory (tmpfs) that costs
# nothing, so many more inputs are tried in the same time.
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
./fuzz/base_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$work" ../fuzz/corpus

# The word patterns, the tile rack and the add file's reading: each target
# fuzzed as long, from its own seeds in fuzz/corpus-<name>/.
for name in pattern tiles addfile; do
  cmake --build . --target "${name}_fuzz"
  mkdir -p "$work/$name"
  "./fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$work/$name" "../fuzz/corpus-$name"
done
