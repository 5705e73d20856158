#!/usr/bin/env python3
"""Ratios of median times from one run of bench_nombres.

Usage:
  bench_nombres --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
      --benchmark_format=json > run.json
  python3 bench/ratios.py run.json        (or the JSON on standard input)

Prints the median time per number of every benchmark (with the coefficient of
variation of its repetitions: above a few percent the machine was busy and the
ratios are not reliable), then each ratio against its target; the exit
status is 1 when a target is missed.
"""
import json
import sys

# (ours, reference, target ratio or None, label)
RATIOS = [
    ("BM_CONV_REEL", "BM_from_chars", 0.5, "CONV_REEL / from_chars"),
    ("BM_CONV_REEL", "BM_strtod", None, "CONV_REEL / strtod"),
    ("BM_CONV_REEL_programmes", "BM_from_chars_programmes", None, "CONV_REEL / from_chars, programs' texts"),
    ("BM_FORME_REEL", "BM_to_chars_scientifique16", 0.25, "FORME_REEL / to_chars(scientific, 16)"),
    ("BM_FORME_REEL", "BM_snprintf_E16", None, "FORME_REEL / snprintf(%.16E)"),
    ("BM_FORME_GENERALE", "BM_to_chars_general15", 0.25, "FORME_GENERALE / to_chars(general, 15)"),
    ("BM_FORME_GENERALE", "BM_snprintf_G15", None, "FORME_GENERALE / snprintf(%.15G)"),
]


ORDER = ["BM_CONV_REEL", "BM_from_chars", "BM_strtod", "BM_CONV_REEL_programmes", "BM_from_chars_programmes",
         "BM_FORME_REEL", "BM_to_chars_scientifique16", "BM_snprintf_E16", "BM_FORME_GENERALE", "BM_to_chars_general15", "BM_snprintf_G15"]


def aggregates(run):
    """Median nanoseconds per number and coefficient of variation, by benchmark name."""
    med, cv = {}, {}
    for b in run["benchmarks"]:
        name = b.get("run_name", b["name"])
        if b.get("aggregate_name") == "median" and b.get("items_per_second"):
            med[name] = 1e9 / b["items_per_second"]
        elif b.get("aggregate_name") == "cv":
            cv[name] = b.get("real_time")
    return med, cv


def main(argv):
    with (open(argv[1]) if len(argv) > 1 else sys.stdin) as f:
        run = json.load(f)
    m, cv = aggregates(run)
    if not m:
        sys.exit("no median aggregates: run with --benchmark_repetitions=5 "
                 "--benchmark_report_aggregates_only=true --benchmark_format=json")
    for name in sorted(m, key=lambda n: ORDER.index(n) if n in ORDER else len(ORDER)):
        spread = f"  (cv {cv[name]:.0%})" if cv.get(name) is not None else ""
        print(f"{name:30s} {m[name]:8.1f} ns/number{spread}")
    print()
    missed = False
    for ours, ref, target, label in RATIOS:
        if ours not in m or ref not in m:
            print(f"{label:42s} missing")
            missed = True
            continue
        r = m[ours] / m[ref]
        verdict = ""
        if target is not None:
            ok = r <= target
            missed |= not ok
            verdict = f"target <= {target}: {'met' if ok else 'MISSED'}"
        print(f"{label:42s} {r:6.3f}  {verdict}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
