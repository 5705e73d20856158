#!/usr/bin/env bash
# Builds the programs and starts vecprod.
set -euo pipefail
cd "$(dirname "$0")"
.ci/installer-dependances >/dev/null
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target vecprod vecshow >/dev/null
exec build/bin/vecprod
