#!/usr/bin/env bash
# Installs what is missing, builds Litomer with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh -DLITOMER_WERROR=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2
