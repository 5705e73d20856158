#!/usr/bin/env bash
# Times vecprod and vecshow against bench/floor (the same system calls and
# nothing else) and against awk doing the same job, at 1M and 4M elements,
# output to /dev/null and to a pipe. Prints one markdown table, the machine's
# load and what one system call of the floor costs.
#
#   bench/mesurer.sh [BUILD_DIR]          default: build
#   REPETITIONS=7 TAILLES="1000000 4000000" BRUTS=runs.tsv bench/mesurer.sh build
#   PROCESSEURS="6 7" bench/mesurer.sh        PROCESSEURS=aucun: no pinning
#
# BRUTS, when set, names a file that receives every single run (program,
# elements, output, role, repetition, seconds, peak kilobytes, processor
# seconds).
#
# Every timed command runs pinned to one processor, and the reader of the pipe
# to another (taskset, util-linux): on a shared virtual machine an unpinned
# run migrates between processors, and a run then varies by a third from the
# next; pinned, by a few per cent. PROCESSEURS picks the two; by default the
# last two this shell may use.
#
# Needs the built programs and floor (cmake --build BUILD_DIR --target vecprod
# vecshow floor), /usr/bin/time (Debian package time), python3 and awk;
# strace for the system-call cross-check and the cost per call (reported as
# not run without it).
#
# The machine may be shared: each repetition runs every contender of every
# size once, back to back, so that a busy moment weighs on all of them alike.
# Wall times are medians over the repetitions; a ratio (to the floor, or of
# the large size to the small one) is the median of the ratios of runs made
# in the same repetition.
# Peak memory is the largest maximum resident set that /usr/bin/time -v gives.
set -euo pipefail

racine="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$racine/build}"
bin="$(cd "$build/bin" && pwd)"
repetitions="${REPETITIONS:-7}"
tailles="${TAILLES:-1000000 4000000}"

for outil in "$bin/vecprod" "$bin/vecshow" "$bin/floor"; do
  [ -x "$outil" ] || { echo "mesurer: $outil missing: build it first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "mesurer: /usr/bin/time missing (Debian package time)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "mesurer: python3 missing" >&2; exit 2; }
command -v awk >/dev/null || { echo "mesurer: awk missing" >&2; exit 2; }

processeurs="${PROCESSEURS:-$(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0))[-2:])')}"
if [ "$processeurs" = aucun ]; then
  epingler=() epingler_lecteur=()
else
  command -v taskset >/dev/null || { echo "mesurer: taskset missing (Debian package util-linux)" >&2; exit 2; }
  read -r cpu_programme cpu_lecteur <<< "$processeurs"
  cpu_lecteur="${cpu_lecteur:-$cpu_programme}"
  epingler=(taskset -c "$cpu_programme") epingler_lecteur=(taskset -c "$cpu_lecteur")
fi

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
    for debut in range(0, 2 * n, 100000):
        f.write("".join(repr(r.uniform(-1000.0, 1000.0)) + "\n"
                        for _ in range(min(100000, 2 * n - debut))))
    f.write(twin + "\n\n")
EOF
  printf '%s\n\n' "$travail/twin_$n.txt" > "$travail/show_$n.in"
}

taille() { stat -c %s "$1"; }

# SOL := the floor's command line for vecprod at a size: what it needs to make
# the same calls.
sol_prod() {
  SOL=("$bin/floor" vecprod "$1" "$(taille "$travail/prod_$1.in")" "$(taille "$travail/twin_$1.txt")"
       "$travail/twin_sol_$1.txt")
}

