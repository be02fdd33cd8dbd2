#!/usr/bin/env python3
"""The client streaming a game in its window beside ffplay showing the same clip in an SDL2
window, on the same X server (run it under scripts/xvfb-test: Mesa's software GL, so every
figure is CPU work).

    scripts/xvfb-test --screen 1280x720x24 tests/game/bench/window_stream_bench.py [--build BUILD]
        [--seconds 10] [--runs 3] [--fps 60] [--codec h265]

The client signs in as the demo player against the local service, starts 消消乐 from the
casual games (as the RoomGame journey does, without a room) and streams the service's
1280 x 720 clip at the frame rate asked (the start's own test frame rate). Once the picture
moves and a warm-up has passed, its CPU seconds per second are taken over the span, with the
frames it drew and the ticks it ran (its ZERVA_FRAME_REPORT), and its memory by part
(/proc/PID/smaps by mapping). Then ffplay plays the same elementary stream at the same rate
in a window of the same size, its CPU, memory and the frames it presented (Mesa's HUD, hidden)
taken over the same span. The runs alternate,
and the medians and the machine's load are printed; --smaps FILE writes each process's
mappings table of the last run there.

Build ZervaClient and zerva_local_service_main first.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "journey"))

import pages  # noqa: E402  (the journeys' own road to the stream)
import road  # noqa: E402

HZ = os.sysconf("SC_CLK_TCK")
PAGE_KB = os.sysconf("SC_PAGE_SIZE") // 1024


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / HZ  # utime + stime


def load():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def threads(pid):
    return len(os.listdir("/proc/%d/task" % pid))


def part_of(name, start, size_kb, anonymous, after_guard):
    """Which part of a process a mapping belongs to."""
    if name == "[heap]":
        return "heap (main arena)"
    if name == "[stack]":
        return "main stack"
    if name.startswith("[") and not name.startswith("[anon"):
        return "kernel ([vdso], [vvar] ...)"
    if anonymous:
        # glibc's other arenas are heaps of their own, each aligned to its 64 MiB reservation;
        # a thread's stack lies right above its guard page; the rest are blocks mapped on
        # their own (large allocations: pictures, pixels, the software GL's textures).
        if start % (64 << 20) == 0:
            return "glibc arenas (threads' heaps)"
        if after_guard:
            return "thread stacks"
        return "large anonymous blocks"
    base = os.path.basename(name.replace(" (deleted)", ""))
    if base.startswith("memfd:") or name.startswith("/SYSV") or name.startswith("/dev/shm"):
        return "shared memory (X, sound, GL)"
    if re.search(r"gallium|mesa|libGL|libEGL|libglapi|libLLVM|swrast|dri|libgbm|libdrm|libvulkan|libX|libxcb",
                 base):
        return "GL/Mesa/X libraries"
    if re.search(r"webkit|javascriptcore|libsoup|libgtk|libgdk|libgio|libglib|libgobject|libgst", base, re.I):
        return "WebKit/GTK libraries"
    if re.search(r"libav|libsw|libx26|libde265|libdav1d|libvpx|libSDL", base):
        return "FFmpeg/SDL libraries"
    if base.endswith(".ttf") or base.endswith(".ttc") or base.endswith(".otf"):
        return "fonts (mapped files)"
    if base.startswith("ZervaClient") or base.startswith("libzerva") or base.startswith("ffplay"):
        return "the program"
    if ".so" in base:
        return "other libraries"
    return "other files"


def memory(pid):
    """Rss and Pss in kB by part, from /proc/PID/smaps, and the whole from smaps_rollup."""
    parts = {}
    current = None
    last_end, last_guard = -1, False
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            head = re.match(r"^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ (\d+)\s*(.*)$", line)
            if head:
                start, end = int(head.group(1), 16), int(head.group(2), 16)
                size_kb = (end - start) // 1024
                perms, name = head.group(3), head.group(5).strip()
                anonymous = head.group(4) == "0" and (not name or name.startswith("[anon"))
                after_guard = last_guard and last_end == start
                last_end, last_guard = end, anonymous and perms.startswith("---")
                current = parts.setdefault(part_of(name, start, size_kb, anonymous, after_guard),
                                           {"rss": 0, "pss": 0, "maps": 0})
                current["maps"] += 1
                continue
            field = re.match(r"^(Rss|Pss):\s+(\d+) kB", line)
            if field and current is not None:
                current[field.group(1).lower()] += int(field.group(2))
    whole = {}
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            field = re.match(r"^(\w+):\s+(\d+) kB", line)
            if field:
                whole[field.group(1)] = int(field.group(2))
    return parts, whole


def measure(pid, seconds):
    """CPU seconds a second over the span."""
    before, began = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - before) / (time.monotonic() - began)


def frame_counts(path):
    counts = {}
    with open(path) as f:
        for line in f:
            key, value = line.split()
            counts[key] = int(value)
    return counts


class Args:
    """What pages.Journey takes of the command line."""

    def __init__(self, client, service, out):
        self.client, self.service, self.out, self.journey = client, service, out, "window_stream_bench"


def client_run(build, out, fps, codec, warm, seconds, program=None):
    report = os.path.join(out, "frames")
    os.environ["ZERVA_FRAME_REPORT"] = report
    j = pages.Journey(Args(program or os.path.join(build, "app", "ZervaClient"),
                           os.path.join(build, "tests", "servers", "local", "zerva-local-service"), out))
    lay_out = j.client.lay_out_home

    def with_stream_settings(token=True):
        lay_out(token)
        with open(os.path.join(j.client.config, "ZervaClient", "UserDefault.txt"), "a", encoding="utf-8") as f:
            f.write("UserPreFile_CustomHackTestFPS=%d\n" % fps)
            f.write("UserProfile_OptionDecoderType=%d\n" % (0 if codec == "h265" else 1))

    j.client.lay_out_home = with_stream_settings
    try:
        j.start()
        j.home_ready()
        pages.open_catalogue(j)
        pages.start_arcade_from_list(j, pages.MODE_SINGLE)
        decode = j.client.log.wait(r"tDesc.VideoDecodeFormat (\d+)", 30, "the stream's decoder", since=0).group(1)
        if (decode == "2") != (codec == "h265"):
            raise road.JourneyFailure("the stream runs %s, not %s" % ("h265" if decode == "2" else "h264", codec))
        pid = j.client.process.pid
        time.sleep(warm)
        counts_before = frame_counts(report)
        cpu = measure(pid, seconds)
        # The report is rewritten once a second: its next copy covers the span.
        road.wait_until(lambda: frame_counts(report)["ticks"] > counts_before["ticks"] + 1, 10, "the frame report")
        counts_after = frame_counts(report)
        parts, whole = memory(pid)
        return {"cpu": cpu, "drawn": (counts_after["drawn"] - counts_before["drawn"]) / seconds,
                "pictures": (counts_after["requests"] - counts_before["requests"]) / seconds,
                "ticks": (counts_after["ticks"] - counts_before["ticks"]) / seconds, "parts": parts,
                "whole": whole, "threads": threads(pid)}
    finally:
        j.finish()


def hud_rates(path):
    """The frame rates Mesa's HUD has written to its dump file so far, one a period."""
    try:
        with open(path) as f:
            return [float(line) for line in f.read().split()]
    except (OSError, ValueError):
        return []


