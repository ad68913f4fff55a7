#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset "${ZV_PRESET:-default}" >/dev/null
cmake --build --preset "${ZV_PRESET:-default}" -j "$(nproc)"
ctest --preset "${ZV_PRESET:-default}" -j "$(nproc)"
