#!/usr/bin/env bash
# Scaling benchmark, run on purpose (never by the test suite): a big tree converted on N cores.
#
# The tree (made once under $WORK/tree): the shared corpus of real GIF files ($CORPUS, 284 files) and
# the icons category of bench/convert.sh's corpus (300 icons), five copies of each (2,920 small files),
# and that corpus's photos, animations and gray images once (34 files, 100 MB), in a folder that sorts
# after the small ones. For each N of $JOBS, pinned with taskset to processors 0 to N-1, side by side
# and interleaved run by run ($RUNS times, medians):
#   cli       vantorel-cli -q -r -jN -o OUT tree (and OLD_CLI the same way, when given)
#   named     the same with every output in a named temporary renamed into place, as where the file
#             system makes no files without a name: the tests' build of the tool (vantorel-cli-paused)
#             with VANTOREL_TEST_NAMED_TEMPORARIES, which the program itself does not read
#   loops     N copies of bench/loop.c at once (a CPU-bound loop): what the machine gives N loops,
#             N x (one loop's time) / (N loops' time)
#   magick    GNU parallel -jN running ImageMagick's convert on each file, one PNG per frame
#             ($MAGICK_RUNS times: it takes minutes at one job)
# Efficiency is a tool's speed-up over its own time at one job divided by what the machine gives N
# loops. Then the system calls on the output folder per output (strace, at -j4): every call that
# names a path in the output folder or a descriptor of a file there, but reads and writes of bytes,
# for new outputs and again for outputs that replace those of the run before; and the icons at one
# job against the floor converter bench/floor.c (giflib and libpng, nothing else), beside their
# sources, $RUNS times. Prints Markdown tables and the load average before and after.
#
#   bench/scaling.sh [OLD_CLI]    WORK=/tmp/vantorel-bench-scaling BUILD=<repo>/build-bench-scaling
#                                 JOBS="1 2 4 8 <cores>" RUNS=3 MAGICK_RUNS=1 CORPUS=<repo>/../shared/corpus
#                                 PHOTOS=<a folder with bench/convert.sh's corpus/> (else made under $WORK)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(realpath -m "${WORK:-/tmp/vantorel-bench-scaling}")
build=${BUILD:-$root/build-bench-scaling}
cores=$(nproc)
jobs_list=${JOBS:-$(printf '%s\n' 1 2 4 8 "$cores" | awk -v c="$cores" '$1 <= c && !seen[$1]++' | xargs)}
runs=${RUNS:-3}
magick_runs=${MAGICK_RUNS:-1}
corpus=${CORPUS:-$root/../shared/corpus}
old=${1:-}

. "$root/bench/packages.sh"
. "$root/bench/corpus.sh"
install_missing cmake ninja-build g++ pkg-config libpng-dev zlib1g-dev libdeflate-dev libzopfli-dev libglib2.0-dev \
  libgif-dev libgtest-dev libgmock-dev nlohmann-json3-dev imagemagick parallel strace util-linux
[ -d "$corpus" ] || { echo "bench: no corpus of real GIF files at $corpus (set CORPUS)" >&2; exit 1; }

mkdir -p "$work"
echo "bench: building vantorel-cli and the tests' build of it (Release), the loop and the floor" >&2
cmake -S "$root" -B "$build" -G Ninja -DVANTOREL_ENGINE_ONLY=ON -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" --target vantorel-cli vantorel-cli-paused -j2 -- --quiet
cli="$build/vantorel-cli"
seamed="$build/tests/cli/vantorel-cli-paused"
loop="$work/loop"
floor="$work/floor"
cc -O2 -o "$loop" "$root/bench/loop.c" -lz
cc -O2 -o "$floor" "$root/bench/floor.c" -lgif -lpng

bench_work=${PHOTOS:-$work}
make_bench_corpus "$bench_work"
tree="$work/tree"
if [ ! -d "$tree" ]; then
  echo "bench: making the tree in $tree" >&2
  rm -rf "$tree.new"
  mkdir -p "$tree.new/photos"
  for k in 1 2 3 4 5; do
    cp -r "$corpus" "$tree.new/corpus-$k"
    cp -r "$bench_work/corpus/icons" "$tree.new/icons-$k"
  done
  for category in photo-1080 photo-4000 animation gray-256 gray-16 gray-2; do
    cp -r "$bench_work/corpus/$category" "$tree.new/photos/"
  done
  mv "$tree.new" "$tree"
