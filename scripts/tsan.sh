#!/usr/bin/env bash
# Builds the base, search and command-line tests with ThreadSanitizer in
# build-tsan/ and runs them: the word base's closer thread, the second thread
# of a search's walk over many keys, and the writers of several processes at
# once. Only these three test programs, so the run stays short (the window's
# tests are left to the other builds).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLITOMER_WERROR=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build-tsan --target base_tests search_tests cli_tests litomer-cli
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
export QT_QPA_PLATFORM=offscreen
build-tsan/tests/base/base_tests --gtest_brief=1
build-tsan/tests/search/search_tests --gtest_brief=1
build-tsan/tests/cli/cli_tests --gtest_brief=1
