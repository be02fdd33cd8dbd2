#!/usr/bin/env bash
# ffmpeg's own per-picture cost on the video player's 720p clip, to set
# beside engine_video_bench: decoding and conversion to RGBA with the
# player's scaler flags and the same thread count (4). Given the benchmark
# program as well, it runs that first, so both sets of figures stand
# together. Usage: ffmpeg_bench.sh [CLIP_DIR] [engine_video_bench]
set -euo pipefail
dir="${1:-clips}"
bench="${2:-}"
if [[ -n "$bench" ]]; then
    ZERVA_CLIP_DIR="$dir" "$bench" --benchmark_min_time=0.5 2>/dev/null
fi
clip="$dir/video_1280x720.mp4"
frames=$(grep -vc '^#' "$clip.rgba.md5")
line=$(ffmpeg -hide_banner -nostdin -benchmark -threads 4 -i "$clip" -map 0:v -sws_flags bilinear -pix_fmt rgba \
       -f null - 2>&1 | grep -o 'bench: utime=.*' | tail -1)
rtime=$(sed -E 's/.*rtime=([0-9.]+)s.*/\1/' <<<"$line")
utime=$(sed -E 's/.*utime=([0-9.]+)s.*/\1/' <<<"$line")
awk -v f="$frames" -v r="$rtime" -v u="$utime" \
    'BEGIN { printf "ffmpeg h264 720p rgba threads=4: %.3f ms/picture real, %.3f ms/picture cpu (%d pictures)\n", r*1000/f, u*1000/f, f }'
