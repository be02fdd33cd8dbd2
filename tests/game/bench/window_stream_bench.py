#!/usr/bin/env python3
"""The client streaming a game in its window beside ffmpeg showing the same clip and playing the
same sound, its pictures in an SDL2 window (`ffmpeg -re ... -f sdl2`, or ffplay), on the same X server (run it
under scripts/xvfb-test: Mesa's software GL, so every figure is CPU work).

    scripts/xvfb-test --screen 1280x720x24 tests/game/bench/window_stream_bench.py [--build BUILD]
        [--seconds 10] [--runs 3] [--fps 60] [--codec h265] [--reference ffmpeg|ffplay] [--no-headless]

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

Each figure stands beside its reference, with the ratio: the CPU of a shown picture (the
client's CPU over the pictures its frames showed, ffmpeg's over the frames it presented) and the
pictures each showed a second; the memory (Rss); and the heap allocations per picture of each
thread, counted by the allocation counter preloaded into both programs
(libzerva_allocation_counter.so beside this bench's build), beside the headless figures of
game_stream_bench's BM_Stream for the same codec (the UI thread's allocations per engine frame,
the video thread's outside the decoder and in FFmpeg).

Build ZervaClient and zerva_local_service_main first.
"""

import argparse
import json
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


# ---- Heap allocations per thread -------------------------------------------------------

def allocation_counter(build):
    """The preloaded counter, when it was built (not beside the sanitizers)."""
    path = os.path.join(build, "tests", "game", "bench", "libzerva_allocation_counter.so")
    return path if os.path.exists(path) else None


def counter_env(counter, report):
    return {"LD_PRELOAD": counter, "ZERVA_ALLOCATION_REPORT": report} if counter else {}


def allocation_report(path):
    """(seconds on the monotonic clock, {tid: allocations}) of the counter's last report."""
    at, counts = None, {}
    try:
        with open(path) as f:
            for line in f:
                key, value = line.split()
                if key == "at":
                    at = int(value) / 1e9
                else:
                    counts[key] = int(value)
    except (OSError, ValueError):
        return None, {}
    return at, counts


def next_allocation_report(path, after=None, timeout=10):
    """The first report written after `after` (its time), waiting for the program's next one."""
    found = {}

    def fresh():
        found["report"] = allocation_report(path)
        return found["report"][0] is not None and (after is None or found["report"][0] > after)

    road.wait_until(fresh, timeout, "the allocation report")
    return found["report"]


def thread_names(pid):
    names = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/comm" % (pid, tid)) as f:
                names[tid] = f.read().strip()
        except OSError:
            pass
    names[str(pid)] = "UI thread (main)"
    return names


def allocations_per_second(before, after, names):
    """Allocations a second by thread name over the span between two reports (threads of one
    name, a pool's, summed; 'all' the whole process)."""
    span = after[0] - before[0]
    rates, members = {}, {}
    if span <= 0:
        return rates
    for tid, count in after[1].items():
        name = names.get(tid, "(ended threads)")
        made = (count - before[1].get(tid, 0)) / span
        rates[name] = rates.get(name, 0.0) + made
        members[name] = members.get(name, 0) + (1 if made > 0 else 0)
    # Threads that share a name (unnamed ones take the program's) are told apart by their number.
    rates = {("%s (%d threads)" % (name, members[name]) if members[name] > 1 else name): rate
             for name, rate in rates.items()}
    rates["all"] = sum(after[1].values()) / span - sum(before[1].values()) / span
    return rates


def headless_allocations(build, codec):
    """game_stream_bench's allocations of BM_Stream for the codec on the planes, headless."""
    bench = os.path.join(build, "tests", "game", "bench", "game_stream_bench")
    if not os.path.exists(bench):
        return {}
    env = dict(os.environ, ZERVA_HEADLESS="1", SDL_AUDIODRIVER="dummy", ZERVA_BENCH_SECONDS="6")
    env.pop("DISPLAY", None)
    run = subprocess.run([bench, "--benchmark_filter=^BM_Stream/%d/" % (265 if codec == "h265" else 264),
                          "--benchmark_format=json"], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         timeout=300)
    try:
        results = json.loads(run.stdout.decode("utf-8", "replace"))["benchmarks"]
    except (ValueError, KeyError):
        return {}
    for result in results:
        if "planes" in result.get("label", ""):
            return {k: v for k, v in result.items() if k.startswith("allocs_per_")}
    return {}


