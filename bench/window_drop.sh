#!/usr/bin/env bash
# The window program under one large drop: a running `vantorel` (under Xvfb, on a private session
# bus) receives one Open request with FILES paths, FAILING of which are no GIF files; window_probe
# times the program's answers on the bus and the work of its UI thread while the files are converted
# and after. See bench/README.md.
#   bench/window_drop.sh                 10000 files, 1000 of them failing
#   FILES=2000 FAILING=0 bench/window_drop.sh
#   PLATFORM=offscreen bench/window_drop.sh   without Xvfb
#   SOURCE=corpus bench/window_drop.sh        copies of the corpus (VANTOREL_CORPUS, default
#                                             ../shared/corpus) instead of small files
#   PERF=/tmp/ui.data bench/window_drop.sh    also records the UI thread with perf (perf report -i ...)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${WORK:-/tmp/vantorel-bench-window}
files=${FILES:-10000}
failing=${FAILING:-1000}
platform=${PLATFORM:-xcb}
source=${SOURCE:-small}
corpus=${VANTOREL_CORPUS:-$root/../shared/corpus}
build=$root/build-bench-window

# Inside Xvfb and the private bus: the program without files (it keeps running), and the probe.
if [ "${1:-}" = --inside ]; then
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
  QT_QPA_PLATFORM=$platform "$build/vantorel" &
  program=$!
  if [ -n "${PERF:-}" ]; then
    sleep 1
    perf record -q --call-graph dwarf,16384 -F 400 -t "$program" -o "$PERF" &
    recorder=$!
  fi
  "$build/window_probe" "$work/drop" "$2" "$work"/drop/*.gif || true
  if [ -n "${PERF:-}" ]; then
    kill -INT "$recorder"
    wait "$recorder" || true
  fi
  kill "$program"
  wait "$program" 2>/dev/null || true
  exit 0
fi

"$root/scripts/bootstrap.sh" --packages-only
. "$root/bench/packages.sh"
install_missing xvfb xauth

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" --target vantorel -j2 -- --quiet
if [ ! -x "$build/window_probe" ] || [ "$root/bench/window_probe.cpp" -nt "$build/window_probe" ]; then
  # shellcheck disable=SC2046
  g++ -std=c++17 -O2 -fPIC "$root/bench/window_probe.cpp" -o "$build/window_probe" \
    $(pkg-config --cflags --libs Qt6DBus Qt6Core)
fi

rm -rf "$work/drop" "$work/config" "$work/data"
mkdir -p "$work/drop" "$work/config"
if [ "$source" = corpus ]; then
  # The files: copies of the corpus, whole sets of it, until FILES; some of its files fail, others
  # hold hundreds of images. One set is converted first, headless, to learn how many PNG files a set
  # gives (the window's own reading rule), and its outputs are removed again.
  mapfile -t gifs < <(cd "$corpus" && find . -type f -iname '*.gif' | sed 's#^\./##' | LC_ALL=C sort)
  sets=$((files / ${#gifs[@]}))
  ((sets > 0)) || sets=1
  for ((s = 0; s < sets; s++)); do
    for g in "${gifs[@]}"; do cp "$corpus/$g" "$(printf '%s/drop/c%03d-%s' "$work" "$s" "${g//\//_}")"; done
  done
  (cd "$work/drop" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: \
     XDG_CONFIG_HOME="$work/config" "$build/vantorel" c000-*.gif 2>/dev/null || true)
  per_set=$(find "$work/drop" -name 'c000-*.png' | wc -l)
  find "$work/drop" -name 'c000-*' ! -name '*.gif' -delete
  files=$((sets * ${#gifs[@]}))
  made_failing="the corpus's failing"
  expected=$((sets * per_set))
else
  # The files: small GIFs (one 1x1 image each) and files that are no GIF at all; both convert (or
  # fail) in well under a millisecond, so the window has the most reports per second to follow.
  gif='GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;'
  printf "$gif" >"$work/one.gif"
  step=$((failing > 0 ? files / failing : 0))
  made_failing=0
  for ((i = 0; i < files; i++)); do
    name=$(printf '%s/drop/f%05d.gif' "$work" "$i")
    if ((step > 0 && i % step == 0 && made_failing < failing)); then
      echo "not a GIF" >"$name"
      made_failing=$((made_failing + 1))
    else
      cp "$work/one.gif" "$name"
    fi
  done
  expected=$((files - made_failing))
fi
echo "== $files files ($made_failing not GIF files), $expected PNG files expected, platform $platform, $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"

if [ "$platform" = xcb ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$0" --inside "$expected"
else
  dbus-run-session -- "$0" --inside "$expected"
fi
