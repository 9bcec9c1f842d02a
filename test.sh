#!/usr/bin/env bash
# Builds and runs the whole test suite: the engine and batch layers under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short fuzz run, then the plain build with every test (its CTest
# summary is the last line).
set -uo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
status=0

scripts/bootstrap.sh --sanitize || exit 1
echo "== sanitizer build: engine and batch tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j2 || status=1

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzz smoke run (20 s)"
  scripts/fuzz.sh 20 >/tmp/vantorel-fuzz-smoke.log 2>&1 || { tail -n 40 /tmp/vantorel-fuzz-smoke.log; status=1; }
fi

scripts/bootstrap.sh || exit 1
echo "== plain build: all tests"
ctest --test-dir build --output-on-failure -j2 || status=1
exit $status