fi
files=$(find "$tree" -type f -iname '*.gif' | wc -l)
megabytes=$(du -sm --apparent-size "$tree" | cut -f1)
# About a second for one loop here.
loop_rounds=$(awk -v t="$(
  s=$(date +%s.%N); "$loop" 10; e=$(date +%s.%N); awk -v a="$s" -v b="$e" 'BEGIN { print b - a }')" \
  'BEGIN { r = int(10 / t); print r < 10 ? 10 : r }')

seconds_since() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }'; }
out="$work/out"

# One timed run of a tool at n jobs on processors 0 to n-1: prints its seconds.
run_once() {  # tool n
  local tool=$1 n=$2 cpus="0-$(($2 - 1))" start k
  rm -rf "$out"
  mkdir -p "$out"
  sync
  start=$(date +%s.%N)
  case $tool in
    cli) taskset -c "$cpus" "$cli" -q -r -j"$n" -o "$out" "$tree" >/dev/null 2>&1 || true ;;
    old) taskset -c "$cpus" "$old" -q -r -j"$n" -o "$out" "$tree" >/dev/null 2>&1 || true ;;
    named)
      VANTOREL_TEST_NAMED_TEMPORARIES=1 taskset -c "$cpus" "$seamed" -q -r -j"$n" -o "$out" "$tree" >/dev/null 2>&1 ||
        true ;;
    loops)
      for ((k = 0; k < n; k++)); do taskset -c "$cpus" "$loop" "$loop_rounds" & done
      wait ;;
    magick)
      find "$tree" -type f -iname '*.gif' -print0 |
        taskset -c "$cpus" parallel -0 --will-cite -j"$n" "$magick" {} "$out/{#}-%d.png" >/dev/null 2>&1 || true ;;
  esac
  seconds_since "$start"
}

