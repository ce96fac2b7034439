#!/usr/bin/env bash
# Times what users do on one 24-megapixel photo (6000 x 4000): JPEG and PNG in and out and the
# common operations, vexlane-cli against libvips (vips), ImageMagick (convert) and GraphicsMagick
# (gm), each command in both thread modes (all pinned cores, and one thread), with its peak memory.
# Every job runs ours and the peers in turn, RUNS times, so that the load of the machine falls on all
# alike; the table gives medians in seconds, the ratios ours / peer and the peak resident memory.
# Usage: [ONLY=REGEX] bench/peers.sh [BUILD_DIR] [RUNS] [CORES]   (CORES for taskset, default 0-5)
# A "*" after a time: one of the runs failed (a lost run on a loaded machine); the others stand.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${2:-5}
CORES=${3:-0-5}
CLI="$BUILD/bin/vexlane-cli"
[ -x "$CLI" ] || { echo "peers: build first ($CLI missing)"; exit 1; }

# The peers are measuring tools only, so they are installed here and not by scripts/setup.sh.
need=()
command -v vips >/dev/null 2>&1 || need+=(libvips-tools)
[ -x /usr/bin/convert ] || need+=(imagemagick)
command -v gm >/dev/null 2>&1 || need+=(graphicsmagick)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
IM=/usr/bin/convert
GM="gm convert"

WORK=${TMPDIR:-/tmp}/vexlane-peers
mkdir -p "$WORK"
JPG="$WORK/coffee-6000x4000.jpg"
PNG="$WORK/coffee-6000x4000.png"
# The repository's photo scaled up; the PNG by ImageMagick at its defaults, the JPEG at quality 90.
[ -f "$JPG" ] || "$IM" docs/photos/coffee.jpg -filter Lanczos -resize 6000x4000! -quality 90 "$JPG"
[ -f "$PNG" ] || "$IM" "$JPG" "$PNG"
# ImageMagick's default memory limits refuse a 24-megapixel blur; lift them for the timing.
export MAGICK_MEMORY_LIMIT=8GiB MAGICK_AREA_LIMIT=8GiB MAGICK_DISK_LIMIT=16GiB MAGICK_WIDTH_LIMIT=100000 \
       MAGICK_HEIGHT_LIMIT=100000

