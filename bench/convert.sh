#!/usr/bin/env bash
# Conversion benchmark, run on purpose (never by the test suite).
#
# Makes a corpus of large GIFs from photos and icons that Debian packages ship, then converts each
# category, side by side and three times each (median wall time), with:
#   floor       bench/floor.c, built here with giflib and libpng: every frame an 8-bit palette PNG,
#               no colour analysis, no metadata, libpng at its defaults
#   cli -j1     vantorel-cli, one file at a time
#   cli -jN     vantorel-cli at its default jobs (one per processor)
#   cli bare    vantorel-cli -j1 --no-histogram --no-software (the bytes of the optional chunks)
#   magick      ImageMagick 6's convert, one process per file, one PNG per frame
# and prints a Markdown table of times, output bytes and ratios. A second table gives the speed-up of
# vantorel-cli at 2 jobs (and at one per processor when there are more) on the animation category
# and on its largest animation alone, whose images are written on several threads. A third table
# holds the animated PNG files of vantorel-cli -a against ffmpeg's and Pillow's, side by side: on the
# animation category (time and bytes) and on the animated GIFs of the shared corpus (bytes), when
# that corpus is there ($VANTOREL_CORPUS, else ../shared/corpus beside the tree). A fourth holds the
# whole frames of vantorel-cli -F against ImageMagick's -coalesce and ffmpeg's, in the same way. A fifth
# holds vantorel-cli -O, the smallest files, against zopflipng and apngopt run on its default outputs.
# A sixth holds the sprite sheet of the largest animation against ImageMagick's montage, and the first
# frame of every animated GIF of the shared corpus against ImageMagick's convert 'x.gif[0]'.
#
#   bench/convert.sh [apng|frames|smallest|choices]     WORK=/tmp/vantorel-bench-convert BUILD=<repo>/build-bench-convert
# With "apng" only the animated PNG table is made, with "frames" only the whole frames table, with
# "smallest" only the smallest files' tables, with "choices" only the sheet's and the first frame's.
#   BEFORE=OTHER/vantorel-cli bench/convert.sh speed
# holds this tree's vantorel-cli against another build of it (made the same way: Release, engine
# only) in the four ways of writing, default, -F, -a and -O, over the whole corpus at one job, the
# two programs' runs interleaved, three runs each (RUNS=N for more; WAYS="-F -O" for some ways):
# median wall and processor times.
# The corpus is made once under $WORK/corpus; delete that folder to make it anew.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${WORK:-/tmp/vantorel-bench-convert}
build=${BUILD:-$root/build-bench-convert}
runs=3
mode=${1:-all}

. "$root/bench/packages.sh"
. "$root/bench/corpus.sh"  # $magick, ImageMagick's convert by its full name, and the corpus
peers=(); [ "$mode" = speed ] || peers=(ffmpeg python3-pil)
install_missing cmake ninja-build g++ pkg-config libpng-dev zlib1g-dev libdeflate-dev libzopfli-dev libglib2.0-dev \
  libgif-dev imagemagick mate-backgrounds adwaita-icon-theme "${peers[@]}"

mkdir -p "$work"
echo "bench: building vantorel-cli (Release) and the floor" >&2
cmake -S "$root" -B "$build" -G Ninja -DVANTOREL_ENGINE_ONLY=ON -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target vantorel-cli -j2 -- --quiet
cli="$build/vantorel-cli"
floor="$work/floor"
cc -O2 -o "$floor" "$root/bench/floor.c" -lgif -lpng

make_bench_corpus "$work"

seconds_now() { date +%s.%N; }

