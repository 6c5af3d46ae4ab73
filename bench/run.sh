#!/usr/bin/env bash
# Builds the benchmark (with litomer-cli), makes its word lists when they are
# missing, and runs it.
#   bench/run.sh           the full list (about 1.25 million words), median of 3 runs
#   bench/run.sh --quick   the 20,000-word sample, one run each (CI's smoke run)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
# Debian's anagram generator, a second peer of litomer-cli's anagram and from
# rows; the bench runs without it (the rows say so) when it cannot be had.
if [[ ! -x /usr/games/an && ! -x /usr/bin/an ]]; then
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends an >/dev/null 2>&1 ||
    echo "run.sh: the package an could not be installed; its rows are left out" >&2
fi
# Debian's unmunch, the peer of the dictionary's expansion; its row says so
# when it cannot be had.
if ! command -v unmunch >/dev/null; then
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends hunspell-tools >/dev/null 2>&1 ||
    echo "run.sh: the package hunspell-tools could not be installed; unmunch is left out" >&2
fi
if [[ ! -f build/build.ninja ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build --target litomer_bench

if [[ ! -s bench/data/words.txt || ! -s bench/data/sample.txt ]]; then
  bench/make_data.sh
fi

if [[ ${1:-} == --quick ]]; then
  exec build/bench/litomer_bench bench/data/sample.txt --quick
fi
exec build/bench/litomer_bench bench/data/words.txt
