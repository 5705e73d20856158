#!/usr/bin/env bash
# Builds everything and runs every test.
#   ./test.sh             the default build (build/)
#   ./test.sh sanitize    the same under AddressSanitizer and UBSan (build-asan/)
#   ./test.sh debug       unoptimised (build-debug/)
#   ./test.sh portable    the number cores on their plain C++ paths alone
#                         (build-portable/)
#   ./test.sh windows     the Windows programs (MinGW-w64), every test under
#                         Wine (build-windows/)
#   ./test.sh arm64       the Linux programs for another processor (Debian's
#   ./test.sh armhf       cross compilers), every test under qemu-user
#   ./test.sh s390x       (build-arm64/, build-armhf/, build-s390x/)
#   ./test.sh i386        likewise for i386, armel, mipsel, mips64el, ppc64el
#                         and riscv64 (build-<preset>/), each installing its
#                         own package group (.ci/paquets/<preset>)
# VEC_BUILD_DIR=<dir> builds in <dir> instead of the preset's directory;
# VEC_JOBS sets how many compilations and tests run at once (default: every
# processor). One line per step on standard error; the configure and build
# output goes to logs in the build directory, shown when the step fails.
# The scripts are bash: started by sh (or another shell), they run again
# under bash before reading anything that only bash understands.
if [ -z "${BASH_VERSION:-}" ]; then exec bash "$0" "$@"; fi
set -euo pipefail
# The repository is where the script really is, through any symbolic link.
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"
moi="test.sh"
preset="${1:-default}"
case "$preset" in
  default) dossier=build ;;
  debug) dossier=build-debug ;;
  sanitize) dossier=build-asan ;;
  portable) dossier=build-portable ;;
  windows) dossier=build-windows ;;
  arm64|armhf|s390x) dossier="build-$preset" ;;
  i386|armel|mipsel|mips64el|ppc64el|riscv64) dossier="build-$preset" ;;
  *) echo "usage: ./test.sh [default|debug|sanitize|portable|windows|arm64|armhf|s390x|i386|armel|mipsel|mips64el|ppc64el|riscv64]" >&2; exit 2 ;;
esac
dossier="${VEC_BUILD_DIR:-$dossier}"

# shellcheck source=.ci/etapes.sh
. .ci/etapes.sh

echo "$moi: packages" >&2
# What this build needs and nothing more: the fuzz tools are fuzz/run.sh's,
# each processor's cross compiler is in a group of its own, named as its preset.
groupes=(construction tests)
case "$preset" in
  windows|arm64|armhf|s390x|i386|armel|mipsel|mips64el|ppc64el|riscv64) groupes+=("$preset") ;;
esac
.ci/installer-dependances "${groupes[@]}"
fixer_taches
mkdir -p "$dossier"
echo "$moi: configure $dossier ($preset)" >&2
etape "$dossier/configuration.log" cmake --preset "$preset" -B "$dossier"
echo "$moi: build ($taches job$([ "$taches" = 1 ] || echo s))" >&2
etape "$dossier/construction.log" cmake --build "$dossier" -j"$taches"
echo "$moi: tests ($taches at once)" >&2
# ctest's lines go to a log in the build directory; the screen gets the
# summary: the counts, each skipped case with its reason, each failure in full.
journal="$(cd "$dossier" && pwd)/tests.log"
statut=0
ctest --test-dir "$dossier" --output-on-failure -j"$taches" </dev/null >"$journal" 2>&1 || statut=$?
python3 .ci/bilan.py "$dossier" "$journal" >&2 || statut=1
exit "$statut"