def ffplay_run(clip, fps, codec, warm, seconds, out):
    # Mesa's HUD, hidden, writes ffplay's presented frames a second to a file: what it draws.
    hud = os.path.join(out, "ffplay-hud")
    os.makedirs(hud, exist_ok=True)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", GALLIUM_HUD="fps", GALLIUM_HUD_VISIBLE="false",
               GALLIUM_HUD_PERIOD="1", GALLIUM_HUD_DUMP_DIR=hud)
    # The clips' own timing says 30 pictures a second, which outweighs -framerate: the
    # timestamps are set afresh so that ffplay shows the rate asked, as the client is sent it.
    player = subprocess.Popen(["ffplay", "-hide_banner", "-loglevel", "error", "-an", "-x", "1280", "-y", "720",
                               "-framerate", str(fps), "-f", "hevc" if codec == "h265" else "h264",
                               "-i", clip, "-vf", "setpts=N/(%d*TB)" % fps], env=env, stdin=subprocess.DEVNULL)
    try:
        time.sleep(warm)
        if player.poll() is not None:
            raise road.JourneyFailure("ffplay ended at once")
        before = len(hud_rates(os.path.join(hud, "fps")))
        cpu = measure(player.pid, seconds)
        rates = hud_rates(os.path.join(hud, "fps"))[before:]
        parts, whole = memory(player.pid)
        return {"cpu": cpu, "drawn": statistics.mean(rates) if rates else float("nan"), "parts": parts,
                "whole": whole, "threads": threads(player.pid)}
    finally:
        player.terminate()
        player.wait(10)


