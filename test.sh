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

# The threads that write the images of one file, under ThreadSanitizer (only that test is built).
echo "== ThreadSanitizer build: the images of a file on several threads"
if [ ! -f build-tsan/build.ninja ]; then
  cmake -S . -B build-tsan -G Ninja -DVANTOREL_SANITIZE_THREAD=ON -DVANTOREL_ENGINE_ONLY=ON \
    -DCMAKE_BUILD_TYPE=Debug >/dev/null || exit 1
fi
cmake --build build-tsan --target test_parallel_images -- --quiet | { grep -v "^ninja: no work to do" || true; } || exit 1
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build-tsan/test_parallel_images --gtest_brief=1 || status=1

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzz smoke run (20 s)"
  scripts/fuzz.sh 20 >/tmp/vantorel-fuzz-smoke.log 2>&1 || { tail -n 40 /tmp/vantorel-fuzz-smoke.log; status=1; }
fi

scripts/bootstrap.sh || exit 1
echo "== plain build: all tests"
ctest --test-dir build --output-on-failure -j2 || status=1
exit $status