# ---- speed: this build beside another, in the four ways of writing ---------------------------------
if [ "$mode" = speed ]; then
  before=${BEFORE:?"BEFORE names the other build's vantorel-cli"}
  speed_runs=${RUNS:-3}
  speed="$work/speed"
  rm -rf "$speed"; mkdir -p "$speed"
  speed_times="$speed/times.txt"
  : >"$speed_times"
  TIMEFORMAT='%R %U %S'
  for way in ${WAYS:-default -F -a -O}; do
    opts=(); [ "$way" = default ] || opts=("$way")
    for ((r = 0; r < speed_runs; r++)); do
      for who in before after; do
        program=$cli; [ "$who" = before ] && program=$before
        copy="$speed/run"
        rm -rf "$copy"; mkdir -p "$copy"
        cp -r "$work/corpus/." "$copy/"
        sync
        # wall, user and system seconds of the whole corpus, one category after the other
        { time "$program" -q -j1 "${opts[@]}" "$copy"/*/*.gif >/dev/null 2>&1; } 2>"$speed/one.txt" || true
        echo "$way $who $(cat "$speed/one.txt")" >>"$speed_times"
        echo "bench: speed $way $who $(cat "$speed/one.txt")" >&2
      done
    done
  done
  rm -rf "$speed/run"
  awk '
    function median(list, n,   i, j, t, a) {
      n = split(list, a, " ")
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return a[int((n + 1) / 2)]
    }
    { wall[$1, $2] = wall[$1, $2] " " $3; cpu[$1, $2] = cpu[$1, $2] " " ($4 + $5)
      if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
    END {
      print "| way | before wall s | after wall s | after / before | before processor s | after processor s | after / before |"
      print "|---|---:|---:|---:|---:|---:|---:|"
      for (k = 1; k <= n; k++) {
        w = order[k]
        wb = median(wall[w, "before"]); wa = median(wall[w, "after"])
        cb = median(cpu[w, "before"]); ca = median(cpu[w, "after"])
        printf "| %s | %.2f | %.2f | %.3f | %.2f | %.2f | %.3f |\n", w, wb, wa, wa / wb, cb, ca, ca / cb
      }
    }' "$speed_times"
  exit 0
fi

# Converts the copy of a category in $1 with tool $2.
run_tool() {
  local dir=$1 tool=$2 f
  local files=("$dir"/*.gif)
  case $tool in
    floor) "$floor" "${files[@]}" ;;
    cli-j1) "$cli" -q -j1 "${files[@]}" ;;
    cli-jN) "$cli" -q "${files[@]}" ;;
    cli-bare) "$cli" -q -j1 --no-histogram --no-software "${files[@]}" ;;
    magick) for f in "${files[@]}"; do $magick "$f" "${f%.gif}-%d.png"; done ;;
  esac
}

if [ "$mode" = all ]; then
tools=(floor cli-j1 cli-jN cli-bare magick)
categories=(photo-1080 photo-4000 animation gray-256 gray-16 gray-2 icons)
jobs=$(nproc)
results="$work/results.txt"
: >"$results"
for category in "${categories[@]}"; do
  for tool in "${tools[@]}"; do
    times=()
    for ((r = 0; r < runs; r++)); do
      copy="$work/run/$tool"
      rm -rf "$copy"; mkdir -p "$copy"
      cp "$work/corpus/$category/"*.gif "$copy/"
      sync
      start=$(seconds_now)
      run_tool "$copy" "$tool" >/dev/null 2>"$work/run/$tool.err" || echo "bench: $tool failed on $category" >&2
      end=$(seconds_now)
      times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
    done
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
    bytes=$(find "$copy" -type f ! -name '*.gif' -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
    outputs=$(find "$copy" -type f ! -name '*.gif' | wc -l)
    files=$(ls "$work/corpus/$category/"*.gif | wc -l)
    echo "$category $tool $median $bytes $outputs $files" >>"$results"
    echo "bench: $category $tool ${times[*]} s, $bytes bytes" >&2
  done
done

# The animations at several jobs: the category, then its largest file alone.
largest=$(ls -S "$work/corpus/animation/"*.gif | head -n 1)
job_counts=(1 2); [ "$jobs" -gt 2 ] && job_counts+=("$jobs")
parallel="$work/parallel.txt"
: >"$parallel"
for subject in category largest; do
  for j in "${job_counts[@]}"; do
    times=()
    for ((r = 0; r < runs; r++)); do
      copy="$work/run/parallel"
      rm -rf "$copy"; mkdir -p "$copy"
      if [ "$subject" = category ]; then cp "$work/corpus/animation/"*.gif "$copy/"; else cp "$largest" "$copy/"; fi
      sync
      start=$(seconds_now)
      "$cli" -q -j"$j" "$copy/"*.gif >/dev/null 2>"$work/run/parallel.err" || echo "bench: cli -j$j failed on $subject" >&2
      end=$(seconds_now)
      times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
    done
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
    echo "$subject $j $median" >>"$parallel"
    echo "bench: animation $subject -j$j ${times[*]} s" >&2
  done
done
rm -rf "$work/run"

awk -v jobs="$jobs" '
  function row(name, f, o, tf, t1, tn, tm, bf, b1, bb, bm) {
    printf "| %s | %d | %d | %.2f | %.2f | %.2f | %.2f | %.2f | %.1f | %.2f | %.2f | %.2f | %.2f | %.2f |\n",
      name, f, o, tf, t1, tn, tm, t1 / tf, tm / t1, t1 / tn, bf / 1e6, b1 / 1e6, bb / 1e6, bm / 1e6
  }
  { t[$1, $2] = $3; b[$1, $2] = $4; if ($2 == "cli-j1") { o[$1] = $5 } f[$1] = $6
    if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
  END {
    printf "| category | files | images | floor s | cli -j1 s | cli -j%d s | magick s | j1/floor | magick/j1 | speed-up j%d | floor MB | cli MB | cli bare MB | magick MB |\n", jobs, jobs
    print "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
    for (k = 1; k <= n; k++) {
      c = order[k]
      row(c, f[c], o[c], t[c, "floor"], t[c, "cli-j1"], t[c, "cli-jN"], t[c, "magick"],
          b[c, "floor"], b[c, "cli-j1"], b[c, "cli-bare"], b[c, "magick"])
      F += f[c]; O += o[c]; TF += t[c, "floor"]; T1 += t[c, "cli-j1"]; TN += t[c, "cli-jN"]
      TM += t[c, "magick"]; BF += b[c, "floor"]; B1 += b[c, "cli-j1"]; BB += b[c, "cli-bare"]
      BM += b[c, "magick"]
    }
    row("**all**", F, O, TF, T1, TN, TM, BF, B1, BB, BM)
  }' "$results"

echo
awk -v largest="$(basename "$largest")" -v size="$(stat -c %s "$largest")" '
  { t[$1, $2] = $3; if (!($2 in seen)) { seen[$2] = 1; js[++n] = $2 } }
  END {
    head = "| animation | cli -j1 s |"; rule = "|---|---:|"
    for (k = 2; k <= n; k++) { head = head sprintf(" cli -j%d s | speed-up j%d |", js[k], js[k]); rule = rule "---:|---:|" }
    print head; print rule
    for (s = 1; s <= 2; s++) {
      subject = s == 1 ? "category" : "largest"
      name = s == 1 ? "category (all files)" : sprintf("largest: %s, %.1f MB", largest, size / 1e6)
      line = sprintf("| %s | %.2f |", name, t[subject, 1])
      for (k = 2; k <= n; k++) line = line sprintf(" %.2f | %.2f |", t[subject, js[k]], t[subject, 1] / t[subject, js[k]])
      print line
    }
  }' "$parallel"
fi

# ---- animated PNG: vantorel-cli -a beside ffmpeg and Pillow ---------------------------------------
if [ "$mode" = all ] || [ "$mode" = apng ]; then
# Each tool writes NAME.png beside NAME.gif; a file it cannot convert leaves none. ffmpeg runs once
# per file at its defaults (-f apng), Pillow once for all files (save_all=True), vantorel-cli with -a
# at one job and at its default jobs.
pillow_script="$work/pillow_apng.py"
cat >"$pillow_script" <<'PY'
import os, sys
from PIL import Image
for source in sys.argv[1:]:
    target = source[:-4] + '.png'
    try:
        with Image.open(source) as image:
            image.save(target, format='PNG', save_all=True)
    except Exception as error:
        print(source + ': ' + repr(error), file=sys.stderr)
        if os.path.exists(target):
            os.remove(target)
PY
run_apng_tool() {  # folder tool
  local dir=$1 tool=$2 f
  local files=("$dir"/*.gif)
  case $tool in
    cli-j1) "$cli" -q -a -j1 "${files[@]}" ;;
    cli-jN) "$cli" -q -a "${files[@]}" ;;
    ffmpeg) for f in "${files[@]}"; do
              ffmpeg -v error -nostdin -y -i "$f" -f apng "${f%.gif}.png" || rm -f "${f%.gif}.png"
            done ;;
    pillow) /usr/bin/python3 "$pillow_script" "${files[@]}" ;;
  esac
}

# Converts the GIFs of $1 with each tool runs times (median time), keeping each tool's outputs in
# $work/apng/TOOL; appends "subject tool seconds" lines to $apng_times.
apng_tools=(ffmpeg pillow cli-j1 cli-jN)
apng_times="$work/apng-times.txt"
: >"$apng_times"
run_apng_subject() {  # folder subject runs
  local source=$1 subject=$2 count=$3 tool r
  for tool in "${apng_tools[@]}"; do
    local times=()
    for ((r = 0; r < count; r++)); do
      local copy="$work/apng/$subject/$tool"
      rm -rf "$copy"; mkdir -p "$copy"
      cp "$source"/*.gif "$copy/"
      sync
      local start end
      start=$(seconds_now)
      run_apng_tool "$copy" "$tool" >/dev/null 2>"$work/apng/$subject/$tool.err" || true
      end=$(seconds_now)
      times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
    done
    local median
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (count + 1) / 2 ))p")
    echo "$subject $tool $median" >>"$apng_times"
    echo "bench: apng $subject $tool ${times[*]} s" >&2
  done
}

run_apng_subject "$work/corpus/animation" photos "$runs"
# The corpus's animated GIFs: those that vantorel-cli -a turns into an animated PNG, flattened into
# one folder (a/b.gif becomes a__b.gif). Bytes only, one run.
corpus=${VANTOREL_CORPUS:-$root/../shared/corpus}
if [ -d "$corpus" ]; then
  scan="$work/apng/scan"
  rm -rf "$scan" "$work/apng/corpus-gifs"; mkdir -p "$scan" "$work/apng/corpus-gifs"
  while IFS= read -r -d '' f; do
    rel=${f#"$corpus"/}
    cp "$f" "$scan/${rel//\//__}"
  done < <(find "$corpus" -type f -name '*.gif' -print0)
  "$cli" -q -a "$scan"/*.gif >/dev/null 2>&1 || true
  for f in "$scan"/*.gif; do
    if [ -f "${f%.gif}.png" ] && grep -q acTL "${f%.gif}.png"; then cp "$f" "$work/apng/corpus-gifs/"; fi
  done
  run_apng_subject "$work/apng/corpus-gifs" corpus 1
fi

# Sizes per file and tool, then the table: total and median output/GIF ratios over the files that
# both ffmpeg and Pillow convert, and the times of the photo animations.
/usr/bin/python3 - "$work/apng" "$apng_times" "$(nproc)" <<'PY'
import os, statistics, sys
root, times_file, jobs = sys.argv[1], sys.argv[2], sys.argv[3]
times = {}
for line in open(times_file):
    subject, tool, seconds = line.split()
    times[subject, tool] = float(seconds)
def stats(subject):
    folder = os.path.join(root, subject)
    gifs = sorted(f for f in os.listdir(os.path.join(folder, 'cli-j1')) if f.endswith('.gif'))
    def size(tool, name):
        path = os.path.join(folder, tool, name[:-4] + '.png')
        return os.path.getsize(path) if os.path.exists(path) else None
    both = [g for g in gifs if size('ffmpeg', g) is not None and size('pillow', g) is not None]
    gif_bytes = sum(os.path.getsize(os.path.join(folder, 'cli-j1', g)) for g in both)
    result = {'files': len(gifs), 'both': len(both), 'gif': gif_bytes}
    for tool in ('ffmpeg', 'pillow', 'cli-j1'):
        ratios = [size(tool, g) / os.path.getsize(os.path.join(folder, 'cli-j1', g)) for g in both]
        result[tool] = (sum(size(tool, g) for g in both) / gif_bytes, statistics.median(ratios))
    return result
print('| on | GIF MB | ffmpeg APNG | Pillow APNG | vantorel-cli -a |')
print('|---|---:|---|---|---|')
p = stats('photos')
ff, pil, j1, jn = (times['photos', t] for t in ('ffmpeg', 'pillow', 'cli-j1', 'cli-jN'))
print(f"| the animation category ({p['both']} of {p['files']} files) | {p['gif'] / 1e6:.1f} | "
      f"{p['ffmpeg'][0]:.2f}x, {ff:.1f} s | {p['pillow'][0]:.2f}x, {pil:.1f} s | "
      f"{p['cli-j1'][0]:.2f}x, {j1:.1f} s at -j1 ({ff / j1:.1f} times faster than ffmpeg), {jn:.1f} s at -j{jobs} |")
if os.path.isdir(os.path.join(root, 'corpus')):
    c = stats('corpus')
    print(f"| the corpus's animated GIFs ({c['both']} of {c['files']} that both peers convert) | {c['gif'] / 1e6:.2f} | "
          f"{c['ffmpeg'][0]:.2f}x total, {c['ffmpeg'][1]:.2f}x median | {c['pillow'][0]:.1f}x total, {c['pillow'][1]:.2f}x median | "
          f"{c['cli-j1'][0]:.2f}x total, {c['cli-j1'][1]:.2f}x median |")
PY
rm -rf "$work/apng"
fi

# ---- whole frames: vantorel-cli -F beside ImageMagick -coalesce and ffmpeg -------------------------
# Each tool writes NAME-001.png, NAME-002.png, ... beside NAME.gif: ImageMagick with -coalesce (whole
# frames), ffmpeg with -fps_mode passthrough (one file per frame, not resampled to a frame rate), one
# process per file each; vantorel-cli -F at one job and at its default jobs. On the animation category
# three times each (median), and once on the animated GIFs of the shared corpus, whose frames are also
# held, pixel for pixel, against those of vantorel-cli -F (which the test suite holds against browsers).
if [ "$mode" = all ] || [ "$mode" = frames ]; then
run_frames_tool() {  # folder tool
  local dir=$1 tool=$2 f
  local files=("$dir"/*.gif)
  case $tool in
    cli-j1) "$cli" -q -F -j1 "${files[@]}" ;;
    cli-jN) "$cli" -q -F "${files[@]}" ;;
    magick) for f in "${files[@]}"; do $magick "$f" -coalesce "${f%.gif}-%03d.png" || true; done ;;
    ffmpeg) for f in "${files[@]}"; do
              ffmpeg -v error -nostdin -y -i "$f" -fps_mode passthrough "${f%.gif}-%03d.png" || true
            done ;;
  esac
}

frames_tools=(magick ffmpeg cli-j1 cli-jN)
frames_times="$work/frames-times.txt"
: >"$frames_times"
run_frames_subject() {  # folder subject runs
  local source=$1 subject=$2 count=$3 tool r
  for tool in "${frames_tools[@]}"; do
    local times=()
    for ((r = 0; r < count; r++)); do
      local copy="$work/frames/$subject/$tool"
      rm -rf "$copy"; mkdir -p "$copy"
      cp "$source"/*.gif "$copy/"
      sync
      local start end
      start=$(seconds_now)
      run_frames_tool "$copy" "$tool" >/dev/null 2>"$work/frames/$subject/$tool.err" || true
      end=$(seconds_now)
      times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
    done
    local median
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (count + 1) / 2 ))p")
    echo "$subject $tool $median" >>"$frames_times"
    echo "bench: frames $subject $tool ${times[*]} s" >&2
  done
}

run_frames_subject "$work/corpus/animation" photos "$runs"
corpus=${VANTOREL_CORPUS:-$root/../shared/corpus}
if [ -d "$corpus" ]; then
  scan="$work/frames/scan"
  rm -rf "$scan" "$work/frames/corpus-gifs"; mkdir -p "$scan" "$work/frames/corpus-gifs"
  while IFS= read -r -d '' f; do
    rel=${f#"$corpus"/}
    cp "$f" "$scan/${rel//\//__}"
  done < <(find "$corpus" -type f -name '*.gif' -print0)
  "$cli" -q -F "$scan"/*.gif >/dev/null 2>&1 || true
  for f in "$scan"/*.gif; do
    if [ -f "${f%.gif}-001.png" ]; then cp "$f" "$work/frames/corpus-gifs/"; fi
  done
  run_frames_subject "$work/frames/corpus-gifs" corpus 1
fi

# Frames, bytes and exactness per file and tool, then the table. A tool's file counts as exact when it
# has as many frames as vantorel-cli -F and each shows the same pixels (every transparent pixel
# alike). Bytes are totals over the files that every tool converts.
/usr/bin/python3 - "$work/frames" "$frames_times" "$(nproc)" <<'PY'
import functools, glob, os, sys
from PIL import Image
root, times_file, jobs = sys.argv[1], sys.argv[2], sys.argv[3]
times = {}
for line in open(times_file):
    subject, tool, seconds = line.split()
    times[subject, tool] = float(seconds)
def frames_of(folder, gif):
    return sorted(glob.glob(os.path.join(folder, glob.escape(gif[:-4]) + '-[0-9][0-9][0-9]*.png')))
@functools.lru_cache(maxsize=None)
def pixels(path):
    # RGBA with every fully transparent pixel made 0, whatever its colour.
    with Image.open(path) as image:
        rgba = image.convert('RGBA')
    clear = rgba.getchannel('A').point(lambda a: 255 if a == 0 else 0)
    rgba.paste((0, 0, 0, 0), mask=clear)
    return rgba.size, rgba.tobytes()
def stats(subject, check):
    folder = os.path.join(root, subject)
    gifs = sorted(f for f in os.listdir(os.path.join(folder, 'cli-j1')) if f.endswith('.gif'))
    tools = ('magick', 'ffmpeg', 'cli-j1')
    found = {t: {g: frames_of(os.path.join(folder, t), g) for g in gifs} for t in tools}
    every = [g for g in gifs if all(found[t][g] for t in tools)]
    result = {'files': len(gifs), 'every': len(every),
              'gif': sum(os.path.getsize(os.path.join(folder, 'cli-j1', g)) for g in every)}
    for t in tools:
        result[t, 'bytes'] = sum(os.path.getsize(p) for g in every for p in found[t][g])
        result[t, 'frames'] = sum(len(found[t][g]) for g in gifs)
        result[t, 'converted'] = sum(1 for g in gifs if found[t][g])
        if check:
            exact = 0
            for g in gifs:
                mine, theirs = found['cli-j1'][g], found[t][g]
                if theirs and len(mine) == len(theirs) and all(pixels(a) == pixels(b) for a, b in zip(mine, theirs)):
                    exact += 1
            result[t, 'exact'] = exact
    return result
print('| on | ImageMagick `-coalesce` | ffmpeg `-fps_mode passthrough` | vantorel-cli `-F` |')
print('|---|---|---|---|')
p = stats('photos', False)
tm, tf, t1, tn = (times['photos', t] for t in ('magick', 'ffmpeg', 'cli-j1', 'cli-jN'))
print(f"| the animation category ({p['files']} files, {p['cli-j1', 'frames']} frames) | {tm:.1f} s, "
      f"{p['magick', 'bytes'] / 1e6:.1f} MB, {p['magick', 'frames']} files | {tf:.1f} s, {p['ffmpeg', 'bytes'] / 1e6:.1f} MB, "
      f"{p['ffmpeg', 'frames']} files | {t1:.1f} s at -j1 ({tm / t1:.1f} times faster than ImageMagick), {tn:.1f} s at -j{jobs}, "
      f"{p['cli-j1', 'bytes'] / 1e6:.1f} MB |")
if os.path.isdir(os.path.join(root, 'corpus')):
    c = stats('corpus', True)
    cells = []
    for t in ('magick', 'ffmpeg', 'cli-j1'):
        cells.append(f"{c[t, 'bytes'] / 1e6:.2f} MB, {c[t, 'frames']} files; {c[t, 'converted']} files converted, "
                     f"{c[t, 'exact']} with every frame as vantorel-cli's")
    print(f"| the corpus's animated GIFs ({c['files']}; bytes over the {c['every']} that all three convert, "
          f"{c['gif'] / 1e6:.2f} MB of GIF) | " + ' | '.join(cells) + ' |')
PY
rm -rf "$work/frames"
fi

# ---- the smallest files: vantorel-cli -O beside zopflipng and apngopt --------------------------------
# Still files: the default outputs of vantorel-cli (as stored, one PNG per image) of the shared corpus
# and of the photo categories, made smaller by zopflipng (one process per file, one after the other,
# every chunk of ours kept) against vantorel-cli -O from the GIFs, at one job and at its default jobs.
# Animated PNG files: the default vantorel-cli -a files of the corpus's animations and of the animation
# category made smaller by apngopt (at its defaults, one after the other) against vantorel-cli -a -O.
# Whole frames: vantorel-cli -F against -F -O (there is no peer). One run each (the peers take minutes).
if [ "$mode" = all ] || [ "$mode" = smallest ]; then
missing=()
for p in zopfli apngopt; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "bench: installing ${missing[*]}" >&2
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
small="$work/smallest"
rm -rf "$small"; mkdir -p "$small"
small_times="$small/times.txt"
: >"$small_times"
timed() {  # subject tool command...
  local subject=$1 tool=$2 start end
  shift 2
  start=$(seconds_now)
  "$@" >/dev/null 2>&1 || true
  end=$(seconds_now)
  echo "$subject $tool $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')" >>"$small_times"
  echo "bench: smallest $subject $tool $(tail -n 1 "$small_times" | cut -d' ' -f3) s" >&2
}
# The GIFs of a subject, flattened into one folder, once per tool.
gather() {  # subject folder...
  local subject=$1 f rel
  shift
  mkdir -p "$small/$subject/gifs"
  for dir in "$@"; do
    while IFS= read -r -d '' f; do
      rel=${f#"$dir"/}
      cp "$f" "$small/$subject/gifs/${rel//\//__}"
    done < <(find "$dir" -type f -name '*.gif' -print0)
  done
}
copy_of() {  # subject tool: a fresh copy of the subject's GIFs
  rm -rf "$small/$1/$2"; mkdir -p "$small/$1/$2"
  cp "$small/$1/gifs/"*.gif "$small/$1/$2/"
  echo "$small/$1/$2"
}
# zopflipng over the default outputs in $1 into $2, keeping our chunks (a file it refuses stays as it is).
zopfli_all() {
  local f
  mkdir -p "$2"
  for f in "$1"/*; do
    case $f in *.gif) continue ;; esac
    zopflipng -y --keepchunks=bKGD,hIST,pHYs,oFFs,tEXt,zTXt,gIFg,gIFx "$f" "$2/$(basename "$f")" || cp "$f" "$2/"
  done
}
apngopt_all() {  # it reads and writes only in the current folder
  local f name
  mkdir -p "$2"
  for f in "$1"/*.png; do
    name=$(basename "$f")
    if (cd "$1" && apngopt "$name" "opt-$name") && [ -f "$1/opt-$name" ]; then
      mv "$1/opt-$name" "$2/$name"
    else
      cp "$f" "$2/"
    fi
  done
}
stills() {  # subject
  local d
  d=$(copy_of "$1" default); timed "$1" default "$cli" -q -j1 "$d"/*.gif
  timed "$1" zopflipng zopfli_all "$d" "$small/$1/zopflipng"
  d=$(copy_of "$1" smallest-j1); timed "$1" smallest-j1 "$cli" -q -j1 -O "$d"/*.gif
  d=$(copy_of "$1" smallest-jN); timed "$1" smallest-jN "$cli" -q -O "$d"/*.gif
}
animations() {  # subject
  local d
  d=$(copy_of "$1" default); timed "$1" default "$cli" -q -j1 -a "$d"/*.gif
  timed "$1" apngopt apngopt_all "$d" "$small/$1/apngopt"
  d=$(copy_of "$1" smallest-j1); timed "$1" smallest-j1 "$cli" -q -j1 -a -O "$d"/*.gif
  d=$(copy_of "$1" smallest-jN); timed "$1" smallest-jN "$cli" -q -a -O "$d"/*.gif
  d=$(copy_of "$1" frames); timed "$1" frames "$cli" -q -j1 -F "$d"/*.gif
  d=$(copy_of "$1" frames-smallest); timed "$1" frames-smallest "$cli" -q -j1 -F -O "$d"/*.gif
}
corpus=${VANTOREL_CORPUS:-$root/../shared/corpus}
gather photos "$work/corpus/photo-1080" "$work/corpus/photo-4000"
stills photos
gather photo-animations "$work/corpus/animation"
animations photo-animations
if [ -d "$corpus" ]; then
  gather corpus "$corpus"
  stills corpus
  # The corpus's animations: the GIFs that vantorel-cli -a turns into an animated PNG.
  scan="$small/scan"
  mkdir -p "$scan" "$small/corpus-animations/gifs"
  cp "$small/corpus/gifs/"*.gif "$scan/"
  "$cli" -q -a "$scan"/*.gif >/dev/null 2>&1 || true
  for f in "$scan"/*.gif; do
    if [ -f "${f%.gif}.png" ] && grep -q acTL "${f%.gif}.png"; then cp "$f" "$small/corpus-animations/gifs/"; fi
  done
  animations corpus-animations
fi

/usr/bin/python3 - "$small" "$(nproc)" <<'PY'
import os, sys
root, jobs = sys.argv[1], sys.argv[2]
times = {}
for line in open(os.path.join(root, 'times.txt')):
    subject, tool, seconds = line.split()
    times[subject, tool] = float(seconds)
def outputs(subject, tool):
    folder = os.path.join(root, subject, tool)
    if not os.path.isdir(folder):
        return None
    return sum(os.path.getsize(os.path.join(folder, f)) for f in os.listdir(folder) if not f.endswith('.gif'))
def row(subject, label, peer, peer_name):
    if not os.path.isdir(os.path.join(root, subject)):
        return
    base, theirs = outputs(subject, 'default'), outputs(subject, peer)
    mine1, mineN = outputs(subject, 'smallest-j1'), outputs(subject, 'smallest-jN')
    t0, tp, t1, tn = (times[subject, t] for t in ('default', peer, 'smallest-j1', 'smallest-jN'))
    assert mine1 == mineN, 'the smallest files depend on the jobs'
    print(f"| {label} | {base / 1e6:.3f} MB, {t0:.1f} s | {theirs / 1e6:.3f} MB ({100 * (1 - theirs / base):.1f} % less), "
          f"{tp:.1f} s | {mine1 / 1e6:.3f} MB ({100 * (1 - mine1 / base):.1f} % less; {100 * (mine1 / theirs - 1):+.2f} % "
          f"against {peer_name}), {t1:.1f} s at -j1 ({t1 / tp:.2f} of {peer_name}'s time), {tn:.1f} s at -j{jobs} "
          f"({tn / tp:.3f}) |")
print(f"| on | vantorel-cli (default) | peer on its outputs | vantorel-cli -O |")
print('|---|---|---|---|')
row('corpus', "the corpus's still files (every image as stored)", 'zopflipng', 'zopflipng')
row('photos', 'the photo categories (16 photos)', 'zopflipng', 'zopflipng')
row('corpus-animations', "the corpus's animations (-a)", 'apngopt', 'apngopt')
row('photo-animations', 'the animation category (-a)', 'apngopt', 'apngopt')
print()
print('| whole frames (-F) | default | -O |')
print('|---|---|---|')
for subject, label in (('corpus-animations', "the corpus's animations"), ('photo-animations', 'the animation category')):
    if os.path.isdir(os.path.join(root, subject)):
        a, b = outputs(subject, 'frames'), outputs(subject, 'frames-smallest')
        print(f"| {label} | {a / 1e6:.2f} MB, {times[subject, 'frames']:.1f} s at -j1 | {b / 1e6:.2f} MB "
              f"({100 * (1 - b / a):.1f} % less), {times[subject, 'frames-smallest']:.1f} s at -j1 |")
PY
rm -rf "$small"
fi

# ---- the sheet and the first frame: vantorel-cli beside ImageMagick -------------------------------
# The sprite sheet of the animation category's largest animation: vantorel-cli --sheet against
# ImageMagick's montage with -coalesce, on the same grid (the columns vantorel-cli chooses) and a
# transparent background, three times each (median); their pixels are held against each other. The
# first frame of every animated GIF of the shared corpus (those that vantorel-cli -F writes as frames):
# vantorel-cli -F --pick 1, one process for all files at one job and at its default jobs, against
# ImageMagick's convert 'x.gif[0]' x.png, one process per file as a script runs it, three times each.
if [ "$mode" = all ] || [ "$mode" = choices ]; then
montage=/usr/bin/montage-im6.q16
choices="$work/choices"
rm -rf "$choices"; mkdir -p "$choices"
choice_times="$choices/times.txt"
: >"$choice_times"
timed_runs() {  # subject tool setup-function command...
  local subject=$1 tool=$2 setup=$3 r start end
  shift 3
  local times=()
  for ((r = 0; r < runs; r++)); do
    "$setup"
    sync
    start=$(seconds_now)
    "$@" >/dev/null 2>"$choices/$tool.err" || echo "bench: $tool failed on $subject" >&2
    end=$(seconds_now)
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
  done
  echo "$subject $tool $(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")" >>"$choice_times"
  echo "bench: choices $subject $tool ${times[*]} s" >&2
}
largest=$(ls -S "$work/corpus/animation/"*.gif | head -n 1)
sheet_copy() { rm -rf "$choices/sheet"; mkdir -p "$choices/sheet"; cp "$largest" "$choices/sheet/x.gif"; }
sheet_copy
"$cli" -q --sheet "$choices/sheet/x.gif"
columns=$(/usr/bin/python3 -c 'import json, sys; d = json.load(open(sys.argv[1]))
f = d["frames"]; print(d["meta"]["size"]["w"] // f[0]["frame"]["w"], len(f))' "$choices/sheet/x-sheet.json")
read -r columns frame_count <<<"$columns"
rows=$(( (frame_count + columns - 1) / columns ))
timed_runs sheet cli-j1 sheet_copy "$cli" -q -j1 --sheet="$columns" "$choices/sheet/x.gif"
cp "$choices/sheet/x-sheet.png" "$choices/cli-sheet.png"
timed_runs sheet montage sheet_copy $montage "$choices/sheet/x.gif" -coalesce -tile "${columns}x$rows" -geometry +0+0 \
  -background none "$choices/sheet/x-sheet.png"
cp "$choices/sheet/x-sheet.png" "$choices/montage-sheet.png"

corpus=${VANTOREL_CORPUS:-$root/../shared/corpus}
if [ -d "$corpus" ]; then
  scan="$choices/scan"
  mkdir -p "$scan" "$choices/firsts"
  while IFS= read -r -d '' f; do
    rel=${f#"$corpus"/}
    cp "$f" "$scan/${rel//\//__}"
  done < <(find "$corpus" -type f -name '*.gif' -print0)
  "$cli" -q -F "$scan"/*.gif >/dev/null 2>&1 || true
  for f in "$scan"/*.gif; do
    if [ -f "${f%.gif}-001.png" ] || [ -f "${f%.gif}-0001.png" ]; then cp "$f" "$choices/firsts/"; fi
  done
  first_copy() { rm -rf "$choices/first"; mkdir -p "$choices/first"; cp "$choices/firsts/"*.gif "$choices/first/"; }
  magick_firsts() { local f; for f in "$choices/first/"*.gif; do $magick "$f[0]" "${f%.gif}.png" || true; done; }
  timed_runs first magick first_copy magick_firsts
  mkdir -p "$choices/magick-first"; cp "$choices/first/"*.png "$choices/magick-first/" 2>/dev/null || true
  timed_runs first cli-j1 first_copy "$cli" -q -j1 -F --pick 1 "$choices/first/"*.gif
  timed_runs first cli-jN first_copy "$cli" -q -F --pick 1 "$choices/first/"*.gif
  mkdir -p "$choices/cli-first"; cp "$choices/first/"*.png "$choices/cli-first/" 2>/dev/null || true
fi

/usr/bin/python3 - "$choices" "$(nproc)" "$(basename "$largest")" "$frame_count" "$columns" "$rows" <<'PY'
import glob, os, sys
from PIL import Image
root, jobs, largest, frames, columns, rows = sys.argv[1:7]
times = {}
for line in open(os.path.join(root, 'times.txt')):
    subject, tool, seconds = line.split()
    times[subject, tool] = float(seconds)
def rgba(path):  # every fully transparent pixel alike
    with Image.open(path) as image:
        picture = image.convert('RGBA')
    clear = picture.getchannel('A').point(lambda a: 255 if a == 0 else 0)
    picture.paste((0, 0, 0, 0), mask=clear)
    return picture.size, picture.tobytes()
mine, theirs = os.path.join(root, 'cli-sheet.png'), os.path.join(root, 'montage-sheet.png')
size = rgba(mine)[0]
alike = 'the same pixels' if rgba(mine) == rgba(theirs) else 'other pixels'
tm, t1 = times['sheet', 'montage'], times['sheet', 'cli-j1']
print('| on | ImageMagick | vantorel-cli | vantorel-cli against ImageMagick |')
print('|---|---|---|---|')
mb, tb = os.path.getsize(mine), os.path.getsize(theirs)
print(f"| sprite sheet of {largest} ({frames} frames, {columns} x {rows} cells, {size[0]} x {size[1]} pixels) | "
      f"`montage -coalesce`: {tm:.2f} s, {tb:,} bytes | `--sheet`: {t1:.2f} s at -j1, {mb:,} bytes (and its JSON) | "
      f"{tm / t1:.1f} times faster, {mb - tb:+,} bytes ({100 * (mb / tb - 1):+.2f} %), {alike} |")
if ('first', 'magick') in times:
    pngs = lambda tool: sorted(glob.glob(os.path.join(root, tool, '*.png')))
    magick, cli = pngs('magick-first'), pngs('cli-first')
    tm, t1, tn = times['first', 'magick'], times['first', 'cli-j1'], times['first', 'cli-jN']
    files = len(glob.glob(os.path.join(root, 'firsts', '*.gif')))
    print(f"| first frame of the corpus's {files} animated GIFs | `convert 'x.gif[0]'`, a process per file: "
          f"{tm:.2f} s, {sum(map(os.path.getsize, magick)) / 1e6:.2f} MB, {len(magick)} files | `-F --pick 1`: "
          f"{t1:.2f} s at -j1, {tn:.2f} s at -j{jobs}, {sum(map(os.path.getsize, cli)) / 1e6:.2f} MB, {len(cli)} files | "
          f"{tm / t1:.1f} times faster at -j1, {tm / tn:.1f} at -j{jobs} |")
PY
rm -rf "$choices"
fi
