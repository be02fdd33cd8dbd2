#!/usr/bin/env python3
"""The client at rest on pages other than the home page, in its window (run it under
scripts/xvfb-test: Mesa's software GL, so every figure is CPU work).

    scripts/xvfb-test --screen 1280x720x24 tests/engine/window/bench/idle_pages_bench.py [--build BUILD]
        [--seconds 10] [--warm 5] [--runs 3] [--pages tasks,queue,rooms,watch,layouts,vip]

The client signs in as the demo player against the local service and opens a page the way the
journeys do: "tasks" the DAILY TASKS tile (the tasks page and its rows), "queue" 星际突击's
detail page and its start (the queue page, its member list and its refresh every three
seconds), "rooms" and "watch" the ROOMS and WATCH tiles of the 对战 tab (the room list and its
refresh every 10 s, the games to watch and their refresh every 15 s), "layouts" the SOFT PAD
tile at the end of the 我的 tab (the on-screen controller's layouts and their preview), "vip" the
VIP tile of 我的 (the privilege page, whose privilege is a web page in a web view: the web
engine's part of the loop at rest; the web engine's own processes are not the client's and not
counted). Once the page is ready and a warm-up has passed, its CPU seconds per second are taken
over the span, with the ticks it ran and the frames it drew (its ZERVA_FRAME_REPORT). Each run
starts the client afresh; the medians and the machine's load are printed.

Build ZervaClient and zerva_local_service_main first.
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "journey"))
sys.path.insert(0, os.path.join(ROOT, "tests", "game", "bench"))

import pages  # noqa: E402  (the journeys' own roads to the pages)
import road  # noqa: E402
from window_stream_bench import Args, cpu_seconds, frame_counts, load  # noqa: E402  (the same counting)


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


def open_vip(j):
    j.open_tab(pages.TAB_MINE)
    since = j.open_tile(pages.TILE_VIP, "VipPrerogativeScene")
    j.client.log.wait(r'WebView: "[^"]*" loaded', 30, "the privilege's page to load", since=since)
    j.client.wait_quiet()
    j.window.settled(j.window.box(*pages.VIP_PAGE_VIEW))


# A page: what the service is started with, and the road to the page.
PAGES = {"tasks": (nothing, open_tasks), "queue": (queue_long, open_queue), "rooms": (nothing, open_rooms),
         "watch": (nothing, open_watch), "layouts": (nothing, open_layouts), "vip": (nothing, open_vip)}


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
        return {"cpu": cpu, "ticks": after["ticks"] - before["ticks"], "drawn": after["drawn"] - before["drawn"]}
    finally:
        j.finish()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--warm", type=float, default=5, help="seconds on the ready page before the span")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--pages", default="tasks,queue,vip")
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
    try:
        for page in chosen:
            runs, loads = [], [load()]
            for number in range(args.runs):
                runs.append(run(build, os.path.join(work, "%s%d" % (page, number)), page, args.warm, args.seconds))
                loads.append(load())
                print("%s run %d: %.3f cpu-s/s, %d ticks and %d frames drawn in %g s" % (
                    page, number + 1, runs[-1]["cpu"], runs[-1]["ticks"], runs[-1]["drawn"], args.seconds), flush=True)
            print("%s page at rest (median of %d): %.3f cpu-s/s, %d ticks and %d frames drawn in %g s; load %s-%s"
                  % (page, len(runs), statistics.median(r["cpu"] for r in runs),
                     statistics.median(r["ticks"] for r in runs), statistics.median(r["drawn"] for r in runs),
                     args.seconds, min(loads, key=float), max(loads, key=float)), flush=True)
    finally:
        if not args.keep and work.startswith(tempfile.gettempdir()):
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
