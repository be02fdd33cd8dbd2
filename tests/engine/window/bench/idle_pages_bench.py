#!/usr/bin/env python3
"""The client at rest on pages other than the home page, in its window (run it under
scripts/xvfb-test: Mesa's software GL, so every figure is CPU work).

    scripts/xvfb-test --screen 1280x720x24 tests/engine/window/bench/idle_pages_bench.py [--build BUILD]
        [--seconds 10] [--warm 5] [--runs 3] [--pages home,detail,tasks,queue,rooms,watch,layouts,vip,chat_away]
        [--memory]

The client signs in as the demo player against the local service and opens a page the way the
journeys do: "home" stays on the home page, "detail" opens 星际突击's detail page (its pictures,
comments and rankings), "tasks" the DAILY TASKS tile (the tasks page and its rows), "queue" 星际突击's
detail page and its start (the queue page, its member list and its refresh every three
seconds), "rooms" and "watch" the ROOMS and WATCH tiles of the 对战 tab (the room list and its
refresh every 10 s, the games to watch and their refresh every 15 s), "layouts" the SOFT PAD
tile at the end of the 我的 tab (the on-screen controller's layouts and their preview), "vip" the
VIP tile of 我的 (the privilege page, whose privilege is a web page in a web view: the web
engine's part of the loop at rest; the web engine's own processes are not the client's and not
counted), "chat_away" the chat dialog from the header's message icon, on the friend's conversation,
and then the messaging server taken away (SIGUSR1 to the service): the link tries again and again
over the span, after pauses that double, while nothing the dialog shows changes. Once the page is ready and a warm-up has passed, its CPU seconds per second are taken
over the span, with the ticks it ran and the frames it drew (its ZERVA_FRAME_REPORT), and its
memory at the span's end (Rss, and by part from /proc/PID/smaps, with the textures its report counts
on the GPU and in the texture cache). Each run starts the client
afresh; the medians and the machine's load are printed.

--memory measures two references in the same run, each the same span after the same warm-up, and
prints each page's memory beside them with the ratios: ffplay showing a 1280 x 720 still picture
at 30 frames a second (a player's least for a picture in a window), and a bare SDL2 window with the
client's GL context and nothing drawn in it (build/tests/engine/window/bare_gl_window: the floor
of any window on this GL); --smaps FILE writes the last run's tables by part of each.

Build ZervaClient and zerva_local_service_main first.
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "journey"))
sys.path.insert(0, os.path.join(ROOT, "tests", "game", "bench"))

import pages  # noqa: E402  (the journeys' own roads to the pages)
import road  # noqa: E402
from window_stream_bench import Args, cpu_seconds, frame_counts, load, memory, table  # noqa: E402  (the same counting)


def open_tasks(j):
    j.open_tile(pages.TILE_TASKS, "TasksScene")


def queue_long(j):
    # The demo's queue moves on only after these seconds: the player stays queued for the span.
    j.service.extra_args = ["--queue-seconds", "600"]


def open_queue(j):
    pages.open_game_detail(j, pages.LIST_FIRST_TILE)
    pages.start_from_detail(j)
    j.wait_scene("GameQueueScene", 30)
    j.page_ready()


def open_rooms(j):
    j.open_tab(pages.TAB_BATTLE)
    j.open_tile(pages.TILE_ROOMS, "RoomScene")


def open_watch(j):
    j.open_tab(pages.TAB_BATTLE)
    j.open_tile(pages.TILE_WATCH, "ObverseListScene")


def open_layouts(j):
    j.open_tab(pages.TAB_MINE)
    j.window.click(*pages.TAB_MINE)  # the title's click takes its page back to its start
    pages.scroll_tab_to_end(j)
    j.open_tile(pages.TILE_SOFT_PAD, "SoftControllerManagementScene")


def nothing(j):
    return None


def open_detail(j):
    pages.open_game_detail(j, pages.LIST_FIRST_TILE)
    j.client.wait_quiet()


def open_vip(j):
    j.open_tab(pages.TAB_MINE)
    since = j.open_tile(pages.TILE_VIP, "VipPrerogativeScene")
    j.client.log.wait(r'WebView: "[^"]*" loaded', 30, "the privilege's page to load", since=since)
    j.client.wait_quiet()
    j.window.settled(j.window.box(*pages.VIP_PAGE_VIEW))


def open_chat_away(j):
    j.client.log.set_mark()
    j.window.click(*pages.HEADER_MESSAGES)
    j.client.wait_dialog("ChatMessageDialog", 20)
    j.client.log.wait(r"chat friend list", 20, "the chat dialog's friends")
    j.client.wait_quiet()
    j.window.settled()
    j.client.log.set_mark()
    os.kill(j.service.process.pid, signal.SIGUSR1)
    # The loss, and the first try after it: the tries from then on are what the span counts.
    j.client.log.wait(r"TIM link: next sign-in in", 20, "the messaging link to lose its server")
    j.client.log.wait(r"TIM link: next sign-in in", 30, "the link's first try to fail")


# A page: what the service is started with, and the road to the page.
PAGES = {"home": (nothing, nothing), "detail": (nothing, open_detail), "tasks": (nothing, open_tasks), "queue": (queue_long, open_queue), "rooms": (nothing, open_rooms),
         "watch": (nothing, open_watch), "layouts": (nothing, open_layouts), "vip": (nothing, open_vip),
         "chat_away": (nothing, open_chat_away)}


# The client's own count of what its pictures hold at the span's end (its frame report).
TEXTURE_FIGURES = ("gpu_textures", "gpu_texture_kb", "cached_textures", "cached_pixel_kb")


def texture_line(page, runs):
    figures = {key: statistics.median(r["textures"][key] for r in runs) for key in TEXTURE_FIGURES}
    return ("%s page textures (medians): %d on the GPU holding %.1f MB (the software GL's copies), %d in the "
            "texture cache holding %.1f MB of pixels in memory" % (
                page, figures["gpu_textures"], figures["gpu_texture_kb"] / 1024, figures["cached_textures"],
                figures["cached_pixel_kb"] / 1024))


def run(build, out, page, warm, seconds):
    report = os.path.join(out, "frames")
    os.environ["ZERVA_FRAME_REPORT"] = report
    j = pages.Journey(Args(os.path.join(build, "app", "ZervaClient"),
                           os.path.join(build, "tests", "servers", "local", "zerva-local-service"), out))
    prepare, reach = PAGES[page]
    prepare(j)
    try:
        j.start()
        j.home_ready()
        reach(j)
        pid = j.client.process.pid
        time.sleep(warm)
        before = frame_counts(report)
        cpu_before, began = cpu_seconds(pid), time.monotonic()
        time.sleep(seconds)
        cpu = (cpu_seconds(pid) - cpu_before) / (time.monotonic() - began)
        # The report is rewritten at a tick a second or more after the last (a resting loop writes
        # when it wakes): a second more lets the page's own timers bring it up to the span's end.
        time.sleep(1.1)
        after = frame_counts(report)
        parts, whole = memory(pid)
        return {"cpu": cpu, "ticks": after["ticks"] - before["ticks"], "drawn": after["drawn"] - before["drawn"],
                "parts": parts, "whole": whole, "threads": len(os.listdir("/proc/%d/task" % pid)),
                "textures": {key: after.get(key, 0) for key in TEXTURE_FIGURES}}
    finally:
        j.finish()


def reference_run(command, warm, seconds, env=None):
    """A reference program's CPU and memory over the same span after the same warm-up."""
    process = subprocess.Popen(command, env=dict(os.environ, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1",
                                                 **(env or {})), stdin=subprocess.DEVNULL)
    try:
        time.sleep(warm)
        if process.poll() is not None:
            road.die("idle_pages_bench: %s ended at once" % command[0])
        cpu_before, began = cpu_seconds(process.pid), time.monotonic()
        time.sleep(seconds)
        cpu = (cpu_seconds(process.pid) - cpu_before) / (time.monotonic() - began)
        parts, whole = memory(process.pid)
        return {"cpu": cpu, "parts": parts, "whole": whole, "threads": len(os.listdir("/proc/%d/task" % process.pid))}
    finally:
        process.terminate()
        process.wait(10)


