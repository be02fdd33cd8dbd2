#!/usr/bin/env bash
# Makes the small test clips of the game-server tests into OUT (default: the
# current folder) with the system's ffmpeg: H.264 and H.265 elementary streams
# (Annex B, an access-unit delimiter before every picture, no B frames, a key
# frame every 2 s) at the stream sizes the client switches between, a 440 Hz
# stereo tone as ADTS AAC, and ffmpeg's own per-frame digests of the pictures
# as RGBA and as YUV, which the tests compare decoded frames against.
# Nothing here is committed; the build runs this once per build tree.
set -euo pipefail
out="${1:-.}"
seconds="${ZERVA_CLIP_SECONDS:-10}"
short=3
mkdir -p "$out"
cd "$out"
ff=(ffmpeg -hide_banner -loglevel error -nostdin -y)
# Same scaler settings as the client's decoder (bilinear, libswscale defaults).
sws=(-sws_flags bilinear)

encode() { # codec size seconds file
    local codec="$1" size="$2" secs="$3" file="$4" w="${2%x*}" h="${2#*x}"
    local src="testsrc2=size=${size}:rate=30:duration=${secs}"
    if [[ "$codec" == h264 ]]; then
        "${ff[@]}" -f lavfi -i "$src" -pix_fmt yuv420p -c:v libx264 -preset ultrafast -tune zerolatency \
            -g 60 -bf 0 -b:v 600k -x264-params "aud=1:slices=4:repeat-headers=1" -f h264 "$file.tmp"
    else
        "${ff[@]}" -f lavfi -i "$src" -pix_fmt yuv420p -c:v libx265 -preset ultrafast -tune zerolatency \
            -g 60 -bf 0 -b:v 600k -x265-params "aud=1:repeat-headers=1:keyint=60:min-keyint=60:log-level=error" \
            -f hevc "$file.tmp"
    fi
    mv "$file.tmp" "$file"
    "${ff[@]}" -i "$file" "${sws[@]}" -pix_fmt rgba -f framemd5 "$file.rgba.md5"
    "${ff[@]}" -i "$file" -pix_fmt yuv420p -f framemd5 "$file.yuv.md5"
    : "$w" "$h"
}

for codec in h264 h265; do
    encode "$codec" 1280x720 "$seconds" "${codec}_1280x720.es"
    encode "$codec" 1024x576 "$short" "${codec}_1024x576.es"
    encode "$codec" 848x480 "$short" "${codec}_848x480.es"
done
"${ff[@]}" -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=${seconds}" -ac 2 -c:a aac -b:a 96k \
    -f adts tone_440.aac.tmp
mv tone_440.aac.tmp tone_440.aac
touch clips.stamp
