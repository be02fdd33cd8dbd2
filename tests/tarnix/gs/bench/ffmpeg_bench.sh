#!/usr/bin/env bash
# ffmpeg's own per-frame decode cost on the test clips, to set beside
# tarnix_decode_bench: decode only, and decode plus conversion to RGBA with
# the decoder's scaler flags. Given the benchmark program as well, it runs
# that first with the same thread count, so both sets of figures stand
# together. Usage: ffmpeg_bench.sh [CLIP_DIR] [THREADS] [tarnix_decode_bench]
set -euo pipefail
dir="${1:-clips}"
threads="${2:-1}"
bench="${3:-}"
if [[ -n "$bench" ]]; then
    ZERVA_CLIP_DIR="$dir" "$bench" --benchmark_filter="/${threads}/" --benchmark_min_time=0.5 2>/dev/null
fi
for codec in h264 h265; do
    clip="$dir/${codec}_1280x720.es"
    frames=$(grep -vc '^#' "$clip.yuv.md5")
    for mode in yuv rgba; do
        extra=()
        [[ "$mode" == rgba ]] && extra=(-sws_flags bilinear -pix_fmt rgba)
        line=$(ffmpeg -hide_banner -nostdin -benchmark -threads "$threads" -thread_type slice -flags low_delay \
               -i "$clip" "${extra[@]}" -f null - 2>&1 | grep -o 'bench: utime=.*' | tail -1)
        rtime=$(sed -E 's/.*rtime=([0-9.]+)s.*/\1/' <<<"$line")
        utime=$(sed -E 's/.*utime=([0-9.]+)s.*/\1/' <<<"$line")
        awk -v c="$codec" -v m="$mode" -v t="$threads" -v f="$frames" -v r="$rtime" -v u="$utime" \
            'BEGIN { printf "ffmpeg %s %s threads=%s: %.3f ms/frame real, %.3f ms/frame cpu (%d frames)\n", c, m, t, r*1000/f, u*1000/f, f }'
    done
done
