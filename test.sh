#!/usr/bin/env bash
# Builds everything and runs every test.
#   ./test.sh             the default build (build/)
#   ./test.sh sanitize    the same under AddressSanitizer and UBSan (build-asan/)
#   ./test.sh debug       unoptimised (build-debug/)
#   ./test.sh windows     Windows programs with MinGW-w64, tested under Wine (build-windows/)
# VEC_BUILD_DIR=<dir> builds in <dir> instead of the preset's directory.
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-default}"
case "$preset" in
  default) dossier=build ;;
  debug) dossier=build-debug ;;
  sanitize) dossier=build-asan ;;
  windows) dossier=build-windows ;;
  *) echo "test.sh: unknown preset '$preset' (default, debug, sanitize, windows)" >&2; exit 2 ;;
esac
dossier="${VEC_BUILD_DIR:-$dossier}"
.ci/installer-dependances
cmake --preset "$preset" -B "$dossier"
cmake --build "$dossier" -j"$(nproc)"
ctest --test-dir "$dossier" --output-on-failure -j"$(nproc)"
