#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz") and runs each for a bounded time,
# starting from its seed corpus in fuzz/corpus/<target>/. Fails when any target
# reports a finding (a failed property, a sanitizer report, a crash, a hang).
#
# Settings, from the environment:
#   FUZZ_SECONDES  seconds per target (default 60)
#   FUZZ_CIBLES    targets to run (default: all five)
#   FUZZ_TACHES    targets run at the same time (default: the core count, at most 5)
#   FUZZ_BUILD     build directory (default build-fuzz)
#   VEC_JOBS       compilations at once (default: the core count)
# A finding is kept as <build>/trouvailles/<target>-crash-... (or -timeout-,
# -oom-, -leak-), with the run's log beside it; replay it with
# <build>/bin/fuzz_<target> <file>.
# New inputs that the fuzzers find go to a temporary directory: the seed
# corpus in the repository does not change.
# The scripts are bash: started by sh (or another shell), they run again
# under bash before reading anything that only bash understands.
if [ -z "${BASH_VERSION:-}" ]; then exec bash "$0" "$@"; fi
set -euo pipefail
# The repository is the folder above the script's real place, through any
# symbolic link.
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.."

secondes="${FUZZ_SECONDES:-60}"
cibles=(${FUZZ_CIBLES:-conv_entier conv_reel analyse_champ formes console})
coeurs="$(nproc)"
taches="${FUZZ_TACHES:-$(( coeurs < 5 ? coeurs : 5 ))}"
build="${FUZZ_BUILD:-build-fuzz}"

.ci/installer-dependances construction fuzz
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j"${VEC_JOBS:-$coeurs}" --target fuzz_tout

trouvailles="$build/trouvailles"
mkdir -p "$trouvailles"
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT

# One target: its own growing corpus first (new inputs go there), the seeds second.
lancer() {
  local cible="$1"
  mkdir -p "$travail/$cible"
  "$build/bin/fuzz_$cible" -max_total_time="$secondes" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$trouvailles/$cible-" \
    "$travail/$cible" "fuzz/corpus/$cible" >"$travail/$cible.log" 2>&1
}

reussis=0
echoues=0
bilan() {
  local cible="$1" statut="$2"
  if [ "$statut" -eq 0 ]; then
    reussis=$((reussis + 1))
    echo "fuzz_$cible: no finding ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$travail/$cible.log" | grep -o '[0-9]*$' || echo '?') runs in ${secondes} s)"
  else
    echoues=$((echoues + 1))
    cp "$travail/$cible.log" "$trouvailles/$cible.log"
    echo "fuzz_$cible: FINDING (status $statut); whole log in $trouvailles/$cible.log"
    grep -E -A2 'property failed|ERROR: |runtime error|SUMMARY|Test unit written' "$travail/$cible.log" \
      | head -n 30 | sed 's/^/    /'
  fi
}

# Runs the targets in groups of $taches, each group waited for by process id.
i=0
while [ "$i" -lt "${#cibles[@]}" ]; do
  groupe=("${cibles[@]:i:taches}")
  pids=()
  for cible in "${groupe[@]}"; do
    lancer "$cible" &
    pids+=($!)
  done
  for k in "${!groupe[@]}"; do
    statut=0
    wait "${pids[$k]}" || statut=$?
    bilan "${groupe[$k]}" "$statut"
  done
  i=$((i + taches))
done

echo "fuzz: $reussis passed, $echoues failed"
[ "$echoues" -eq 0 ]
