# Shared by the native fuzzing scripts (fuzz-imagekit, fuzz-browser, fuzz-raw,
# fuzz-htmlview, fuzz-toolkit): the compiler flags, the replay of a target's
# stored regression inputs, and one target's round of replaying them and
# then fuzzing it. Sourced, not run.

# Undefined behaviour stops the run like a crash does.
fuzz_flags=(-std=c++17 -g -O1 -fno-omit-frame-pointer -fno-sanitize-recover=all)
# The plain main that replays inputs without libFuzzer.
fuzz_replay_main="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/platform/imagekit/fuzz/replay_main.cpp"

# fuzz_replay NAME OUT REGRESSIONS
# Replays REGRESSIONS (when it exists) with OUT/replay_NAME, its log in
# OUT/logs/; fails when one of them fails again.
fuzz_replay() {
  local name=$1 out=$2 regressions=$3
  mkdir -p "$out/logs"
  if [ -d "$regressions" ]; then
    "$out/replay_$name" "$regressions" >"$out/logs/replay_$name.log" 2>&1 || {
      echo "fuzz: $name: a regression input fails again" >&2
      cat "$out/logs/replay_$name.log" >&2
      return 1
    }
  fi
}

# fuzz_round NAME OUT REGRESSIONS MAX_LEN SECONDS MEMORY_MB [libFuzzer options...]
# Replays REGRESSIONS (fuzz_replay), then fuzzes OUT/fuzz_NAME from the
# corpus OUT/corpus/NAME for SECONDS; crashes go to OUT/crashes/NAME/, logs
# to OUT/logs/. Further options (a dictionary) are passed to libFuzzer.
fuzz_round() {
  local name=$1 out=$2 regressions=$3 max_len=$4 seconds=$5 memory_mb=$6
  shift 6
  mkdir -p "$out/logs" "$out/crashes/$name" "$out/corpus/$name"
  fuzz_replay "$name" "$out" "$regressions" || return 1
  # No single allocation, and no run as a whole, may go past MEMORY_MB. An
  # input that takes more than 2 s is kept as a slow-unit artifact; the times
  # are wall times, which a busy machine stretches, so each is measured again
  # by replaying it (replay_NAME). One that takes a minute fails as a hang.
  local log="$out/logs/fuzz_$name.log"
  if ! nice "$out/fuzz_$name" "$out/corpus/$name" -max_total_time="$seconds" -max_len="$max_len" \
      -rss_limit_mb="$memory_mb" -malloc_limit_mb="$memory_mb" -report_slow_units=2 -timeout=60 \
      -print_final_stats=1 -artifact_prefix="$out/crashes/$name/" "$@" >"$log" 2>&1; then
    echo "fuzz: $name: crash, see $log" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
  stat() { grep -E "stat::$1" "$log" | awk '{print $2}'; }
  echo "fuzz: $name: $(stat number_of_executed_units) runs in $seconds s, no crash;" \
    "peak RSS $(stat peak_rss_mb) MB, slowest input $(stat slowest_unit_time_sec) s," \
    "$(find "$out/crashes/$name" -name 'slow-unit-*' | wc -l) inputs over 2 s"
}
