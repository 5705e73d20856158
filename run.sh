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
# The scripts are bash: started by sh (or another shell), they run again
# under bash before reading anything that only bash understands.
if [ -z "${BASH_VERSION:-}" ]; then exec bash "$0" "$@"; fi
set -euo pipefail
moi="run.sh"
usage() { echo "usage: ./run.sh [vecprod|vecshow]" >&2; exit 2; }
[ $# -le 1 ] || usage
programme="${1:-vecprod}"
case "$programme" in vecprod|vecshow) ;; *) usage ;; esac

# The repository is where the script really is, through any symbolic link.
racine="$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"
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
# The programs and their gzipped pages: all that `cmake --install` puts in place.
etape "$dossier/construction.log" cmake --build "$dossier" -j"$taches" --target vecprod vecshow paquet_fichiers
exec "$dossier/bin/$programme"