class Args:
    """What pages.Journey takes of the command line."""

    def __init__(self, client, service, out):
        self.client, self.service, self.out, self.journey = client, service, out, "window_stream_bench"


def client_run(build, out, fps, codec, warm, seconds, program=None):
    report = os.path.join(out, "frames")
    allocations = os.path.join(out, "client-allocations")
    os.environ["ZERVA_FRAME_REPORT"] = report
    j = pages.Journey(Args(program or os.path.join(build, "app", "ZervaClient"),
                           os.path.join(build, "tests", "servers", "local", "zerva-local-service"), out))
    counter = allocation_counter(build)
    j.client.extra_env = counter_env(counter, allocations)
    lay_out = j.client.lay_out_home

    def with_stream_settings(token=True):
        lay_out(token)
        with open(os.path.join(j.client.config, "ZervaClient", "UserDefault.txt"), "a", encoding="utf-8") as f:
            f.write("UserPreFile_CustomHackTestFPS=%d\n" % fps)
            f.write("UserProfile_OptionDecoderType=%d\n" % (0 if codec == "h265" else 1))
            # The 720p picture, as the reference plays the 1280 x 720 clip: at the default size the
            # stream would be 1024 x 576, less to decode and scaled up to the window.
            f.write("UserProfile_OptionDisplaySize=3\n")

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
        allocs_before = next_allocation_report(allocations) if counter else None
        cpu = measure(pid, seconds)
        # The report is rewritten once a second: its next copy covers the span.
        road.wait_until(lambda: frame_counts(report)["ticks"] > counts_before["ticks"] + 1, 10, "the frame report")
        counts_after = frame_counts(report)
        allocs = {}
        if counter:
            allocs_after = next_allocation_report(allocations, allocs_before[0])
            allocs = allocations_per_second(allocs_before, allocs_after, thread_names(pid))
        parts, whole = memory(pid)
        return {"cpu": cpu, "drawn": (counts_after["drawn"] - counts_before["drawn"]) / seconds,
                "pictures": (counts_after["requests"] - counts_before["requests"]) / seconds,
                "shown": (counts_after.get("pictures", 0) - counts_before.get("pictures", 0)) / seconds,
                "ticks": (counts_after["ticks"] - counts_before["ticks"]) / seconds, "parts": parts,
                "whole": whole, "threads": threads(pid), "allocs": allocs}
    finally:
        j.finish()


def hud_rates(path):
    """The frame rates Mesa's HUD has written to its dump file so far, one a period."""
    try:
        with open(path) as f:
            return [float(line) for line in f.read().split()]
    except (OSError, ValueError):
        return []


def reference_command(reference, clip, tone, fps, codec):
    # The clips' own timing says 30 pictures a second, which outweighs -framerate: the
    # timestamps are set afresh so that the reference shows the rate asked, as the client is sent it.
    video = ["-framerate", str(fps), "-f", "hevc" if codec == "h265" else "h264", "-i", clip]
    pace = ["-vf", "setpts=N/(%d*TB)" % fps]
    if reference == "ffplay":
        return ["ffplay", "-hide_banner", "-loglevel", "error", "-an", "-x", "1280", "-y", "720"] + video + pace
    # ffmpeg at the stream's pace: the pictures to an SDL2 window and the stream's sound
    # decoded beside them (ffmpeg has no SDL output for sound; the client's goes to SDL's
    # dummy driver, which only takes it). Each is paced by its filter on its new timestamps:
    # -re would read the clip at its own 30 a second, and at 30 a second every other
    # picture would share a time with the one before and be dropped (hence -r too).
    command = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin"] + video
    if tone:
        command += ["-stream_loop", "-1", "-i", tone]
    command += ["-map", "0:v", "-vf", "setpts=N/(%d*TB),realtime" % fps, "-r", str(fps), "-pix_fmt", "yuv420p",
                "-window_size", "1280x720", "-f", "sdl2", "stream"]
    if tone:
        command += ["-map", "1:a", "-af", "arealtime", "-f", "null", "-"]
    return command


