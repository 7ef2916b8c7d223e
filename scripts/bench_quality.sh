#!/usr/bin/env bash
# How close the saver's 256-colour picture comes to the photograph: each
# picture shown full screen on 1920 x 1080 (no calendar, no border) against
# ImageMagick's Lanczos resize of the file to the same size in full colour,
# as PSNR over RGB and SSIM of the luma; beside it, in the same run,
# ImageMagick's own "Lanczos, then 256 colours" and "our path" (libjpeg's M/8
# decode, 256 colours, then rows and columns dropped or repeated); last, our
# quantiser alone on ImageMagick's Lanczos resize, against ImageMagick's on
# the very same pixels. The photographs come from Debian's mate-backgrounds,
# then the compressed sample pictures of tools/make_samples.
#   scripts/bench_quality.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
convert=/usr/bin/convert  # ImageMagick's own, not a stand-in on the PATH
photos=/usr/share/backgrounds/mate
for tool in "$convert" /usr/bin/djpeg "$build/bench/show_picture" "$build/bench/picture_metrics" \
  "$build/bench/quantise_picture"; do
  [ -x "$tool" ] || { echo "bench_quality: $tool is missing (scripts/setup.sh, build)" >&2; exit 2; }
done
[ -d "$photos" ] || { echo "bench_quality: $photos is missing (apt-get install mate-backgrounds)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c" "$work/samples"
"$build/tools/make_samples" "$work/samples" > /dev/null

# name on drive C:, file, title
pictures=(
  "dune.jpg|$photos/nature/Dune.jpg|a 1680 x 1050 desert"
  "storm.jpg|$photos/nature/Storm.jpg|a 1920 x 1280 storm"
  "wood.jpg|$photos/nature/Wood.jpg|a 2560 x 1920 wood"
  "painting.jpg|$photos/abstract/Elephants_5640x3172.jpg|a 5640 x 3172 painting on canvas"
  "harbour.jpg|$work/samples/harbour.jpg|sample: harbour.jpg, 1600 x 1200"
  "misty.jpg|$work/samples/misty.jpg|sample: misty.jpg, 1280 x 960 grey"
  "peaks.pic|$work/samples/peaks.pic|sample: peaks.pic, 1920 x 1080 (own size)"
  "lagoon.imj|$work/samples/lagoon.imj|sample: lagoon.imj, 800 x 600"
  "porthole.imj|$work/samples/porthole.imj|sample: porthole.imj, 600 x 600 with alpha"
)

# The smallest of libjpeg's scales, in eighths, at which W x H still covers
# the fitted size, as the saver's reduced decode chose it before it resampled.
cover_eighths() {
  local w=$1 h=$2 tw=$3 th=$4 m
  for m in 1 2 3 4 5 6 7; do
    if (((w * m + 7) / 8 >= tw && (h * m + 7) / 8 >= th)); then
      echo "$m"
      return
    fi
  done
  echo 8
}

metrics() { "$build/bench/picture_metrics" "$1" "$2"; }

echo "| picture | the saver | ImageMagick: Lanczos, then 256 colours | ImageMagick: our path | vs Lanczos-256 | vs our path | our quantiser on the Lanczos resize |"
echo "|---|---|---|---|---|---|---|"
for entry in "${pictures[@]}"; do
  IFS='|' read -r name file title <<< "$entry"
  cp "$file" "$work/c/$name"
  dir=$work/$name.d
  mkdir -p "$dir"
  "$build/bench/show_picture" "$work" "$name" "$dir/ours.ppm"
  read -r tw th < <(head -2 "$dir/ours.ppm" | tail -1)
  case $name in
    *.imj) source_args=(png:"$file" -background black -alpha remove) ;;
    *) source_args=(jpeg:"$file" -auto-orient) ;;
  esac
  "$convert" "${source_args[@]}" -filter Lanczos -resize "${tw}x${th}!" -depth 8 "ppm:$dir/reference.ppm"
  "$convert" "$dir/reference.ppm" -dither FloydSteinberg -colors 256 "ppm:$dir/lanczos256.ppm"
  read -r w h <<< "$("$convert" "${source_args[@]}" -format '%w %h' info:)"
  case $name in
    *.imj) "$convert" "${source_args[@]}" -depth 8 "ppm:$dir/scaled.ppm" ;;
    *) /usr/bin/djpeg -scale "$(cover_eighths "$w" "$h" "$tw" "$th")/8" -ppm "$file" > "$dir/scaled.ppm"
       "$convert" "$dir/scaled.ppm" -auto-orient "ppm:$dir/scaled.ppm" ;;
  esac
  "$convert" "$dir/scaled.ppm" -dither FloydSteinberg -colors 256 -filter Point \
    -resize "${tw}x${th}!" -depth 8 "ppm:$dir/path.ppm"
  read -r ours_db ours_ssim < <(metrics "$dir/reference.ppm" "$dir/ours.ppm")
  read -r best_db best_ssim < <(metrics "$dir/reference.ppm" "$dir/lanczos256.ppm")
  read -r path_db path_ssim < <(metrics "$dir/reference.ppm" "$dir/path.ppm")
  "$build/bench/quantise_picture" "$dir/reference.ppm" "$dir/quantised.ppm"
  read -r quant_db quant_ssim < <(metrics "$dir/reference.ppm" "$dir/quantised.ppm")
  python3 - "$title" "$tw" "$th" "$ours_db" "$ours_ssim" "$best_db" "$best_ssim" "$path_db" "$path_ssim" \
    "$quant_db" "$quant_ssim" <<'PY'
import sys
title, tw, th = sys.argv[1:4]
o, os_, b, bs, p, ps, q, qs = map(float, sys.argv[4:12])
near = "within" if b - o <= 1.0 and bs - os_ <= 0.02 else "OUTSIDE"
above = "not below" if o >= p and os_ >= ps else "BELOW"
print(f"| {title} (shown {tw} x {th}) | {o:.2f} dB / {os_:.3f} | {b:.2f} / {bs:.3f} | {p:.2f} / {ps:.3f}"
      f" | {o - b:+.2f} dB / {os_ - bs:+.3f} ({near}) | {o - p:+.2f} dB / {os_ - ps:+.3f} ({above})"
      f" | {q:.2f} / {qs:.3f} ({'as good' if q >= b and qs >= bs else 'WORSE'}) |")
PY
done
