#!/usr/bin/env bash
# Times vecprod and vecshow against bench/floor (the same system calls and
# nothing else) and against awk doing the same job, at 1M and 4M elements,
# output to /dev/null and to a pipe. Prints one markdown table.
#
#   bench/mesurer.sh [BUILD_DIR]          default: build
#   REPETITIONS=5 TAILLES="1000000 4000000" bench/mesurer.sh build
#
# Needs the built programs and floor (cmake --build BUILD_DIR --target vecprod
# vecshow floor), /usr/bin/time (Debian package time), python3 and awk;
# strace for the system-call cross-check (skipped with a message without it).
# Wall time is the median of REPETITIONS runs, taken in turn so that a busy
# moment of the machine falls on every contender alike; peak memory is the
# largest maximum resident set that /usr/bin/time -v reports.
set -euo pipefail

racine="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$racine/build}"
bin="$(cd "$build/bin" && pwd)"
repetitions="${REPETITIONS:-5}"
tailles="${TAILLES:-1000000 4000000}"

for outil in "$bin/vecprod" "$bin/vecshow" "$bin/floor"; do
  [ -x "$outil" ] || { echo "mesurer: $outil missing: build it first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "mesurer: /usr/bin/time missing (Debian package time)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "mesurer: python3 missing" >&2; exit 2; }
command -v awk >/dev/null || { echo "mesurer: awk missing" >&2; exit 2; }

travail="$(mktemp -d "${TMPDIR:-/tmp}/mesurer.XXXXXX")"
trap 'rm -rf "$travail"' EXIT
resultats="$travail/resultats.tsv"
: > "$resultats"
export LC_ALL=C

# --- inputs --------------------------------------------------------------
# vecprod's input: the count, 2N typed numbers (random doubles of up to 17
# digits, so the number cores do their full work), the file name, Enter.
# vecshow's input: the name of the file that vecprod wrote, then Enter.
generer() {
  local n="$1"
  python3 - "$n" "$travail/prod_$n.in" "$travail/twin_$n.txt" <<'EOF'
import random, sys
n, chemin, twin = int(sys.argv[1]), sys.argv[2], sys.argv[3]
r = random.Random(n)
with open(chemin, "w") as f:
    f.write("%d\n" % n)
    lot = []
    for i in range(2 * n):
        lot.append(repr(r.uniform(-1000.0, 1000.0)))
        if len(lot) == 100000:
            f.write("\n".join(lot) + "\n")
            lot = []
    if lot:
        f.write("\n".join(lot) + "\n")
    f.write(twin + "\n\n")
EOF
  printf '%s\n\n' "$travail/twin_$n.txt" > "$travail/show_$n.in"
}

# --- one timed run ---------------------------------------------------------
# mesurer_une SORTIE ENTREE commande...: SORTIE is null or pipe. Prints
# "seconds kilobytes": the wall time of the whole pipeline and the peak
# resident set of the command.
mesurer_une() {
  local sortie="$1" entree="$2"
  shift 2
  local rapport="$travail/time.txt" debut fin
  debut="$EPOCHREALTIME"
  if [ "$sortie" = null ]; then
    /usr/bin/time -v -o "$rapport" "$@" < "$entree" > /dev/null
  else
    /usr/bin/time -v -o "$rapport" "$@" < "$entree" | cat > /dev/null
  fi
  fin="$EPOCHREALTIME"
  local kio
  kio="$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$rapport")"
  grep -q '^[[:space:]]*Exit status: 0$' "$rapport" || {
    echo "mesurer: failed run: $*" >&2; cat "$rapport" >&2; exit 1; }
  python3 -c "import sys; print('%.4f' % (float(sys.argv[2]) - float(sys.argv[1])), sys.argv[3])" \
    "$debut" "$fin" "$kio"
}

# The awk jobs. vecprod's: keep the first vector, take the products in index
# order while the second arrives, write the pairs with 15 digits, print the mean.
# vecshow's: both columns of the file, then both listings with %.16E.
AWK_PROD='NR == 1 { n = $1 + 0; next }
NR <= n + 1 { a[NR - 1] = $1; next }
NR <= 2 * n + 1 { i = NR - n - 1; b = $1 + 0; s += a[i] * b
  printf "%.15G;%.15G\r\n", a[i], b > fichier; next }