def references(build, work, warm, seconds, runs):
    still = os.path.join(work, "still.png")
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=1280x720",
                    "-frames:v", "1", still], check=True)
    ffplay = ["ffplay", "-hide_banner", "-loglevel", "error", "-an", "-x", "1280", "-y", "720", "-f", "lavfi", "-i",
              "movie=%s,loop=loop=-1:size=1,setpts=N/30/TB" % still]
    bare = [os.path.join(build, "tests", "engine", "window", "bare_gl_window")]
    if not os.path.exists(bare[0]):
        road.die("idle_pages_bench: %s is missing (build bare_gl_window)" % bare[0])
    found = {"still": [], "bare": []}
    for _ in range(runs):
        found["still"].append(reference_run(ffplay, warm, seconds))
        found["bare"].append(reference_run(bare, warm, seconds))
    return found


def rss_mb(run):
    return run["whole"].get("Rss", 0) / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--warm", type=float, default=5, help="seconds on the ready page before the span")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--pages", default="tasks,queue,vip")
    parser.add_argument("--memory", action="store_true",
                        help="the memory references beside the pages: ffplay's still picture and a bare SDL2 GL window")
    parser.add_argument("--smaps", help="with --memory: file for the last run's tables by part")
    parser.add_argument("--keep", help="folder for the runs' logs (else a temporary one, removed)")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        road.die("idle_pages_bench: no display (run it under scripts/xvfb-test --screen 1280x720x24)")
    build = os.path.abspath(args.build)
    if not os.path.exists(os.path.join(build, "app", "ZervaClient")):
        road.die("idle_pages_bench: %s has no app/ZervaClient" % build)
    chosen = [p for p in args.pages.split(",") if p]
    for page in chosen:
        if page not in PAGES:
            road.die("idle_pages_bench: no page %r (%s)" % (page, ", ".join(sorted(PAGES))))
    work = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(prefix="zerva-idle-pages.")
    os.makedirs(work, exist_ok=True)
    tables = []
    try:
        refs = references(build, work, args.warm, args.seconds, args.runs) if args.memory else None
        if refs:
            still = statistics.median(rss_mb(r) for r in refs["still"])
            bare = statistics.median(rss_mb(r) for r in refs["bare"])
            print("references (median of %d): ffplay's still picture %.0f MB (%.3f cpu-s/s), bare SDL2 GL window %.0f MB"
                  % (args.runs, still, statistics.median(r["cpu"] for r in refs["still"]), bare), flush=True)
            tables += [table("ffplay still picture", refs["still"][-1]), table("bare SDL2 GL window", refs["bare"][-1])]
        for page in chosen:
            runs, loads = [], [load()]
            for number in range(args.runs):
                runs.append(run(build, os.path.join(work, "%s%d" % (page, number)), page, args.warm, args.seconds))
                loads.append(load())
                print("%s run %d: %.3f cpu-s/s, %d ticks and %d frames drawn in %g s, %.0f MB resident" % (
                    page, number + 1, runs[-1]["cpu"], runs[-1]["ticks"], runs[-1]["drawn"], args.seconds,
                    rss_mb(runs[-1])), flush=True)
            print("%s page at rest (median of %d): %.3f cpu-s/s, %d ticks and %d frames drawn in %g s, %.0f MB "
                  "resident; load %s-%s" % (page, len(runs), statistics.median(r["cpu"] for r in runs),
                                            statistics.median(r["ticks"] for r in runs),
                                            statistics.median(r["drawn"] for r in runs), args.seconds,
                                            statistics.median(rss_mb(r) for r in runs), min(loads, key=float),
                                            max(loads, key=float)), flush=True)
            print(texture_line(page, runs), flush=True)
            if refs:
                page_mb = statistics.median(rss_mb(r) for r in runs)
                print("%s page memory: %.0f MB, %.3f x ffplay's still picture (%.0f MB), %.3f x the bare GL window "
                      "(%.0f MB)" % (page, page_mb, page_mb / still, still, page_mb / bare, bare), flush=True)
                tables.append(table("%s page" % page, runs[-1]))
        if tables:
            print("\n".join(tables))
            if args.smaps:
                with open(args.smaps, "w") as f:
                    f.write("\n".join(tables) + "\n")
    finally:
        if not args.keep and work.startswith(tempfile.gettempdir()):
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
