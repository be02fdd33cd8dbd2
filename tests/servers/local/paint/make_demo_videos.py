#!/usr/bin/env python3
"""Makes the demo's videos at build time with the system's ffmpeg.

Usage: make_demo_videos.py DATA_FOLDER MEDIA_FOLDER STAMP

Every fixture's "media"/"videos" entry {"file", "pattern", "seconds"} becomes
MEDIA_FOLDER/<file>: an H.264 MP4 of 640 x 360 at 25 frames per second made
from one of ffmpeg's test sources (testsrc2, mandelbrot, life, rgbtestsrc,
smptebars), with a tone, and the moov atom in front so a player can start
before the end arrives. Videos that exist are kept; STAMP is touched at the
end.
"""
import glob
import json
import os
import subprocess
import sys

PATTERNS = {"testsrc2", "mandelbrot", "life", "rgbtestsrc", "smptebars"}


def main():
    if len(sys.argv) != 4:
        sys.stderr.write(__doc__)
        return 64
    data, media, stamp = sys.argv[1:]
    for path in sorted(glob.glob(os.path.join(data, "*.json"))):
        with open(path, encoding="utf-8") as handle:
            root = json.load(handle)
        for video in root.get("media", {}).get("videos", []):
            name = video.get("file", "")
            pattern = video.get("pattern", "testsrc2")
            seconds = video.get("seconds", 4)
            if not name or name.startswith("/") or ".." in name or pattern not in PATTERNS \
                    or not isinstance(seconds, (int, float)) or not 0 < seconds <= 30:
                sys.stderr.write("%s: a video needs a relative \"file\", a \"pattern\" of %s and 1 to 30 "
                                 "\"seconds\": %s\n" % (path, ", ".join(sorted(PATTERNS)), name))
                return 1
            target = os.path.join(media, name)
            if os.path.exists(target):
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            temporary = target + ".tmp.mp4"
            source = "%s=size=640x360:rate=25" % pattern
            command = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                       "-f", "lavfi", "-i", source, "-f", "lavfi", "-i", "sine=frequency=440",
                       "-t", str(seconds), "-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset", "ultrafast",
                       "-c:a", "aac", "-b:a", "64k", "-movflags", "+faststart", temporary]
            if subprocess.call(command) != 0:
                sys.stderr.write("ffmpeg could not make %s\n" % name)
                return 1
            os.replace(temporary, target)
    with open(stamp, "w") as handle:
        handle.write("made\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