END { close(fichier); printf "Produit croise = %.16E\r\n", s / n }'
AWK_SHOW='{ a[NR] = $1 + 0; b[NR] = $2 + 0 }
END {
  print "Tableau 1 :\r"; print "********************\r"; print "Affichage du tableau\r"; print "********************\r"
  for (i = 1; i <= NR; i++) printf "case %d = %.16E\r\n", i - 1, a[i]
  print "********************\r"
  print "Tableau 2 :\r"; print "********************\r"; print "Affichage du tableau\r"; print "********************\r"
  for (i = 1; i <= NR; i++) printf "case %d = %.16E\r\n", i - 1, b[i]
  print "********************\r" }'

# mesurer PROGRAMME TAILLE SORTIE ROLE ENTREE commande...: one run, recorded.
mesurer() {
  local prog="$1" n="$2" sortie="$3" role="$4" entree="$5" mesure
  shift 5
  mesure="$(mesurer_une "$sortie" "$entree" "$@")"
  printf '%s\t%s\t%s\t%s\t%s\n' "$prog" "$n" "$sortie" "$role" "${mesure/ /$'\t'}" >> "$resultats"
}

for n in $tailles; do
  echo "mesurer: inputs for $n elements" >&2
  generer "$n"
  prod_in="$travail/prod_$n.in"
  show_in="$travail/show_$n.in"
  twin="$travail/twin_$n.txt"
  # One untimed run writes the file that vecshow and the floor need.
  "$bin/vecprod" < "$prod_in" > "$travail/prod_$n.out"
  octets_in="$(stat -c %s "$prod_in")"
  octets_twin="$(stat -c %s "$twin")"
  sol_prod=("$bin/floor" vecprod "$n" "$octets_in" "$octets_twin" "$travail/twin_sol_$n.txt")
  sol_show=("$bin/floor" vecshow "$n")

  # The floor must write what the programs write, byte count for byte count.
  "${sol_prod[@]}" < "$prod_in" > "$travail/sol_prod.out"
  "$bin/vecshow" < "$show_in" > "$travail/show_$n.out"
  "${sol_show[@]}" < "$show_in" > "$travail/sol_show.out"
  for paire in "prod_$n.out sol_prod.out" "twin_$n.txt twin_sol_$n.txt" "show_$n.out sol_show.out"; do
    a="${paire% *}" b="${paire#* }"
    if [ "$(stat -c %s "$travail/$a")" != "$(stat -c %s "$travail/$b")" ]; then
      echo "mesurer: floor and program differ in size: $a $b" >&2
      exit 1
    fi
  done
  rm -f "$travail/prod_$n.out" "$travail/show_$n.out" "$travail/sol_prod.out" "$travail/sol_show.out"

  for rep in $(seq "$repetitions"); do
    echo "mesurer: $n elements, run $rep of $repetitions" >&2
    for sortie in null pipe; do
      mesurer vecprod "$n" "$sortie" floor "$prod_in" "${sol_prod[@]}"
      mesurer vecprod "$n" "$sortie" programme "$prod_in" "$bin/vecprod"
      mesurer vecprod "$n" "$sortie" awk "$prod_in" awk -v fichier="$travail/twin_awk_$n.txt" "$AWK_PROD"
      mesurer vecshow "$n" "$sortie" floor "$show_in" "${sol_show[@]}"
      mesurer vecshow "$n" "$sortie" programme "$show_in" "$bin/vecshow"
      mesurer vecshow "$n" "$sortie" awk "$twin" awk -F';' "$AWK_SHOW"
    done
  done
  rm -f "$prod_in" "$travail"/twin_sol_*.txt "$travail"/twin_awk_*.txt
done

