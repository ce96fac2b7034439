#!/usr/bin/env bash
# Times whole commands on one 24-megapixel picture: vexlane-cli op against libvips (vips) and
# ImageMagick (convert), installing both from Debian when missing. Prints one table of medians
# (seconds) and the ratios ours/peer. Usage: bench/peers.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${2:-5}
CLI="$BUILD/bin/vexlane-cli"
[ -x "$CLI" ] || { echo "peers: build first ($CLI missing)"; exit 1; }

need=()
command -v vips >/dev/null 2>&1 || need+=(libvips-tools)
[ -x /usr/bin/convert ] || need+=(imagemagick)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
IM=/usr/bin/convert

WORK=${TMPDIR:-/tmp}/vexlane-peers
mkdir -p "$WORK"
IN="$WORK/chelsea-6000x4000.tif"
# Uncompressed TIFF in and out, so the table measures the operation and not a codec. The input is
# the repository's small photo fixture scaled up (plasma noise if that fails).
if [ ! -f "$IN" ]; then
  "$IM" tests/fixtures/chelsea_48.png -filter Lanczos -resize 6000x4000! -depth 8 -type TrueColor \
        -compress none "$IN" 2>/dev/null \
  || "$IM" -size 6000x4000 plasma:fractal -depth 8 -type TrueColor -compress none "$IN"
fi
# ImageMagick's default memory limits refuse a 24-megapixel blur; lift them for the timing.
export MAGICK_MEMORY_LIMIT=8GiB MAGICK_AREA_LIMIT=8GiB MAGICK_DISK_LIMIT=16GiB

median() {  # median wall time of RUNS runs of a command
  local t=()
  for ((i = 0; i < RUNS; i++)); do
    local s e
    s=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo "fail"; return; }
    e=$(date +%s.%N)
    t+=("$(awk -v a="$s" -v b="$e" 'BEGIN {printf "%.4f", b - a}')")
  done
  printf '%s\n' "${t[@]}" | sort -g | awk '{a[NR]=$1} END {printf "%.3f", (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'
}

ratio() { if [ "$2" = fail ] || [ "$1" = fail ]; then echo "-"; else awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; fi; }

O="$WORK/out.tif"
printf '%-28s %9s %9s %9s %9s %9s\n' "job" "vexlane" "vips" "magick" "ours/vips" "ours/IM"
row() {
  local name=$1; shift
  local ours vips im
  ours=$(median $1); vips=$(median $2); im=$(median $3)
  printf '%-28s %9s %9s %9s %9s %9s\n' "$name" "$ours" "$vips" "$im" "$(ratio "$ours" "$vips")" "$(ratio "$ours" "$im")"
}
row "decode+encode" "$CLI convert $IN $O" "vips copy $IN $O" "$IM $IN $O"
row "gaussian blur sigma 5" "$CLI op $IN $O Blur 5" "vips gaussblur $IN $O 5" "$IM $IN -gaussian-blur 0x5 $O"
row "resize 1500x1000 linear" "$CLI op $IN $O Resample 1500 1000 1" "vips resize $IN $O 0.25 --kernel linear" \
    "$IM $IN -filter Triangle -resize 1500x1000! $O"
row "resize 1500x1000 Mitchell" "$CLI op $IN $O Resample 1500 1000 6" "vips resize $IN $O 0.25 --kernel mitchell" \
    "$IM $IN -filter Mitchell -resize 1500x1000! $O"
row "rotate 30 degrees" "$CLI op $IN $O Rotate 30 1 -1" "vips rotate $IN $O 30" "$IM $IN -rotate 30 $O"
row "greyscale" "$CLI op $IN $O ConvertToGray" "vips colourspace $IN $O b-w" "$IM $IN -colorspace Gray $O"
row "edge detection (Sobel)" "$CLI op $IN $O Sobel" "vips sobel $IN $O" "$IM $IN -define convolve:scale=! -morphology Convolve Sobel $O"
row "sharpen" "$CLI op $IN $O Sharpen 10 4" "vips sharpen $IN $O" "$IM $IN -sharpen 0x1 $O"
row "histogram equalisation" "$CLI op $IN $O HistAutoEqualize" "vips hist_equal $IN $O" "$IM $IN -equalize $O"
row "brightness/contrast/sat." "$CLI op $IN $O AdjustBrightnessContrastSaturation 10 20 120" \
    "vips linear $IN $O 1.2 10" "$IM $IN -brightness-contrast 10x20 -modulate 100,120 $O"