def reference_run(reference, clip, tone, fps, codec, warm, seconds, out, counter):
    # Mesa's HUD, hidden, writes the reference's presented frames a second to a file: what it draws.
    hud = os.path.join(out, "%s-hud" % reference)
    os.makedirs(hud, exist_ok=True)
    allocations = os.path.join(out, "%s-allocations" % reference)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", GALLIUM_HUD="fps", GALLIUM_HUD_VISIBLE="false",
               GALLIUM_HUD_PERIOD="1", GALLIUM_HUD_DUMP_DIR=hud, LIBGL_ALWAYS_SOFTWARE="1",
               **counter_env(counter, allocations))
    env.pop("ZERVA_FRAME_REPORT", None)
    player = subprocess.Popen(reference_command(reference, clip, tone, fps, codec), env=env,
                              stdin=subprocess.DEVNULL)
    try:
        time.sleep(warm)
        if player.poll() is not None:
            raise road.JourneyFailure("%s ended at once" % reference)
        before = len(hud_rates(os.path.join(hud, "fps")))
        allocs_before = next_allocation_report(allocations) if counter else None
        cpu = measure(player.pid, seconds)
        rates = hud_rates(os.path.join(hud, "fps"))[before:]
        allocs = {}
        if counter:
            allocs = allocations_per_second(allocs_before, next_allocation_report(allocations, allocs_before[0]),
                                            thread_names(player.pid))
        parts, whole = memory(player.pid)
        drawn = statistics.mean(rates) if rates else float("nan")
        return {"cpu": cpu, "drawn": drawn, "shown": drawn, "parts": parts, "whole": whole,
                "threads": threads(player.pid), "allocs": allocs}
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