# --- system-call cross-check -------------------------------------------------
# On a small input, the floor and each program make the same number of reads
# and writes (strace -c). Start-up calls (loader, locale) are not counted.
if command -v strace >/dev/null; then
  n=2000
  generer "$n"
  "$bin/vecprod" < "$travail/prod_$n.in" > /dev/null
  compter() {  # entree commande... -> "reads writes"
    local entree="$1"
    shift
    strace -f -c -e trace=read,write -o "$travail/strace.txt" "$@" < "$entree" > /dev/null
    awk '$NF == "read" { r = $4 } $NF == "write" { w = $4 } END { print r + 0, w + 0 }' "$travail/strace.txt"
  }
  echo "mesurer: system calls at $n elements (reads, writes; the loader's reads included):" >&2
  echo "  vecprod $(compter "$travail/prod_$n.in" "$bin/vecprod")  floor $(compter "$travail/prod_$n.in" \
    "$bin/floor" vecprod "$n" "$(stat -c %s "$travail/prod_$n.in")" "$(stat -c %s "$travail/twin_$n.txt")" \
    "$travail/twin_sol.txt")" >&2
  echo "  vecshow $(compter "$travail/show_$n.in" "$bin/vecshow")  floor $(compter "$travail/show_$n.in" \
    "$bin/floor" vecshow "$n")" >&2
else
  echo "mesurer: strace missing: system-call cross-check not run" >&2
fi

# --- the table -------------------------------------------------------------
python3 - "$resultats" <<'EOF'
import collections, statistics, sys

temps = collections.defaultdict(list)
memoire = collections.defaultdict(int)
for ligne in open(sys.argv[1]):
    prog, n, sortie, role, s, kio = ligne.split("\t")
    cle = (prog, int(n), sortie, role)
    temps[cle].append(float(s))
    memoire[cle] = max(memoire[cle], int(kio))

med = {k: statistics.median(v) for k, v in temps.items()}
tailles = sorted({k[1] for k in med})
MIO = 1024 * 1024
LIMITE = {"vecprod": 16, "vecshow": 40}  # bytes per element, plus 8 MiB
rate = []

def mio(kio):
    return kio * 1024 / MIO

print("| program | elements | output | wall (s) | floor (s) | ratio to floor | peak RSS (MiB) | RSS limit (MiB) | awk (s) | 4M/1M |")
print("|---|---:|---|---:|---:|---:|---:|---:|---:|---:|")
for prog in ("vecprod", "vecshow"):
    for sortie in ("null", "pipe"):
        for n in tailles:
            p = med[(prog, n, sortie, "programme")]
            f = med[(prog, n, sortie, "floor")]
            a = med[(prog, n, sortie, "awk")]
            rss = memoire[(prog, n, sortie, "programme")]
            limite = (LIMITE[prog] * n + 8 * MIO) / MIO
            ratio = p / f
            lin = ""
            if n != tailles[0]:
                n0 = tailles[0]
                l = p / med[(prog, n0, sortie, "programme")]
                # linear means at most 1.1 times the ratio of the sizes
                borne = 1.1 * n / n0
                lin = "%.2f" % l
                if l > borne:
                    rate.append("%s %s %d/%d: %.2f > %.2f" % (prog, sortie, n, n0, l, borne))
            if ratio > 1.25:
                rate.append("%s %s %d: ratio %.3f > 1.25" % (prog, sortie, n, ratio))
            if mio(rss) > limite:
                rate.append("%s %s %d: %.1f MiB > %.1f MiB" % (prog, sortie, n, mio(rss), limite))
            sortie_txt = "/dev/null" if sortie == "null" else "pipe"
            print("| %s | %d | %s | %.3f | %.3f | %.3f | %.1f | %.1f | %.3f | %s |" % (
                prog, n, sortie_txt, p, f, ratio, mio(rss), limite, a, lin))
print()
print("floor peak RSS (MiB): " + ", ".join(
    "%s %d %.1f" % (k[0], k[1], mio(v)) for k, v in sorted(memoire.items())
    if k[3] == "floor" and k[2] == "null"))
if rate:
    print("targets missed:")
    for r in rate:
        print("  " + r)
    sys.exit(1)
print("every target met")
EOF
