# Shared by run.sh and test.sh (sourced; $moi names the script): one line per
# step on standard error, a step's output kept in a log shown only when it
# fails, and the parallelism from VEC_JOBS.

# A step whose output is kept in a log, shown only when it fails.
etape() {
  local journal="$1"; shift
  if ! "$@" </dev/null >"$journal" 2>&1; then
    cat "$journal" >&2
    echo "$moi: failed: $* (log: $journal)" >&2
    exit 1
  fi
}

# Sets taches, how many compilations (and tests) run at once: VEC_JOBS, else
# every processor.
fixer_taches() {
  taches="${VEC_JOBS:-$(nproc)}"
  [[ "$taches" =~ ^[1-9][0-9]*$ ]] || { echo "$moi: VEC_JOBS must be a positive number" >&2; exit 2; }
}