times="$work/times.txt"
: >"$times"
echo "bench: load average before: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
tools=(cli named loops)
[ -z "$old" ] || tools=(cli named old loops)
for ((r = 1; r <= runs; r++)); do
  for n in $jobs_list; do
    these=("${tools[@]}")
    [ "$r" -gt "$magick_runs" ] || these+=(magick)
    for tool in "${these[@]}"; do
      t=$(run_once "$tool" "$n")
      echo "$tool $n $r $t" >>"$times"
      echo "bench: run $r, $tool -j$n: $t s" >&2
    done
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# Medians, speed-ups and efficiencies.
awk -v jobs="$jobs_list" -v old="$old" '
  { key = $1 " " $2; v[key, ++c[key]] = $4 }
  function median(key,   n, i, j, a, t) {
    n = c[key]; if (n == 0) return 0
    for (i = 1; i <= n; i++) a[i] = v[key, i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END {
    split(jobs, js, " ")
    head = "| N | cli -jN s | speed-up | N loops give | efficiency | named temporaries s | efficiency |"
    rule = "|---:|---:|---:|---:|---:|---:|---:|"
    if (old != "") { head = head " before s | before speed-up | before efficiency |"; rule = rule "---:|---:|---:|" }
    head = head " parallel + magick s | its speed-up | its efficiency |"; rule = rule "---:|---:|---:|"
    print head; print rule
    c1 = median("cli 1"); l1 = median("loops 1"); o1 = median("old 1"); m1 = median("magick 1")
    t1 = median("named 1")
    for (k = 1; k in js; k++) {
      n = js[k]; cn = median("cli " n); ln = median("loops " n); gain = n * l1 / ln; tn = median("named " n)
      line = sprintf("| %d | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f |", n, cn, c1 / cn, gain, c1 / cn / gain,
                     tn, t1 / tn / gain)
      if (old != "") { on = median("old " n); line = line sprintf(" %.2f | %.2f | %.2f |", on, o1 / on, o1 / on / gain) }
      mn = median("magick " n)
      if (mn > 0 && m1 > 0) line = line sprintf(" %.1f | %.2f | %.2f |", mn, m1 / mn, m1 / mn / gain)
      else line = line " | | |"
      print line
    }
  }' "$times"
echo
echo "$files files, $megabytes MB; load average $load_before before, $load_after after; $runs runs (ImageMagick $magick_runs)."

# ---- system calls on the output folder per output ------------------------------------------------
# Every traced call whose line names the output folder (its path, or a descriptor of the folder or of
# a file in it, as strace -y shows it), but reads and writes of bytes. "On the folder": those that
# look a name up in it, make, link, rename or remove one, list it or lock it (what a folder's lock in
# the kernel serializes); "in all" adds the calls on the outputs' own descriptors (their marks, stat
# records and closing).
echo
count_calls() {  # label
  local trace="$work/trace.txt" outputs
  rm -f "$trace"
  strace -f -y -qq -o "$trace" taskset -c 0-3 "$cli" -q -r -j4 -o "$out" "$tree" >/dev/null 2>&1 || true
  outputs=$(find "$out" -type f | wc -l)
  grep -F "$out" "$trace" | grep -v -E '^[0-9]+ +(p?write|p?read|execve)[v0-9]*\(' | grep -v -E '^[0-9]+ +<\.\.\. ' |
    awk -v label="$1" -v outputs="$outputs" '
      {
        name = $2; sub(/\(.*/, "", name)
        descriptor = name ~ /^(fsetxattr|fgetxattr|fchmod|fstat|close|fcntl|fsync|fdatasync|ftruncate)$/ ||
                     (name ~ /stat/ && $0 ~ /, "",/)
        if (descriptor) name = name "(fd)"
        calls[name]++; total++; if (!descriptor) folder++
      }
      END {
        line = sprintf("| %s | %d | %.2f | %.2f |", label, outputs, folder / outputs, total / outputs)
        n = 0
        for (name in calls) names[++n] = name
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (names[j] < names[i]) { t = names[i]; names[i] = names[j]; names[j] = t }
        for (i = 1; i <= n; i++) if (calls[names[i]] / outputs >= 0.005) detail = detail sprintf("%s %.2f, ", names[i], calls[names[i]] / outputs)
        print line " " substr(detail, 1, length(detail) - 2) " |"
      }'
}
echo "| outputs at -j4 | outputs | on the folder, per output | in all, per output | by call, per output |"
echo "|---|---:|---:|---:|---|"
rm -rf "$out"
mkdir -p "$out"
count_calls "new, into an empty folder"
count_calls "each replacing the run before's"

# ---- icons at one job against the floor --------------------------------------------------------
echo
icons_times="$work/icons.txt"
: >"$icons_times"
for ((r = 1; r <= runs; r++)); do
  for tool in floor cli bare named; do
    rm -rf "$work/icons"
    mkdir -p "$work/icons"
    for k in 1 2 3 4 5; do cp -r "$bench_work/corpus/icons" "$work/icons/$k"; done
    sync
    start=$(date +%s.%N)
    case $tool in
      floor) taskset -c 0 "$floor" "$work"/icons/*/*.gif >/dev/null 2>&1 || true ;;
      cli) taskset -c 0 "$cli" -q -j1 "$work"/icons/*/*.gif >/dev/null 2>&1 || true ;;
      bare) taskset -c 0 "$cli" -q -j1 --no-histogram --no-software "$work"/icons/*/*.gif >/dev/null 2>&1 || true ;;
      named) VANTOREL_TEST_NAMED_TEMPORARIES=1 taskset -c 0 "$seamed" -q -j1 "$work"/icons/*/*.gif >/dev/null 2>&1 || true ;;
    esac
    echo "$tool $(seconds_since "$start")" >>"$icons_times"
  done
done
icons=$(find "$work/icons" -name '*.gif' | wc -l)
awk -v icons="$icons" '
  { v[$1, ++c[$1]] = $2 }
  function median(key,   n, i, j, a, t) {
    n = c[key]
    for (i = 1; i <= n; i++) a[i] = v[key, i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END {
    f = median("floor"); d = median("cli"); b = median("bare"); t = median("named")
    print "| " icons " icons at one job | s | ms a file | / floor |"
    print "|---|---:|---:|---:|"
    printf "| floor | %.3f | %.3f | 1.00 |\n", f, f * 1000 / icons
    printf "| vantorel-cli -j1 | %.3f | %.3f | %.2f |\n", d, d * 1000 / icons, d / f
    printf "| vantorel-cli -j1 --no-histogram --no-software | %.3f | %.3f | %.2f |\n", b, b * 1000 / icons, b / f
    printf "| vantorel-cli -j1, named temporaries | %.3f | %.3f | %.2f |\n", t, t * 1000 / icons, t / f
  }' "$icons_times"
rm -rf "$out" "$work/icons" "$work/trace.txt"
