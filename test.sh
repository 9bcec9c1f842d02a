#!/usr/bin/env bash
# Builds and runs the whole test suite: the engine and batch layers under AddressSanitizer and
# UndefinedBehaviorSanitizer, the images of a file on several threads under ThreadSanitizer, a short
# fuzz run, then the plain build with every test. Ends on one verdict line with the counts of the
# tests passed, failed and skipped in all of them, after the reason of each skip.
set -uo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
status=0
passed=0 failed=0 skipped=0
skips=""

verdict() {  # [what stopped the run]
  [ -z "$skips" ] || printf '== skipped tests\n%s' "$skips"
  local word=PASSED
  [ $status -eq 0 ] || word=FAILED
  echo "test.sh: $word: $passed passed, $failed failed, $skipped skipped${1:+ ($1)}"
}

# Adds up the tests of a CTest JUnit file (written by --output-junit) and keeps each skip's reason:
# a GoogleTest skip's message, a line "skipped: ..." of a script, else CTest's own reason.
tally() {  # JUNIT_FILE PART
  [ -f "$1" ] || { failed=$((failed + 1)); return; }
  local counts
  counts=$(awk -v part="$2" -v out="$1.skips" '
    function unescape(s) {
      gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
      gsub(/&amp;/, "\\&", s); return s
    }
    { sub(/^[ \t]*<system-out>/, "") }
    /<testcase / {
      name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name); name = unescape(name)
      st = $0; sub(/.* status="/, "", st); sub(/".*/, "", st)
      reason = ""; after_skip = 0
      if (st == "run") pass++; else if (st == "fail") fail++
      next
    }
    st == "notrun" && /<skipped message="/ {
      ctest_reason = $0; sub(/.*<skipped message="/, "", ctest_reason); sub(/".*/, "", ctest_reason)
    }
    st == "notrun" && after_skip == 1 && reason == "" && !/^\[  SKIPPED/ { reason = unescape($0) }
    st == "notrun" && /: Skipped$/ { after_skip = 1 }
    st == "notrun" && /^skipped: / && reason == "" { reason = unescape(substr($0, 10)) }
    st == "notrun" && /<\/testcase>/ {
      skip++
      if (reason == "") reason = unescape(ctest_reason)
      printf "  %s (%s): %s\n", name, part, reason > out
      st = ""
    }
    END { printf "%d %d %d\n", pass, fail, skip }' "$1")
  read -r p f s <<<"$counts"
  passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
  [ ! -f "$1.skips" ] || { skips+=$(cat "$1.skips"); skips+=$'\n'; rm -f "$1.skips"; }
}

scripts/bootstrap.sh --sanitize || { status=1; verdict "the sanitizer build failed"; exit 1; }
echo "== sanitizer build: engine and batch tests"
rm -f build-asan/junit.xml
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j2 --output-junit junit.xml || status=1
tally build-asan/junit.xml sanitizers

# The threads that write the images of one file, under ThreadSanitizer (only that test is built).
echo "== ThreadSanitizer build: the images of a file on several threads"
if [ ! -f build-tsan/build.ninja ]; then
  cmake -S . -B build-tsan -G Ninja -DVANTOREL_SANITIZE_THREAD=ON -DVANTOREL_ENGINE_ONLY=ON \
    -DCMAKE_BUILD_TYPE=Debug >/dev/null || { status=1; verdict "the ThreadSanitizer build failed"; exit 1; }
fi
cmake --build build-tsan -j "$(nproc)" --target test_parallel_images | { grep --line-buffered -v "^ninja: no work to do" || true; } ||
  { status=1; verdict "the ThreadSanitizer build failed"; exit 1; }
rm -f build-tsan/junit.xml
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan -L parallel_images --output-on-failure --output-junit junit.xml || status=1
tally build-tsan/junit.xml ThreadSanitizer

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzz smoke run (20 s; its log: build-fuzz/smoke.log)"
  mkdir -p build-fuzz
  if scripts/fuzz.sh 20 >build-fuzz/smoke.log 2>&1; then
    passed=$((passed + 1))
  else
    tail -n 40 build-fuzz/smoke.log
    failed=$((failed + 1)) status=1
  fi
fi

scripts/bootstrap.sh || { status=1; verdict "the plain build failed"; exit 1; }
echo "== plain build: all tests"
rm -f build/junit.xml
ctest --test-dir build --output-on-failure -j2 --output-junit junit.xml || status=1
tally build/junit.xml plain
verdict
exit $status
