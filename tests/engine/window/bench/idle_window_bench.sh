#!/usr/bin/env bash
# The client at rest beside ffmpeg's player showing a still picture, on the
# same X server (run it under scripts/xvfb-test: Mesa's software GL, so
# every figure is CPU work): each program's CPU seconds per second over the
# same span after the same warm-up, and the frames the client drew and the
# ticks it ran in that span (its ZERVA_FRAME_REPORT).
#   scripts/xvfb-test tests/engine/window/bench/idle_window_bench.sh [BUILD_DIR] [SECONDS]
# The client shows the demo player's home page against the local service
# (scripts/run-local; build ZervaClient and zerva_local_service_main); the
# reference is ffplay showing one 1280 x 720 picture at 30 frames a second.
# ZERVA_BENCH_WARMUP sets the seconds before the span (default 20: the
# sign-in and the home page's pictures arrive in them).
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-10}"
warm="${ZERVA_BENCH_WARMUP:-20}"
client="$build/app/ZervaClient"
service="$build/tests/servers/local/zerva-local-service"
for program in "$client" "$service" ffplay ffmpeg; do
  command -v "$program" >/dev/null || { echo "idle_window_bench: $program is missing" >&2; exit 2; }
done
[[ -n "${DISPLAY:-}" ]] || { echo "idle_window_bench: no display (run it under scripts/xvfb-test)" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/zerva-idle-bench.XXXXXX")"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf -- "$work"
}
trap cleanup EXIT

hz="$(getconf CLK_TCK)"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
load() { awk '{ print $1 }' /proc/loadavg; }

# CPU seconds per second of the process over the span.
measure() {
  local pid="$1" before after
  before="$(cpu_ticks "$pid")"
  sleep "$seconds"
  after="$(cpu_ticks "$pid")"
  awk -v a="$before" -v b="$after" -v s="$seconds" -v hz="$hz" 'BEGIN { printf "%.3f", (b - a) / hz / s }'
}

ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=1280x720 -frames:v 1 "$work/still.png"
SDL_AUDIODRIVER=dummy ffplay -hide_banner -loglevel error -an -x 1280 -y 720 \
  -f lavfi -i "movie=$work/still.png,loop=loop=-1:size=1,setpts=N/30/TB" &
reference=$!
pids+=("$reference")
sleep "$warm"
reference_cpu="$(measure "$reference")"
kill "$reference"
wait "$reference" 2>/dev/null || true

report="$work/frames"
ZERVA_FRAME_REPORT="$report" SDL_AUDIODRIVER=dummy "$root/scripts/run-local" "$client" "$service" \
  > "$work/client.log" 2>&1 &
pids+=("$!")
client_pid=""
for _ in $(seq 1 100); do
  client_pid="$(pgrep -n -f "^$client" || true)"
  [[ -n "$client_pid" ]] && break
  sleep 0.1
done
[[ -n "$client_pid" ]] || { echo "idle_window_bench: the client did not start" >&2; exit 1; }
pids=("$client_pid" "${pids[@]}")
sleep "$warm"
read_counts() { awk '{ printf "%s ", $2 } END { print "" }' "$report"; }
read -r ticks_before drawn_before _ < <(read_counts)
client_cpu="$(measure "$client_pid")"
sleep 1.1   # the report's next rewrite covers the whole span
read -r ticks_after drawn_after _ < <(read_counts)
rss="$(awk '/VmRSS/ { print $2 }' "/proc/$client_pid/status")"

awk -v c="$client_cpu" -v r="$reference_cpu" -v s="$seconds" -v l="$(load)" -v n="$(nproc)" \
    -v t=$((ticks_after - ticks_before)) -v d=$((drawn_after - drawn_before)) -v m="$rss" 'BEGIN {
  printf "idle home page: %.3f cpu-s/s, %d frames drawn and %d ticks in %d s, %.0f MB resident\n", c, d, t, s, m / 1024
  printf "ffplay still 1280x720 at 30 fps: %.3f cpu-s/s\n", r
  printf "ratio: %.3f (load %s on %d cores)\n", (r > 0 ? c / r : -1), l, n
}'
