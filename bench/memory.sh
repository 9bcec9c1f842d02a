#!/usr/bin/env bash
# Memory benchmark, run on purpose (never by the test suite): the most memory vantorel-cli holds at once
# (its peak resident set, from GNU time) against the number of jobs, at the default pixel budget and at
# a small one, for the animations of many files: 30 animations of 500 x 500 pixels and 20 frames each,
# written as stored (one PNG per image), as whole frames (-F), as one animated PNG (-a) and as one in
# the smallest mode (-a -O).
#
#   bench/memory.sh [OLD_CLI]     WORK=/tmp/vantorel-bench-memory BUILD=<repo>/build-bench-memory
#                                 JOBS="1 2 4 8 15" BUDGET=20000000 MODES="|-F|-a|-a -O"
# With OLD_CLI (another build of vantorel-cli) each row also holds that build's peak, for comparison.
# Prints a Markdown table: peak MB (10^6 bytes) and wall seconds for each mode, jobs and budget.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${WORK:-/tmp/vantorel-bench-memory}
build=${BUILD:-$root/build-bench-memory}
jobs_list=${JOBS:-"1 2 4 8 15"}
budget=${BUDGET:-20000000}
IFS='|' read -r -a modes <<<"${MODES:-|-F|-a|-a -O}"
old=${1:-}

. "$root/bench/packages.sh"
install_missing cmake ninja-build g++ pkg-config libpng-dev zlib1g-dev libdeflate-dev libzopfli-dev libglib2.0-dev time

mkdir -p "$work"
echo "bench: building vantorel-cli (Release)" >&2
cmake -S "$root" -B "$build" -G Ninja -DVANTOREL_ENGINE_ONLY=ON -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target vantorel-cli -j2 -- --quiet
cli="$build/vantorel-cli"

if [ ! -d "$work/corpus" ]; then
  echo "bench: making 30 animations of 500 x 500 x 20" >&2
  g++ -std=c++17 -O2 -I"$root/tests/support" "$root/bench/memory_gifs.cpp" "$root/tests/support/gif_writer.cpp" \
    -o "$work/memory_gifs"
  mkdir -p "$work/corpus.new"
  "$work/memory_gifs" "$work/corpus.new" 30 500 500 20
  mv "$work/corpus.new" "$work/corpus"
fi

# Peak MB and seconds of one run of program with options into a fresh output folder.
measure() {  # program options...
  local program=$1
  shift
  rm -rf "$work/out"
  mkdir -p "$work/out"
  /usr/bin/time -o "$work/time" -f '%M %e' "$program" -q -o "$work/out" "$@" "$work"/corpus/*.gif >/dev/null 2>&1 || true
  awk '{ printf "%.0f %.1f\n", $1 * 1024 / 1e6, $2 }' "$work/time"
}

header="| mode | jobs | default budget: MB | s | --max-pixels $budget: MB | s |"
rule="|---|---:|---:|---:|---:|---:|"
if [ -n "$old" ]; then
  header="$header before, default: MB | before, --max-pixels: MB |"
  rule="$rule---:|---:|"
fi
echo "$header"
echo "$rule"
for mode in "${modes[@]}"; do
  read -r -a options <<<"$mode"
  for jobs in $jobs_list; do
    read -r mb s <<<"$(measure "$cli" -j"$jobs" "${options[@]}")"
    read -r bmb bs <<<"$(measure "$cli" -j"$jobs" --max-pixels "$budget" "${options[@]}")"
    line="| ${mode:-as stored} | $jobs | $mb | $s | $bmb | $bs |"
    if [ -n "$old" ]; then
      read -r omb _ <<<"$(measure "$old" -j"$jobs" "${options[@]}")"
      read -r obmb _ <<<"$(measure "$old" -j"$jobs" --max-pixels "$budget" "${options[@]}")"
      line="$line $omb | $obmb |"
    fi
    echo "$line"
  done
done
rm -rf "$work/out"
