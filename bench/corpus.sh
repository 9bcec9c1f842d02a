# Sourced by the benchmarks (after packages.sh, whose install_missing it uses): make_bench_corpus WORK makes the corpus of large
# GIFs under WORK/corpus, once (delete that folder to make it anew), with ImageMagick from files that
# Debian packages ship (imagemagick, mate-backgrounds, adwaita-icon-theme). Its categories:
# photo-1080, photo-4000, animation, gray-256, gray-16, gray-2 and icons (bench/README.md says what
# each holds).
# By full name: another program may answer to plain `convert` on PATH.
magick=/usr/bin/convert-im6.q16
mogrify=/usr/bin/mogrify-im6.q16

# A sequence of frames cropped from a photo moving across it: ImageMagick arguments.
pan_frames() {  # photo frames width height
  local photo=$1 count=$2 width=$3 height=$4 k
  printf '%s\n' "$photo" -resize 1920x1080^ -gravity center -extent 1920x1080 +gravity \
    -write mpr:photo +delete
  for ((k = 0; k < count; k++)); do
    printf '%s\n' '(' mpr:photo -crop "${width}x${height}+$((k * (1920 - width) / count))+$((k * (1080 - height) / count))" +repage ')'
  done
}

make_corpus() {  # work
  local work=$1 out="$1/corpus.new" k photo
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

# Frames zooming into a photo: the centre cut ever smaller and scaled to width x height.
zoom_frames() {  # photo frames width height
  local photo=$1 count=$2 width=$3 height=$4 k
  printf '%s\n' "$photo" -resize 1920x1080^ -gravity center -extent 1920x1080 -write mpr:photo +delete
  for ((k = 0; k < count; k++)); do
    printf '%s\n' '(' mpr:photo -gravity center -crop "$((1920 - k * 960 / count))x$((1080 - k * 540 / count))+0+0" \
      +repage -resize "${width}x${height}!" ')'
  done
}

# A still photo with a window in it through which another photo moves.
window_frames() {  # still moving frames
  local still=$1 moving=$2 count=$3 k
  printf '%s\n' "$moving" -resize 1920x1080^ -gravity center -extent 1920x1080 +gravity -write mpr:moving +delete
  printf '%s\n' "$still" -resize 640x360^ -gravity center -extent 640x360 +gravity -write mpr:still +delete
  for ((k = 0; k < count; k++)); do
    printf '%s\n' '(' mpr:still '(' mpr:moving -crop "200x150+$((k * 25))+$((k * 10))" +repage ')' \
      -geometry +300+120 -composite ')'
  done
}

# One photo fading into another.
fade_frames() {  # from to frames
  local from=$1 to=$2 count=$3 k
  printf '%s\n' "$from" -resize 480x270^ -gravity center -extent 480x270 +gravity -write mpr:from +delete
  printf '%s\n' "$to" -resize 480x270^ -gravity center -extent 480x270 +gravity -write mpr:to +delete
  for ((k = 0; k < count; k++)); do
    printf '%s\n' '(' mpr:from mpr:to -compose blend -define "compose:args=$((k * 100 / (count - 1)))" -composite ')'
  done
}

# The animation category's other three, made once as well (a corpus of the three above is extended):
# a zoom with a colour table per frame, a window in a still photo with one global table and frames cut
# to what changed, a fade with one global table; 57 frames each, 561 in the six animations.
make_more_animations() {  # work
  local out="$1/corpus/animation" frames
  echo "bench: adding three animations to $out" >&2
  mapfile -t frames < <(zoom_frames "${photos[3]}" 57 480 270)
  $magick "${frames[@]}" -dither FloydSteinberg -colors 256 -set delay 5 -loop 0 "GIF:$out/zoom.gif.new"
  mapfile -t frames < <(window_frames "${photos[7]}" "${photos[10]}" 57)
  $magick "${frames[@]}" -dither FloydSteinberg +map -layers Optimize -set delay 6 -loop 0 "GIF:$out/window.gif.new"
  mapfile -t frames < <(fade_frames "${photos[4]}" "${photos[8]}" 57)
  $magick "${frames[@]}" -dither FloydSteinberg +map -set delay 5 -loop 0 "GIF:$out/fade.gif.new"
  for name in zoom window fade; do mv "$out/$name.gif.new" "$out/$name.gif"; done
}

make_bench_corpus() {  # work
  install_missing imagemagick mate-backgrounds adwaita-icon-theme
  photos=(/usr/share/backgrounds/mate/nature/*.jpg)
  mkdir -p "$1"
  [ -d "$1/corpus" ] || make_corpus "$1"
  [ -f "$1/corpus/animation/fade.gif" ] || make_more_animations "$1"
}
