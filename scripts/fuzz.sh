#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz) and runs each one for
# a fixed time over its seed corpus in tests/fuzz/corpus/<target>.
# Usage: fuzz.sh [SECONDS]   (default: $VANTELO_FUZZ_SECONDS, else 20 per target)
# Prints the inputs each target ran; exits non-zero when any target crashed
# or broke an invariant (the input is kept in build-fuzz/artifacts/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTELO_FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-${VANTELO_FUZZ_SECONDS:-20}}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: seconds must be a positive number, not '$seconds'" >&2; exit 2; }

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DVANTELO_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target fuzz_targets -j2

mkdir -p "$build/artifacts" "$build/corpus"
failed=()
while IFS= read -r target; do
  [[ -n $target ]] || continue
  name=$(basename "$target")
  seeds=$root/tests/fuzz/corpus/$name
  [[ -d $seeds ]] || { echo "fuzz.sh: no seed corpus $seeds" >&2; exit 2; }
  # New inputs go into the build's own corpus; the seeds stay as committed.
  corpus=$build/corpus/$name
  mkdir -p "$corpus"
  log=$build/artifacts/$name.log
  status=0
  "$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -artifact_prefix="$build/artifacts/$name-" "$corpus" "$seeds" </dev/null >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if ((status != 0)); then
    failed+=("$name")
    printf '%-28s FAILED (exit %d) after %s inputs; log: %s\n' "$name" "$status" "${runs:-?}" "$log"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*invariant broken|artifact_prefix|Test unit written)' "$log" | head -n 8 || true
  else
    printf '%-28s %12s inputs in %ss\n' "$name" "${runs:-?}" "$seconds"
  fi
done <"$build/tests/fuzz/fuzz_targets.txt"

if ((${#failed[@]})); then
  echo "fuzz: ${#failed[@]} target(s) failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: every target ran ${seconds}s without a finding"
