#!/usr/bin/env bash
# Deterministic per-element costs of vecprod and vecshow against bench/floor:
# each runs once under valgrind's cachegrind (cache and branch simulation) on
# inputs made here, and the counts are divided by the element count.
#
#   bench/compter.sh [BUILD_DIR]          default: build
#   ELEMENTS=100000 bench/compter.sh build
#
# Builds nothing: it needs BUILD_DIR/bin/vecprod, vecshow and floor. Needs
# valgrind (Debian package valgrind) and python3.
#
# Printed per element, for each program, its floor and the difference:
#   instructions   user-space instructions executed (the loader and the C
#                  library included, the kernel not)
#   I1, D1, LL     simulated misses of the first-level instruction and data
#                  caches and of the last level (reads and writes)
#   branches       simulated mispredictions, conditional and indirect
# These counts depend on the binaries and the inputs only, not on the
# machine's load, so two builds can be compared by them where timings are
# noise. The simulated caches are valgrind's defaults for this processor.
set -euo pipefail

racine="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$racine/build}"
bin="$(cd "$build/bin" && pwd)"
n="${ELEMENTS:-100000}"

for outil in "$bin/vecprod" "$bin/vecshow" "$bin/floor"; do
  [ -x "$outil" ] || { echo "compter: $outil missing: build it first" >&2; exit 2; }
done
command -v valgrind >/dev/null || { echo "compter: valgrind missing (Debian package valgrind)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "compter: python3 missing" >&2; exit 2; }

travail="$(mktemp -d "${TMPDIR:-/tmp}/compter.XXXXXX")"
trap 'rm -rf "$travail"' EXIT
export LC_ALL=C

# The same inputs as bench/mesurer.sh: the count, 2N random doubles of up to
# 17 digits (so the number cores do their full work), the file name, Enter;
# for vecshow the name of the file that vecprod wrote, then Enter.
python3 - "$n" "$travail/prod.in" "$travail/twin.txt" <<'EOF'
import random, sys
n, chemin, twin = int(sys.argv[1]), sys.argv[2], sys.argv[3]
r = random.Random(n)
with open(chemin, "w") as f:
    f.write("%d\n" % n)
    f.write("".join(repr(r.uniform(-1000.0, 1000.0)) + "\n" for _ in range(2 * n)))
    f.write(twin + "\n\n")
EOF
printf '%s\n\n' "$travail/twin.txt" > "$travail/show.in"
# One plain run writes the file that vecshow reads and whose size the floor needs.
"$bin/vecprod" < "$travail/prod.in" > /dev/null
taille() { stat -c %s "$1"; }

# compter NOM ENTREE commande...: one run under cachegrind, its totals kept in NOM.out.
compter() {
  local nom="$1" entree="$2"
  shift 2
  valgrind --tool=cachegrind --cache-sim=yes --branch-sim=yes \
    --cachegrind-out-file="$travail/$nom.out" --log-file="$travail/$nom.log" \
    "$@" < "$entree" > /dev/null || { echo "compter: failed run: $*" >&2; cat "$travail/$nom.log" >&2; exit 1; }
}

echo "compter: $n elements, under cachegrind" >&2
compter vecprod "$travail/prod.in" "$bin/vecprod"
compter vecprod_floor "$travail/prod.in" "$bin/floor" vecprod "$n" "$(taille "$travail/prod.in")" \
  "$(taille "$travail/twin.txt")" "$travail/twin_floor.txt"
compter vecshow "$travail/show.in" "$bin/vecshow"
compter vecshow_floor "$travail/show.in" "$bin/floor" vecshow "$n"

python3 - "$travail" "$n" <<'EOF'
import os, sys

travail, n = sys.argv[1], int(sys.argv[2])

def totaux(nom):
    """The summary line of a cachegrind output file, by event name."""
    evenements = resume = None
    for ligne in open(os.path.join(travail, nom + ".out")):
        if ligne.startswith("events:"):
            evenements = ligne.split()[1:]
        elif ligne.startswith("summary:"):
            resume = [int(v) for v in ligne.split()[1:]]
    t = dict(zip(evenements, resume))
    return {
        "instructions": t["Ir"],
        "I1": t["I1mr"],
        "D1": t["D1mr"] + t["D1mw"],
        "LL": t["ILmr"] + t["DLmr"] + t["DLmw"],
        "branches": t["Bcm"] + t["Bim"],
    }

COLONNES = ["instructions", "I1", "D1", "LL", "branches"]
print("per element, %d elements; misses are simulated (cachegrind)" % n)
print()
print("| program | run | " + " | ".join(COLONNES) + " |")
print("|---|---|" + "---:|" * len(COLONNES))
for prog in ("vecprod", "vecshow"):
    p, f = totaux(prog), totaux(prog + "_floor")
    for role, v in (("program", p), ("floor", f), ("program - floor", {k: p[k] - f[k] for k in p})):
        print("| %s | %s | " % (prog, role) + " | ".join(
            ("%.1f" if k == "instructions" else "%.3f") % (v[k] / n) for k in COLONNES) + " |")
EOF