def table(name, run):
    lines = ["%s: Rss %d MB, Pss %d MB, anonymous %d MB, %d threads" % (
        name, run["whole"].get("Rss", 0) // 1024, run["whole"].get("Pss", 0) // 1024,
        run["whole"].get("Anonymous", 0) // 1024, run["threads"])]
    for part, figures in sorted(run["parts"].items(), key=lambda p: -p[1]["rss"]):
        lines.append("  %-32s %7.1f MB Rss %7.1f MB Pss %4d maps" % (part, figures["rss"] / 1024,
                                                                  figures["pss"] / 1024, figures["maps"]))
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--warm", type=float, default=5, help="seconds of stream before the span")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--fps", type=int, default=60)
    parser.add_argument("--codec", choices=("h264", "h265"), default="h265")
    parser.add_argument("--smaps", help="file for the last run's tables by part")
    parser.add_argument("--program", help="the client's program (default: BUILD/app/ZervaClient), e.g. a profiler's "
                        "wrapper beside it; its figures are then the wrapper's")
    parser.add_argument("--keep", help="folder for the runs' logs (else a temporary one, removed)")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        road.die("window_stream_bench: no display (run it under scripts/xvfb-test --screen 1280x720x24)")
    build = os.path.abspath(args.build)
    clip = os.path.join(build, "tests", "media", "clips", "%s_1280x720.es" % args.codec)
    for need in (clip, os.path.join(build, "app", "ZervaClient")):
        if not os.path.exists(need):
            road.die("window_stream_bench: %s is missing" % need)
    if not shutil.which("ffplay"):
        road.die("window_stream_bench: ffplay is missing")
    work = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(prefix="zerva-stream-bench.")
    clients, players, loads = [], [], []
    try:
        # ffplay cannot seek back in an elementary stream to loop it: it gets the clip again and
        # again in one file (each copy starts on a key frame with its parameter sets), long
        # enough for the warm-up and the span.
        os.makedirs(work, exist_ok=True)
        long_clip = os.path.join(work, "clip.es")
        with open(clip, "rb") as f:
            one = f.read()
        with open(long_clip, "wb") as f:
            # Pictures in one copy: its access-unit delimiters.
            pictures = max(1, one.count(b"\x00\x00\x01\x46" if args.codec == "h265" else b"\x00\x00\x01\x09"))
            for _ in range(int((args.warm + args.seconds + 5) * args.fps / pictures) + 2):
                f.write(one)
        for number in range(args.runs):
            loads.append(load())
            clients.append(client_run(build, os.path.join(work, "run%d" % number), args.fps, args.codec, args.warm,
                                      args.seconds, args.program))
            players.append(ffplay_run(long_clip, args.fps, args.codec, args.warm, args.seconds,
                                      os.path.join(work, "run%d" % number)))
            loads.append(load())
            print("run %d: client %.3f cpu-s/s (%.1f pictures/s, %.1f draws/s, %.1f ticks/s, %d MB), ffplay %.3f cpu-s/s "
                  "(%.1f draws/s, %d MB), ratio %.3f" % (number + 1, clients[-1]["cpu"], clients[-1]["pictures"],
                                                         clients[-1]["drawn"], clients[-1]["ticks"],
                                  clients[-1]["whole"].get("Rss", 0) // 1024, players[-1]["cpu"], players[-1]["drawn"],
                                  players[-1]["whole"].get("Rss", 0) // 1024, clients[-1]["cpu"] / players[-1]["cpu"]),
                  flush=True)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    median = statistics.median
    ratios = [c["cpu"] / p["cpu"] for c, p in zip(clients, players) if p["cpu"] > 0]
    print("%s 1280x720 at %d fps, %d runs of %.0f s, load %s on %d cores" % (
        args.codec, args.fps, args.runs, args.seconds, "/".join(loads), os.cpu_count()))
    print("client: %.3f cpu-s/s, %.1f pictures/s, %.1f draws/s, %.1f ticks/s, %d MB resident (medians)" % (
        median(c["cpu"] for c in clients), median(c["pictures"] for c in clients),
        median(c["drawn"] for c in clients), median(c["ticks"] for c in clients),
        median(c["whole"].get("Rss", 0) for c in clients) // 1024))
    print("ffplay: %.3f cpu-s/s, %.1f draws/s, %d MB resident (medians)" % (
        median(p["cpu"] for p in players), median(p["drawn"] for p in players),
        median(p["whole"].get("Rss", 0) for p in players) // 1024))
    print("ratio: %.3f (median of the runs' ratios)" % median(ratios))
    # Each draws what it can keep up with: the cost of one drawn frame, beside the other's.
    per_draw = [(c["cpu"] / c["drawn"]) / (p["cpu"] / p["drawn"]) for c, p in zip(clients, players)
                if c["drawn"] > 0 and p["drawn"] > 0 and p["cpu"] > 0]
    if per_draw:
        print("ratio per draw: %.3f (median of the runs' CPU-s per drawn frame, client / ffplay)" % median(per_draw))
    tables = table("client", clients[-1]) + "\n" + table("ffplay", players[-1])
    print(tables)
    if args.smaps:
        with open(args.smaps, "w") as f:
            f.write(tables + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
