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
# and on its largest animation alone, whose images are written on several threads.
#
#   bench/convert.sh            WORK=/tmp/vantorel-bench-convert BUILD=<repo>/build-bench-convert
# The corpus is made once under $WORK/corpus; delete that folder to make it anew.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${WORK:-/tmp/vantorel-bench-convert}
build=${BUILD:-$root/build-bench-convert}
runs=3
# By full name: another program may answer to plain `convert` on PATH.
magick=/usr/bin/convert-im6.q16
mogrify=/usr/bin/mogrify-im6.q16

packages=(cmake ninja-build g++ pkg-config libpng-dev zlib1g-dev libglib2.0-dev libgif-dev
          imagemagick mate-backgrounds adwaita-icon-theme)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "bench: installing ${missing[*]}" >&2
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

mkdir -p "$work"
echo "bench: building vantorel-cli (Release) and the floor" >&2
cmake -S "$root" -B "$build" -G Ninja -DVANTOREL_ENGINE_ONLY=ON -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target vantorel-cli -j2 -- --quiet
cli="$build/vantorel-cli"
floor="$work/floor"
cc -O2 -o "$floor" "$root/bench/floor.c" -lgif -lpng

photos=(/usr/share/backgrounds/mate/nature/*.jpg)

# A sequence of frames cropped from a photo moving across it: ImageMagick arguments.
pan_frames() {  # photo frames width height
  local photo=$1 count=$2 width=$3 height=$4 k
  printf '%s\n' "$photo" -resize 1920x1080^ -gravity center -extent 1920x1080 +gravity \
    -write mpr:photo +delete
  for ((k = 0; k < count; k++)); do
    printf '%s\n' '(' mpr:photo -crop "${width}x${height}+$((k * (1920 - width) / count))+$((k * (1080 - height) / count))" +repage ')'
  done
}

make_corpus() {
  local out="$work/corpus.new" k photo
  rm -rf "$out"
  mkdir -p "$out"/{photo-1080,photo-4000,animation,gray-256,gray-16,gray-2,icons}
  echo "bench: making the corpus in $work/corpus (a few minutes, once)" >&2
  for ((k = 0; k < ${#photos[@]}; k++)); do
    photo=${photos[k]}
    local interlace=(); [ $((k % 4)) -eq 0 ] && interlace=(-interlace GIF)
    $magick "$photo" -resize 1920x1080^ -gravity center -extent 1920x1080 -dither FloydSteinberg \
      -colors 256 "${interlace[@]}" "$out/photo-1080/p$k.gif"
  done
  for k in 0 1 2 3; do
    local interlace=(); [ "$k" -eq 0 ] && interlace=(-interlace GIF)
    $magick "${photos[k * 3]}" -resize 4000x3000^ -gravity center -extent 4000x3000 \
      -dither FloydSteinberg -colors 256 "${interlace[@]}" "$out/photo-4000/big$k.gif"
  done
  # Three kinds of animation of 120 frames: a colour table per frame, one global table with whole
  # frames, and one global table with frames cut to what changed (transparency inside).
  mapfile -t frames < <(pan_frames "${photos[1]}" 120 480 270)
  $magick "${frames[@]}" -dither FloydSteinberg -colors 256 -set delay 4 -loop 0 "$out/animation/local.gif"
  mapfile -t frames < <(pan_frames "${photos[5]}" 120 480 270)
  $magick "${frames[@]}" -dither FloydSteinberg +map -set delay 4 -loop 0 "$out/animation/global.gif"
  mapfile -t frames < <(pan_frames "${photos[9]}" 150 640 360)
  $magick "${frames[@]}" -dither FloydSteinberg +map -layers Optimize -set delay 4 -loop 0 \
    "$out/animation/optimized.gif"
  for k in 0 1 2 3; do
    photo=${photos[k * 3 + 1]}
    local gray=("$photo" -resize 1920x1080^ -gravity center -extent 1920x1080 -colorspace Gray)
    $magick "${gray[@]}" -dither FloydSteinberg -colors 256 "$out/gray-256/g$k.gif"
    $magick "${gray[@]}" -dither FloydSteinberg -posterize 16 "$out/gray-16/g$k.gif"
    $magick "${gray[@]}" -monochrome "$out/gray-2/g$k.gif"
  done
  # Small icons of the desktop theme, with their transparency.
  k=0
  while IFS= read -r photo; do
    cp "$photo" "$out/icons/i$(printf %03d $k).png"
    k=$((k + 1))
  done < <(find /usr/share/icons/Adwaita /usr/share/icons/hicolor -name '*.png' -size -6k | LC_ALL=C sort | head -n 300)
  $mogrify -format gif "$out/icons/"*.png
  rm -f "$out/icons/"*.png
  rm -rf "$work/corpus"
  mv "$out" "$work/corpus"
}
[ -d "$work/corpus" ] || make_corpus

seconds_now() { date +%s.%N; }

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
