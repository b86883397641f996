# Steps a fuzzing script shares, sourced by it: replaying the stored
# regression inputs and one libFuzzer run.

# fuzz_replay NAME REPLAY_PROGRAM REGRESSION_DIR LOG
# Replays every stored input of REGRESSION_DIR (when it exists); fails when
# one crashes again.
fuzz_replay() {
  local name=$1 replay=$2 regressions=$3 log=$4
  [ -d "$regressions" ] || return 0
  "$replay" "$regressions" >"$log" 2>&1 || {
    echo "$name: a regression input fails again" >&2
    cat "$log" >&2
    return 1
  }
}

# fuzz_run NAME FUZZ_PROGRAM CORPUS_DIR CRASH_DIR LOG SECONDS [libFuzzer options...]
# Fuzzes for SECONDS into CORPUS_DIR; crashes land in CRASH_DIR. Prints the
# number of runs, or the end of the log on a crash.
fuzz_run() {
  local name=$1 program=$2 corpus=$3 crashes=$4 log=$5 seconds=$6
  shift 6
  mkdir -p "$crashes"
  if ! nice "$program" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2560 -timeout=30 \
      -print_final_stats=1 -artifact_prefix="$crashes/" "$@" >"$log" 2>&1; then
    echo "$name: crash, see $log" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
  echo "$name: $(grep -E 'stat::number_of_executed_units' "$log" | awk '{print $2}') runs in $seconds s, no crash"
}
