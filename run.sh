#!/usr/bin/env bash
# Builds the programs and starts one of them in the caller's directory, so
# the files it writes land where the user is:
#   ./run.sh            vecprod
#   ./run.sh vecshow    vecshow
# Installs only what building needs. VEC_BUILD_DIR=<dir> builds in <dir>
# (relative to the repository; default build), VEC_JOBS sets how many
# compilations run at once (default: every processor). One line per step on
# standard error; the configure and build output goes to logs in the build
# directory, shown when the step fails.
set -euo pipefail
moi="run.sh"
usage() { echo "usage: ./run.sh [vecprod|vecshow]" >&2; exit 2; }
[ $# -le 1 ] || usage
programme="${1:-vecprod}"
case "$programme" in vecprod|vecshow) ;; *) usage ;; esac

case "$0" in */*) racine="${0%/*}" ;; *) racine=. ;; esac
racine="$(cd "$racine" && pwd)"
dossier="${VEC_BUILD_DIR:-build}"
case "$dossier" in /*) ;; *) dossier="$racine/$dossier" ;; esac

# shellcheck source=.ci/etapes.sh
. "$racine/.ci/etapes.sh"

echo "$moi: packages" >&2
"$racine/.ci/installer-dependances" construction </dev/null
fixer_taches
mkdir -p "$dossier"
# A build directory already configured (by ./test.sh, say) keeps its settings;
# a new one leaves out the tests and benchmarks, whose packages are not here.
if [ ! -f "$dossier/CMakeCache.txt" ]; then
  echo "$moi: configure $dossier" >&2
  etape "$dossier/configuration.log" cmake -S "$racine" -B "$dossier" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEC_TESTS=OFF -DVEC_BENCH=OFF
fi
echo "$moi: build ($taches job$([ "$taches" = 1 ] || echo s))" >&2
etape "$dossier/construction.log" cmake --build "$dossier" -j"$taches" --target vecprod vecshow
exec "$dossier/bin/$programme"
