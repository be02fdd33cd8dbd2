#!/usr/bin/env bash
# Makes the small test clips of the game-server tests into OUT (default: the
# current folder) with the system's ffmpeg: H.264 and H.265 elementary streams
# (Annex B, an access-unit delimiter before every picture, no B frames, a key
# frame every 2 s) at the stream sizes the client switches between, a 440 Hz
# stereo tone as ADTS AAC, and ffmpeg's own per-frame digests of the pictures
# as RGBA and as YUV, which the tests compare decoded frames against; and the
# MP4 files of the video player (H.264 with AAC, the index at the front as a
# web server hands them out) with the RGBA digests of their pictures.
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
    # The queue page's small spectator stream.
    encode "$codec" 320x180 "$short" "${codec}_320x180.es"
done
# Odd and tiny pictures, which the scaler must not write past: H.264 in 4:4:4
# (no picture of it goes to the GPU as planes, and 4:2:0 takes no odd size)
# and in 4:2:0 where the size is even; a few pictures each, with the digests
# of their RGBA and YUV 4:2:0 conversions and of RGBA at 31 x 17, and each in
# MP4 for the video player.
odd() { # chroma size
    local chroma="$1" size="$2" file="h264_${1}_${2}.es" w="${2%x*}" h="${2#*x}"
    # testsrc2 draws no picture under 2 x 2 and rounds odd sizes: scaled instead.
    "${ff[@]}" -f lavfi -i "testsrc2=size=320x180:rate=30:duration=0.3,scale=${w}:${h}:flags=bilinear" \
        -pix_fmt "yuv${chroma}p" -c:v libx264 -preset ultrafast -tune zerolatency -g 60 -bf 0 -b:v 600k \
        -x264-params "aud=1:repeat-headers=1" -f h264 "$file.tmp"
    mv "$file.tmp" "$file"
    "${ff[@]}" -i "$file" "${sws[@]}" -pix_fmt rgba -f framemd5 "$file.rgba.md5"
    "${ff[@]}" -i "$file" "${sws[@]}" -pix_fmt yuv420p -f framemd5 "$file.yuv.md5"
    "${ff[@]}" -i "$file" "${sws[@]}" -vf scale=31:17 -pix_fmt rgba -f framemd5 "$file.rgba_31x17.md5"
    mp4 "video_${1}_${2}.mp4" -framerate 30 -i "$file" -c copy
    "${ff[@]}" -i "video_${1}_${2}.mp4" "${sws[@]}" -pix_fmt rgba -f framemd5 "video_${1}_${2}.mp4.rgba.md5"
}

"${ff[@]}" -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=${seconds}" -ac 2 -c:a aac -b:a 96k \
    -f adts tone_440.aac.tmp
mv tone_440.aac.tmp tone_440.aac

# The video player's files: 5 s of 640 x 360 at 30 pictures a second with a
# stereo tone; the 720p game clip in MP4; a minute of 160 x 90 at 10 a second
# with mono sound; 100 minutes of one colour at one picture a second; and one
# picture wider than the player takes.
mp4() { # file, then ffmpeg's input and output arguments
    local file="$1"
    shift
    "${ff[@]}" "$@" -movflags +faststart -f mp4 "$file.tmp"
    mv "$file.tmp" "$file"
}
mp4 video_640x360.mp4 -f lavfi -i "testsrc2=size=640x360:rate=30:duration=5" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=5" -map 0:v -map 1:a \
    -pix_fmt yuv420p -c:v libx264 -preset ultrafast -g 30 -bf 0 -b:v 500k -c:a aac -ac 2 -b:a 96k
mp4 video_1280x720.mp4 -framerate 30 -i h264_1280x720.es -c copy
mp4 video_160x90_60s.mp4 -f lavfi -i "testsrc2=size=160x90:rate=10:duration=60" \
    -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=60" -map 0:v -map 1:a \
    -pix_fmt yuv420p -c:v libx264 -preset ultrafast -g 20 -bf 0 -b:v 50k -c:a aac -ac 1 -b:a 24k
mp4 video_64x36_6000s.mp4 -f lavfi -i "color=c=0x204080:size=64x36:rate=1:duration=6000" \
    -pix_fmt yuv420p -c:v libx264 -preset ultrafast -g 600 -bf 0
mp4 video_4112x64.mp4 -f lavfi -i "color=c=red:size=4112x64:rate=1:duration=1" -pix_fmt yuv420p \
    -c:v libx264 -preset ultrafast
for size in 1x1 2x2 10x6 318x180 1921x1081; do odd 444 "$size"; done
for size in 2x2 10x6 318x180; do odd 420 "$size"; done
for file in video_640x360.mp4 video_1280x720.mp4; do
    "${ff[@]}" -i "$file" -map 0:v "${sws[@]}" -pix_fmt rgba -f framemd5 "$file.rgba.md5"
done
touch clips.stamp