for n in $tailles; do
  echo "mesurer: inputs for $n elements" >&2
  generer "$n"
  # One untimed run writes the file that vecshow and the floor need.
  "$bin/vecprod" < "$travail/prod_$n.in" > "$travail/prod.out"
  "$bin/vecshow" < "$travail/show_$n.in" > "$travail/show.out"
  # The floor must write what the programs write, byte count for byte count.
  # The floor counts its own calls on the way (FLOOR_APPELS).
  sol_prod "$n"
  FLOOR_APPELS="$travail/propres_prod_$n" "${SOL[@]}" < "$travail/prod_$n.in" > "$travail/sol_prod.out"
  FLOOR_APPELS="$travail/propres_show_$n" "$bin/floor" vecshow "$n" < "$travail/show_$n.in" \
    > "$travail/sol_show.out"
  for paire in "prod.out sol_prod.out" "twin_$n.txt twin_sol_$n.txt" "show.out sol_show.out"; do
    a="${paire% *}" b="${paire#* }"
    if [ "$(taille "$travail/$a")" != "$(taille "$travail/$b")" ]; then
      echo "mesurer: floor and program differ in size: $a $b" >&2
      exit 1
    fi
  done
  rm -f "$travail"/*.out
done

# --- the floor's system calls ------------------------------------------------
# The count of every system call one floor run makes, per program and size:
# the floor's time divided by it is what a call costs on this machine at the
# time of the run, which tells a quiet run from a loaded one. The floor counts
# its own calls; the loader's and the C library's start-up, the same at every
# size, are what strace -c counts beyond them at two small sizes, which must
# agree (the count scales). Without strace the cost is not printed.
appels="$travail/appels.tsv"
: > "$appels"
if command -v strace >/dev/null; then
  # The two small inputs, and the files that vecshow's floor reads.
  for n in 2000 4000; do
    generer "$n"
    "$bin/vecprod" < "$travail/prod_$n.in" > /dev/null
  done
  # depart_floor programme taille: strace's total less the floor's own count.
  depart_floor() {
    local prog="$1" n="$2"
    local entree commande
    if [ "$prog" = vecprod ]; then
      sol_prod "$n"
      entree="$travail/prod_$n.in" commande=("${SOL[@]}")
    else
      entree="$travail/show_$n.in" commande=("$bin/floor" vecshow "$n")
    fi
    strace -f -c -o "$travail/appels.txt" "${commande[@]}" < "$entree" > /dev/null
    FLOOR_APPELS="$travail/propres.txt" "${commande[@]}" < "$entree" > /dev/null
    echo $(( $(awk '$NF == "total" { print $4 }' "$travail/appels.txt") - $(cat "$travail/propres.txt") ))
  }
  for prog in vecprod vecshow; do
    d1="$(depart_floor "$prog" 2000)" d2="$(depart_floor "$prog" 4000)"
    if [ "$d1" != "$d2" ]; then
      echo "mesurer: the floor's own count of $prog's calls does not scale: start-up $d1 at 2000, $d2 at 4000" >&2
      exit 1
    fi
    for n in $tailles; do
      printf '%s\t%s\t%s\n' "$prog" "$n" \
        "$(( $(cat "$travail/propres_${prog#vec}_$n") + d1 ))" >> "$appels"
    done
  done
fi
charge_avant="$(cut -d' ' -f1-3 /proc/loadavg)"

# --- one timed run ---------------------------------------------------------
# mesurer_une SORTIE ENTREE commande...: SORTIE is null or pipe. Prints
# "seconds kilobytes processor": the wall time of the whole pipeline, the peak
# resident set of the command and its processor time (user and system).
mesurer_une() {
  local sortie="$1" entree="$2"
  shift 2
  local rapport="$travail/time.txt" debut fin kio processeur
  debut="$EPOCHREALTIME"
  if [ "$sortie" = null ]; then
    "${epingler[@]}" /usr/bin/time -v -o "$rapport" "$@" < "$entree" > /dev/null
  else
    "${epingler[@]}" /usr/bin/time -v -o "$rapport" "$@" < "$entree" | "${epingler_lecteur[@]}" cat > /dev/null
  fi
  fin="$EPOCHREALTIME"
  kio="$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$rapport")"
  grep -q '^[[:space:]]*Exit status: 0$' "$rapport" || {
    echo "mesurer: failed run: $*" >&2; cat "$rapport" >&2; exit 1; }
  processeur="$(awk -F': ' '/User time \(seconds\)|System time \(seconds\)/ { s += $2 } END { printf "%.2f", s }' "$rapport")"
  python3 -c "import sys; print('%.4f' % (float(sys.argv[2]) - float(sys.argv[1])), sys.argv[3], sys.argv[4])" \
    "$debut" "$fin" "$kio" "$processeur"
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

# mesurer PROGRAMME TAILLE SORTIE ROLE REPETITION ENTREE commande...: one run, recorded.
mesurer() {
  local prog="$1" n="$2" sortie="$3" role="$4" rep="$5" entree="$6" mesure
  shift 6
  mesure="$(mesurer_une "$sortie" "$entree" "$@")"
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$prog" "$n" "$sortie" "$role" "$rep" "${mesure// /$'\t'}" >> "$resultats"
}

for rep in $(seq "$repetitions"); do
  echo "mesurer: repetition $rep of $repetitions" >&2
  for n in $tailles; do
    prod_in="$travail/prod_$n.in"
    show_in="$travail/show_$n.in"
    sol_prod "$n"
    for sortie in null pipe; do
      mesurer vecprod "$n" "$sortie" floor "$rep" "$prod_in" "${SOL[@]}"
      mesurer vecprod "$n" "$sortie" programme "$rep" "$prod_in" "$bin/vecprod"
      mesurer vecprod "$n" "$sortie" awk "$rep" "$prod_in" \
        awk -v fichier="$travail/twin_awk_$n.txt" "$AWK_PROD"
      mesurer vecshow "$n" "$sortie" floor "$rep" "$show_in" "$bin/floor" vecshow "$n"
      mesurer vecshow "$n" "$sortie" programme "$rep" "$show_in" "$bin/vecshow"
      mesurer vecshow "$n" "$sortie" awk "$rep" "$travail/twin_$n.txt" awk -F';' "$AWK_SHOW"
    done
  done
done
[ -z "${BRUTS:-}" ] || cp "$resultats" "$BRUTS"
charge_apres="$(cut -d' ' -f1-3 /proc/loadavg)"

# --- system-call cross-check -------------------------------------------------
# On a small input, the floor and each program make the same number of reads
# and writes (strace -c; the loader's reads of the libraries included).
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
  echo "system calls at $n elements (reads writes):"
  sol_prod "$n"
  echo "  vecprod $(compter "$travail/prod_$n.in" "$bin/vecprod"), floor $(compter "$travail/prod_$n.in" "${SOL[@]}")"
  echo "  vecshow $(compter "$travail/show_$n.in" "$bin/vecshow"), floor $(compter "$travail/show_$n.in" "$bin/floor" vecshow "$n")"
else
  echo "system-call cross-check not run: strace missing"
fi
echo

# --- the table -------------------------------------------------------------
epinglage=", pinned to processors $cpu_programme (program) and $cpu_lecteur (pipe reader)"
[ "$processeurs" != aucun ] || epinglage=", not pinned"
python3 - "$resultats" "$repetitions" "$epinglage" "$appels" "$charge_avant" "$charge_apres" <<'EOF'
import collections, statistics, sys

# The machine's load (1, 5 and 15 minute averages of /proc/loadavg) before
# and after the timed runs: above 1, other work shared the processors.
print("load average before the timed runs: %s; after: %s" % (sys.argv[5], sys.argv[6]))

temps = collections.defaultdict(dict)  # (prog, n, sortie, role) -> {rep: s}
processeur = collections.defaultdict(dict)  # the same, user + system seconds
memoire = collections.defaultdict(int)
for ligne in open(sys.argv[1]):
    prog, n, sortie, role, rep, s, kio, cpu = ligne.split("\t")
    cle = (prog, int(n), sortie, role)
    temps[cle][int(rep)] = float(s)
    processeur[cle][int(rep)] = float(cpu)
    memoire[cle] = max(memoire[cle], int(kio))

def med(cle):
    return statistics.median(temps[cle].values())

def ratio(a, b, mesures=temps):
    """Median over the repetitions of the ratio of two runs of the same one."""
    return statistics.median(mesures[a][r] / max(mesures[b][r], 0.01) for r in mesures[a])

tailles = sorted({k[1] for k in temps})
MIO = 1024 * 1024
LIMITE = {"vecprod": 16, "vecshow": 40}  # bytes per element, plus 8 MiB
rate = []

def nom(n):
    return "%gM" % (n / 1e6) if n >= 1000000 else "%gk" % (n / 1e3)

print("%s repetitions%s. wall, floor, awk: median seconds; best: the fastest run; "
      "ratios: median of the ratios of runs of the same repetition; processor: "
      "user and system time of the program against the floor's" % (sys.argv[2], sys.argv[3]))
print()
print("| program | elements | output | wall (s) | best (s) | floor (s) | ratio to floor | processor ratio "
      "| peak RSS (MiB) | RSS limit (MiB) | awk (s) | %s |" % "/".join(nom(n) for n in reversed(tailles)))
print("|---|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
for prog in ("vecprod", "vecshow"):
    for sortie in ("null", "pipe"):
        for n in tailles:
            cle = (prog, n, sortie, "programme")
            sol = (prog, n, sortie, "floor")
            r = ratio(cle, sol)
            rss = memoire[cle] * 1024 / MIO
            limite = (LIMITE[prog] * n + 8 * MIO) / MIO
            lin = ""
            if n != tailles[0]:
                n0 = tailles[0]
                l = ratio(cle, (prog, n0, sortie, "programme"))
                borne = 1.1 * n / n0  # linear: at most 1.1 times the ratio of the sizes
                lin = "%.2f" % l
                if l > borne:
                    rate.append("%s %s %s/%s: %.2f > %.2f" % (prog, sortie, nom(n), nom(n0), l, borne))
            if r > 1.25:
                rate.append("%s %s %s: ratio %.3f > 1.25" % (prog, sortie, nom(n), r))
            if rss > limite:
                rate.append("%s %s %s: %.1f MiB > %.1f MiB" % (prog, sortie, nom(n), rss, limite))
            print("| %s | %d | %s | %.3f | %.3f | %.3f | %.3f | %.3f | %.1f | %.1f | %.3f | %s |" % (
                prog, n, "/dev/null" if sortie == "null" else "pipe", med(cle),
                min(temps[cle].values()), med(sol), r, ratio(cle, sol, processeur), rss, limite,
                med((prog, n, sortie, "awk")), lin))
print()
appels = {}
for ligne in open(sys.argv[4]):
    prog, n, total = ligne.split("\t")
    appels[(prog, int(n))] = int(total)
if appels:
    print("floor's cost per system call (median floor time / its system calls: its own count and the start-up's):")
    for prog in ("vecprod", "vecshow"):
        for n in tailles:
            if (prog, n) in appels:
                a = appels[(prog, n)]
                print("  %s %s: %d calls; /dev/null %.3f us, pipe %.3f us" % (
                    prog, nom(n), a, med((prog, n, "null", "floor")) / a * 1e6,
                    med((prog, n, "pipe", "floor")) / a * 1e6))
else:
    print("floor's cost per system call not measured: strace missing")
print("floor peak RSS (MiB): " + ", ".join(
    "%s %d: %.1f" % (k[0], k[1], v * 1024 / MIO) for k, v in sorted(memoire.items())
    if k[3] == "floor" and k[2] == "null"))
if rate:
    print("targets missed:")
    for r in rate:
        print("  " + r)
    sys.exit(1)
print("every target met")
EOF