# One job: RUNS rounds of every tool's command in turn; prints "median_seconds peak_kB" per tool.
# A command that fails prints "fail".
measure() {
  python3 - "$RUNS" "$CORES" "$@" <<'EOF'
import os, resource, subprocess, sys, time
runs, cores, cmds = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
times = [[] for _ in cmds]; peak = [0] * len(cmds); failed = [False] * len(cmds); lost = [False] * len(cmds)
for _ in range(runs):
    for i, c in enumerate(cmds):
        if failed[i] is not False or c == "-":
            continue
        t0 = time.perf_counter()
        p = subprocess.Popen(["taskset", "-c", cores, "sh", "-c", c], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, ru = os.wait4(p.pid, 0)
        t1 = time.perf_counter()
        if status != 0:
            # A failure on a first run is the command's; a later one is a lost run on a loaded
            # machine (the other runs stand, and the row says so with a "*").
            if not times[i]:
                failed[i] = True
            lost[i] = True
            continue
        times[i].append(t1 - t0)
        peak[i] = max(peak[i], ru.ru_maxrss)
        if t1 - t0 > 8:
            failed[i] = None  # far behind already: one run tells enough, and keeps the table in minutes
out = []
for i, c in enumerate(cmds):
    if c == "-" or failed[i] is True or not times[i]:
        out.append("fail 0")
        continue
    t = sorted(times[i]); n = len(t)
    med = t[n // 2] if n % 2 else (t[n // 2 - 1] + t[n // 2]) / 2
    out.append("%.3f%s %d" % (med, "*" if lost[i] else "", peak[i]))
print(" ".join(out))
EOF
}

ratio() { if [ "$1" = fail ] || [ "$2" = fail ]; then echo "-"; else awk -v a="${1%\*}" -v b="${2%\*}" 'BEGIN {printf "%.2f", a / b}'; fi; }
mb() { awk -v k="$1" 'BEGIN {printf "%.0f", k / 1024}'; }

echo "cores $CORES, $RUNS runs, $(date -u '+%Y-%m-%d %H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '| %-26s | %-7s | %7s | %7s | %7s | %7s | %9s | %7s | %7s | %s |\n' job threads ours vips magick gm ours/vips ours/IM ours/GM \
       "peak MB ours/vips/IM/GM"
echo "|---|---|---|---|---|---|---|---|---|---|"
# row NAME OURS VIPS IM GM: the four commands (a "-" for a peer without the job), OUT the output file.
row() {
  local name=$1 ours=$2 vips=$3 im=$4 gm=$5
  # ONLY=REGEX picks the jobs to run by name.
  if [ -n "${ONLY:-}" ] && ! [[ $name =~ $ONLY ]]; then return; fi
  for mode in all one; do
    local o=$ours v=$vips i=$im g=$gm
    if [ $mode = one ]; then
      o="VEXLANE_THREADS=1 $ours"; v="VIPS_CONCURRENCY=1 $vips"
      i="MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 $im"; g="OMP_NUM_THREADS=1 $gm"
      [ "$vips" = - ] && v=-; [ "$im" = - ] && i=-; [ "$gm" = - ] && g=-
    fi
    local res
    res=$(measure "$o" "$v" "$i" "$g") || true
    [ -n "$res" ] || res=$(measure "$o" "$v" "$i" "$g") || true  # once more if the timer itself was lost
    [ -n "$res" ] || res="fail 0 fail 0 fail 0 fail 0"
    # shellcheck disable=SC2086
    set -- $res
    printf '| %-26s | %-7s | %7s | %7s | %7s | %7s | %9s | %7s | %7s | %s |\n' "$name" $mode "$1" "$3" "$5" "$7" \
           "$(ratio "$1" "$3")" "$(ratio "$1" "$5")" "$(ratio "$1" "$7")" "$(mb "$2")/$(mb "$4")/$(mb "$6")/$(mb "$8")"
  done
}

O=$WORK/out
Q="--quality 80"
row "PNG -> PNG" "$CLI convert $PNG $O.png" "vips copy $PNG $O.png" "$IM $PNG $O.png" "$GM $PNG $O.png"
row "PNG -> JPEG q80" "$CLI convert $PNG $O.jpg" "vips copy $PNG $O.jpg[Q=80]" "$IM $PNG -quality 80 $O.jpg" \
    "$GM $PNG -quality 80 $O.jpg"
row "JPEG -> JPEG q80" "$CLI convert $JPG $O.jpg" "vips copy $JPG $O.jpg[Q=80]" "$IM $JPG -quality 80 $O.jpg" \
    "$GM $JPG -quality 80 $O.jpg"
row "JPEG -> PNG" "$CLI convert $JPG $O.png" "vips copy $JPG $O.png" "$IM $JPG $O.png" "$GM $JPG $O.png"
row "greyscale (PNG -> JPEG)" "$CLI op $PNG $O.jpg ConvertToGray" "vips colourspace $PNG $O.jpg[Q=80] b-w" \
    "$IM $PNG -colorspace Gray -quality 80 $O.jpg" "$GM $PNG -colorspace Gray -quality 80 $O.jpg"
row "rotate 30 (PNG -> JPEG)" "$CLI op $PNG $O.jpg Rotate 30 1 -1" "vips rotate $PNG $O.jpg[Q=80] 30" \
    "$IM $PNG -rotate 30 -quality 80 $O.jpg" "$GM $PNG -rotate 30 -quality 80 $O.jpg"
row "equalise (PNG -> JPEG)" "$CLI op $PNG $O.jpg HistAutoEqualize" "vips hist_equal $PNG $O.jpg[Q=80]" \
    "$IM $PNG -equalize -quality 80 $O.jpg" "$GM $PNG -equalize -quality 80 $O.jpg"
row "Sobel (PNG -> JPEG)" "$CLI op $PNG $O.jpg Sobel" "vips sobel $PNG $O.jpg[Q=80]" \
    "$IM $PNG -define convolve:scale=! -morphology Convolve Sobel -quality 80 $O.jpg" "-"
row "blur sigma 5 (PNG -> JPEG)" "$CLI op $PNG $O.jpg Blur 5" "vips gaussblur $PNG $O.jpg[Q=80] 5" \
    "$IM $PNG -gaussian-blur 0x5 -quality 80 $O.jpg" "$GM $PNG -gaussian 0x5 -quality 80 $O.jpg"
row "resize 1500x1000 linear" "$CLI op $PNG $O.jpg Resample 1500 1000 1" \
    "vips resize $PNG $O.jpg[Q=80] 0.25 --kernel linear" "$IM $PNG -filter Triangle -resize 1500x1000! -quality 80 $O.jpg" \
    "$GM $PNG -filter Triangle -resize 1500x1000! -quality 80 $O.jpg"
row "resize 1500x1000 Lanczos" "$CLI op $PNG $O.jpg Resample 1500 1000 5" \
    "vips resize $PNG $O.jpg[Q=80] 0.25 --kernel lanczos3" "$IM $PNG -filter Lanczos -resize 1500x1000! -quality 80 $O.jpg" \
    "$GM $PNG -filter Lanczos -resize 1500x1000! -quality 80 $O.jpg"
row "unsharp (PNG -> JPEG)" "$CLI op $PNG $O.jpg Sharpen 10 4" "vips sharpen $PNG $O.jpg[Q=80]" \
    "$IM $PNG -unsharp 0x1 -quality 80 $O.jpg" "$GM $PNG -unsharp 0x1 -quality 80 $O.jpg"
row "lens FishEye (PNG -> JPEG)" "$CLI op $PNG $O.jpg FishEye 50 0" "-" "$IM $PNG -distort Barrel '0.2 0 0' -quality 80 $O.jpg" "-"
row "thumbnail 200 from JPEG" "$CLI effect $JPG $O.jpg 0 0 3 --thumbnail" "vips thumbnail $JPG $O.jpg[Q=80] 200" \
    "$IM $JPG -thumbnail 200x200 -quality 80 $O.jpg" "$GM $JPG -thumbnail 200x200 -quality 80 $O.jpg"
# What the PNG files weigh, each tool at its defaults, from the same JPEG.
[ -n "${ONLY:-}" ] && exit 0
"$CLI" convert "$JPG" "$O-ours.png"; vips copy "$JPG" "$O-vips.png"; "$IM" "$JPG" "$O-im.png"; $GM "$JPG" "$O-gm.png"
printf 'PNG sizes (MB): ours %s, vips %s, ImageMagick %s, GraphicsMagick %s\n' \
  "$(stat -c %s "$O-ours.png" | awk '{printf "%.1f", $1 / 1e6}')" "$(stat -c %s "$O-vips.png" | awk '{printf "%.1f", $1 / 1e6}')" \
  "$(stat -c %s "$O-im.png" | awk '{printf "%.1f", $1 / 1e6}')" "$(stat -c %s "$O-gm.png" | awk '{printf "%.1f", $1 / 1e6}')"