def allocation_lines(name, runs):
    """The allocations per shown picture of each thread that made one a second or more (medians
    of the runs)."""
    per_thread = {}
    for run in runs:
        shown = run.get("shown") or 0
        if not run.get("allocs") or not shown > 0:
            continue
        for thread, rate in run["allocs"].items():
            if thread == "all" or rate >= 1.0:
                per_thread.setdefault(thread, []).append(rate / shown)
    if not per_thread:
        return []
    lines = ["%s allocations per shown picture (medians of %d runs):" % (name, len(per_thread.get("all", [])))]
    for thread, values in sorted(per_thread.items(), key=lambda t: (t[0] != "all", -statistics.median(t[1]))):
        lines.append("  %-28s %8.2f" % ("whole process" if thread == "all" else thread, statistics.median(values)))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--warm", type=float, default=5, help="seconds of stream before the span")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--fps", type=int, default=60)
    parser.add_argument("--codec", choices=("h264", "h265"), default="h265")
    parser.add_argument("--reference", choices=("ffmpeg", "ffplay"), default="ffmpeg",
                        help="ffmpeg -re ... -f sdl2 with the sound decoded beside (default), or ffplay without sound")
    parser.add_argument("--no-headless", action="store_true", help="leave out game_stream_bench's headless counts")
    parser.add_argument("--smaps", help="file for the last run's tables by part")
    parser.add_argument("--program", help="the client's program (default: BUILD/app/ZervaClient), e.g. a profiler's "
                        "wrapper beside it; its figures are then the wrapper's")
    parser.add_argument("--keep", help="folder for the runs' logs (else a temporary one, removed)")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        road.die("window_stream_bench: no display (run it under scripts/xvfb-test --screen 1280x720x24)")
    build = os.path.abspath(args.build)
    clip = os.path.join(build, "tests", "media", "clips", "%s_1280x720.es" % args.codec)
    tone = os.path.join(build, "tests", "media", "clips", "tone_440.aac")
    for need in (clip, os.path.join(build, "app", "ZervaClient")):
        if not os.path.exists(need):
            road.die("window_stream_bench: %s is missing" % need)
    if not shutil.which(args.reference):
        road.die("window_stream_bench: %s is missing" % args.reference)
    counter = allocation_counter(build)
    if not counter:
        print("window_stream_bench: no allocation counter in %s (a sanitizer build?): no allocation figures" % build)
    work = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(prefix="zerva-stream-bench.")
    clients, players, loads = [], [], []
    ref = args.reference
    try:
        # The reference cannot seek back in an elementary stream to loop it: it gets the clip
        # again and again in one file (each copy starts on a key frame with its parameter sets),
        # long enough for the warm-up and the span.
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
            players.append(reference_run(ref, long_clip, tone if os.path.exists(tone) else None, args.fps,
                                         args.codec, args.warm, args.seconds, os.path.join(work, "run%d" % number),
                                         counter))
            loads.append(load())
            c, p = clients[-1], players[-1]
            print("run %d: client %.3f cpu-s/s (%.1f pictures/s sent, %.1f shown, %.1f draws/s, %.1f ticks/s, %d MB), "
                  "%s %.3f cpu-s/s (%.1f pictures/s shown, %d MB), ratio %.3f" % (
                      number + 1, c["cpu"], c["pictures"], c["shown"], c["drawn"], c["ticks"],
                      c["whole"].get("Rss", 0) // 1024, ref, p["cpu"], p["drawn"], p["whole"].get("Rss", 0) // 1024,
                      c["cpu"] / p["cpu"] if p["cpu"] > 0 else float("nan")), flush=True)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    headless = {} if args.no_headless or not counter else headless_allocations(build, args.codec)
    median = statistics.median
    ratios = [c["cpu"] / p["cpu"] for c, p in zip(clients, players) if p["cpu"] > 0]
    print("%s 1280x720 at %d fps beside %s, %d runs of %.0f s, load %s on %d cores" % (
        args.codec, args.fps, ref, args.runs, args.seconds, "/".join(loads), os.cpu_count()))
    print("client: %.3f cpu-s/s, %.1f pictures/s sent, %.1f shown, %.1f draws/s, %.1f ticks/s, %d MB resident (medians)"
          % (median(c["cpu"] for c in clients), median(c["pictures"] for c in clients),
             median(c["shown"] for c in clients), median(c["drawn"] for c in clients),
             median(c["ticks"] for c in clients), median(c["whole"].get("Rss", 0) for c in clients) // 1024))
    print("%s: %.3f cpu-s/s, %.1f pictures/s shown, %d MB resident (medians)" % (
        ref, median(p["cpu"] for p in players), median(p["drawn"] for p in players),
        median(p["whole"].get("Rss", 0) for p in players) // 1024))
    print("ratio: %.3f (median of the runs' ratios of CPU a second)" % median(ratios))
    # Each shows what it can keep up with: the cost of one shown picture, beside the other's.
    per_picture = [((c["cpu"] / c["shown"]) * 1000, (p["cpu"] / p["shown"]) * 1000) for c, p in zip(clients, players)
                   if c["shown"] > 0 and p["shown"] > 0 and p["cpu"] > 0]
    if per_picture:
        print("CPU per shown picture: client %.2f ms, %s %.2f ms, ratio %.3f (medians; the ratio the median of the "
              "runs')" % (median(c for c, _ in per_picture), ref, median(r for _, r in per_picture),
                          median(c / r for c, r in per_picture)))
    print("pictures shown a second: client %.1f, %s %.1f, of %d sent" % (
        median(c["shown"] for c in clients), ref, median(p["shown"] for p in players), args.fps))
    per_draw = [(c["cpu"] / c["drawn"]) / (p["cpu"] / p["drawn"]) for c, p in zip(clients, players)
                if c["drawn"] > 0 and p["drawn"] > 0 and p["cpu"] > 0]
    if per_draw:
        print("ratio per draw: %.3f (median of the runs' CPU-s per drawn frame, client / %s)" % (median(per_draw), ref))
    rss = [c["whole"].get("Rss", 0) / p["whole"].get("Rss", 1) for c, p in zip(clients, players)]
    print("memory: client %d MB, %s %d MB resident, ratio %.3f (medians)" % (
        median(c["whole"].get("Rss", 0) for c in clients) // 1024, ref,
        median(p["whole"].get("Rss", 0) for p in players) // 1024, median(rss)))
    for line in allocation_lines("client", clients) + allocation_lines(ref, players):
        print(line)
    if headless:
        print("headless (game_stream_bench BM_Stream, %s planes): %s" % (args.codec, ", ".join(
            "%s %.2f" % (k[len("allocs_per_"):], v) for k, v in sorted(headless.items()))))
    tables = table("client", clients[-1]) + "\n" + table(ref, players[-1])
    print(tables)
    if args.smaps:
        with open(args.smaps, "w") as f:
            f.write(tables + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
