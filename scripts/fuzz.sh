#!/usr/bin/env bash
# Builds a libFuzzer target in build-fuzz/ and runs it for SECONDS (default 60): read_gif (the
# default), the GIF reader and image decoder, or convert, the whole conversion with every PNG read
# back and checked (tests/fuzz/fuzz_convert.cpp). Each target keeps a corpus of its own. Runs are
# seeded from the GIF corpus when there is one (VANTOREL_CORPUS, else ../shared/corpus beside the
# source tree), otherwise from small GIF files made with the tests' own GIF writer. Exits non-zero
# when the fuzzer finds a crash, a leak, a timeout (its limit scaled to the machine's load; see below)
# or an out-of-memory input; the input is then in build-fuzz/artifacts/. Scratch files go to a
# folder of the run's own, removed on every exit.
#   scripts/fuzz.sh [read_gif|convert] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=read_gif
case "${1:-}" in read_gif | convert) name=$1; shift ;; esac
seconds=${1:-60}
build="$root/build-fuzz"
corpus_dir=${VANTOREL_CORPUS:-$root/../shared/corpus}
runs="$build/corpus"
[ "$name" = read_gif ] || runs="$build/corpus-$name"
mkdir -p "$runs" "$build/seeds" "$build/artifacts"

if [ ! -d "$corpus_dir" ]; then
  echo "fuzz: no GIF corpus at $corpus_dir; seeding from the tests' own GIF files"
  corpus_dir="$build/made-seeds"
  if [ ! -d "$corpus_dir" ]; then
    clang++ -std=c++17 -O1 -I"$root/tests/support" "$root/tests/fuzz/write_seeds.cpp" \
      "$root/tests/support/gif_writer.cpp" -o "$build/write_seeds"
    mkdir -p "$corpus_dir.new"
    "$build/write_seeds" "$corpus_dir.new"
    mv "$corpus_dir.new" "$corpus_dir"
  fi
fi

target="$build/fuzz_$name"
sources=("$root"/gif/*.cpp "$root/tests/support/reference_decoder.cpp" "$root/tests/fuzz/fuzz_$name.cpp")
headers=("$root"/gif/*.h "$root"/tests/support/reference_decoder.h)
includes=(-I"$root/gif" -I"$root/tests/support")
libraries=()
if [ "$name" = convert ]; then
  sources+=("$root"/encode/*.cpp "$root"/png/*.cpp "$root"/convert/*.cpp "$root/tests/support/png_reader.cpp")
  headers+=("$root"/encode/*.h "$root"/png/*.h "$root"/convert/*.h "$root/tests/support/png_reader.h")
  includes+=(-I"$root/encode" -I"$root/png" -I"$root/convert" $(pkg-config --cflags gio-2.0 libpng zlib libdeflate))
  # zopfli, the smallest files' slowest coder, has no pkg-config file in Debian.
  libraries+=($(pkg-config --libs gio-2.0 libpng zlib libdeflate) -lzopfli)
fi
stale=0
[ -x "$target" ] || stale=1
for s in "${sources[@]}" "${headers[@]}"; do [ "$s" -nt "$target" ] && stale=1; done
if [ $stale -eq 1 ]; then
  echo "fuzz: building $target"
  clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    "${includes[@]}" "${sources[@]}" "${libraries[@]}" -o "$target"
fi

# Seeds: each corpus file behind a switch byte (recovery on, then off), and the first image's data
# of each file for the image mode (switch bit 2; see the target's header comment).
if [ -z "$(ls -A "$build/seeds")" ] && [ -d "$corpus_dir" ]; then
  n=0
  while IFS= read -r -d '' f; do
    n=$((n + 1))
    { printf '\001'; cat "$f"; } >"$build/seeds/file-$n-on"
    { printf '\000'; cat "$f"; } >"$build/seeds/file-$n-off"
  done < <(find "$corpus_dir" -name '*.gif' -size -64k -print0)
  if command -v python3 >/dev/null; then
    python3 - "$corpus_dir" "$build/seeds" <<'PY' || true
import pathlib, sys
def first_image(b):
    if len(b) < 13 or b[:3] != b'GIF': return None
    at = 13 + (3 * (2 << (b[10] & 7)) if b[10] & 0x80 else 0)
    while at < len(b):
        if b[at] == 0x21:
            at += 2
            while at < len(b) and b[at]: at += b[at] + 1
            at += 1
        elif b[at] == 0x2C and at + 10 <= len(b):
            w, h, packed = b[at + 5], b[at + 7], b[at + 9]
            at += 10 + (3 * (2 << (packed & 7)) if packed & 0x80 else 0)
            end = at + 1
            while end < len(b) and b[end]: end += b[end] + 1
            return bytes([5, w % 64, (h % 64) | (packed & 0x40) << 1, 255]) + b[at:end + 1]
        else:
            return None
for i, f in enumerate(sorted(pathlib.Path(sys.argv[1]).rglob('*.gif'))):
    seed = first_image(f.read_bytes())
    if seed and len(seed) < 65536:
        (pathlib.Path(sys.argv[2]) / f'image-{i}').write_bytes(seed)
PY
  fi
fi

# The time-out of one input, scaled to the machine: a slow input on a loaded machine is no finding.
# 20 s for the reader (60 s for the whole conversion) on a machine with a processor for every
# runnable process, times the processes waiting for each processor beyond that (the 1-minute load
# average over the processors); VANTOREL_FUZZ_TIMEOUT sets it outright.
if [ -n "${VANTOREL_FUZZ_TIMEOUT:-}" ]; then
  timeout=$VANTOREL_FUZZ_TIMEOUT
else
  base=20
  [ "$name" = convert ] && base=60
  timeout=$(awk -v base="$base" -v cores="$(nproc)" '{ f = $1 / cores; if (f < 1) f = 1; printf "%d\n", base * f + 0.5 }' \
    /proc/loadavg)
fi

# The target's scratch files go to a folder of this run, removed however the run ends.
scratch=$(mktemp -d "$build/tmp.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

echo "fuzz: running for ${seconds}s (time-out of one input: ${timeout}s)"
cd "$build"
TMPDIR="$scratch" "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout="$timeout" \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" "$runs" "$build/seeds"
