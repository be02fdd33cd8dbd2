#!/usr/bin/env bash
# The whole client, headless against the local service, with a hostile host
# flooding its phone port (gamepad_phone_flood):
#   phone-flood-test.sh RUN_LOCAL CLIENT SERVICE FLOOD
# While the flood runs and after it, the client's memory and threads stay
# within the bounds below, the UI thread answers a page action of the local
# page server (the phone page opens), and a fresh phone is greeted; under a
# second flood SIGTERM ends the client within a second, without a sanitizer
# report. Prints what it measured, and every check that failed. Skipped (77)
# on a machine without an address for phones.
set -euo pipefail
run_local="$1"
client="$2"
service="$3"
flood="$4"
# Growth over the client's own size before the flood. The sanitizer build
# keeps freed memory in quarantine for a while, hence its larger bound.
memory_bound_kb=$((64 * 1024))
[[ -n "${ASAN_OPTIONS:-}" ]] && memory_bound_kb=$((320 * 1024))
thread_bound=16
flood_seconds=6

work="$(mktemp -d)"
launcher=""
client_pid=""
cleanup() {
  # Only what this script started: the client under its launcher, then the
  # launcher (which ends the local service).
  if [[ -n "$client_pid" ]] && kill -0 "$client_pid" 2>/dev/null; then kill -KILL "$client_pid" 2>/dev/null || true; fi
  if [[ -n "$launcher" ]]; then kill "$launcher" 2>/dev/null || true; wait "$launcher" 2>/dev/null || true; fi
  rm -rf -- "$work"
}
trap cleanup EXIT
export TMPDIR="$work"
log="$work/client.log"

problems=()
problem() { problems+=("$*"); echo "phone flood: FAILED: $*"; }
fail() { echo "phone flood: $*"; tail -n 40 "$log"; exit 1; }
# Waits up to $2 tenths of a second for a line matching $1 in the log, while
# the client runs.
wait_for_line() {
  for _ in $(seq 1 "$2"); do
    grep -q -- "$1" "$log" && return 0
    kill -0 "$launcher" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
status_of() { sed -n "s/^$2:[[:space:]]*\([0-9]*\).*/\1/p" "/proc/$1/status" 2>/dev/null; }
# The page action of the phone page, asked from outside every web page as a
# browser's address bar asks (the page server takes no order that names no
# page otherwise).
page_action() {
  exec 3<>"/dev/tcp/127.0.0.1/$page_port"
  printf 'GET /cb?action_page=12 HTTP/1.1\r\nHost: 127.0.0.1:%s\r\nSec-Fetch-Site: none\r\nConnection: close\r\n\r\n' \
    "$page_port" >&3
  timeout 2 cat <&3 >/dev/null || true
  exec 3<&-
}
pages_opened() { grep -c "Scene onEnter\[HelperScene\]" "$log" || true; }
# Floods for $1 seconds, sampling memory and threads; a third of the way in
# the page asks for the phone page, which must open while the flood lasts.
peak_rss=0
peak_threads=0
flood_and_watch() {
  "$flood" flood "$phone_host" "$phone_port" "$1" > "$work/flood.out" &
  local flooder=$! opened start=$SECONDS asked=0 answered=0 rss threads
  opened="$(pages_opened)"
  while kill -0 "$flooder" 2>/dev/null; do
    rss="$(status_of "$client_pid" VmRSS)"
    threads="$(status_of "$client_pid" Threads)"
    [[ -n "$rss" ]] || fail "the client ended during the flood"
    ((rss > peak_rss)) && peak_rss=$rss
    ((threads > peak_threads)) && peak_threads=$threads
    if ((asked == 0 && SECONDS - start >= $1 / 3)); then
      page_action
      asked=1
    fi
    ((asked == 1 && $(pages_opened) > opened)) && answered=1
    ((SECONDS - start <= $1 + 5)) || fail "the flood did not end"
    sleep 0.1
  done
  wait "$flooder" || true
  cat "$work/flood.out"
  ((answered == 1)) || problem "the page action during the flood was not answered while it lasted"
}

"$run_local" "$client" "$service" --headless > "$log" 2>&1 &
launcher=$!
if ! wait_for_line "TcpServer::start\[success on listen => " 300; then
  grep -q "TcpServer::start\[bind socket failure\]" "$log" && { echo "skipped: no address for phones"; exit 77; }
  fail "the phone port never listened"
fi
client_pid="$(pgrep -P "$launcher" -x "$(basename "$client")" | head -n 1 || true)"
[[ -n "$client_pid" ]] || fail "no client process under the launcher"
address="$(sed -n 's/.*TcpServer::start\[success on listen => \([0-9.]*\):\([0-9]*\)\].*/\1 \2/p' "$log" | head -n 1)"
phone_host="${address% *}"
phone_port="${address#* }"
wait_for_line "Listener port: " 100 || fail "the page server never listened"
page_port="$(sed -n 's/.*Listener port: \([0-9]*\).*/\1/p' "$log" | head -n 1)"
sleep 1 # the home page settles: its first requests answered
base_rss="$(status_of "$client_pid" VmRSS)"
base_threads="$(status_of "$client_pid" Threads)"

flood_and_watch "$flood_seconds"
echo "phone flood: memory ${base_rss} kB before, peak ${peak_rss} kB; threads ${base_threads} before, peak ${peak_threads}"
((peak_rss - base_rss <= memory_bound_kb)) || problem "memory grew by $((peak_rss - base_rss)) kB, bound $memory_bound_kb kB"
((peak_threads - base_threads <= thread_bound)) || problem "threads grew by $((peak_threads - base_threads)), bound $thread_bound"
opened="$(pages_opened)"
page_action
for _ in $(seq 1 20); do (($(pages_opened) > opened)) && break; sleep 0.1; done
(($(pages_opened) > opened)) || problem "the page action after the flood was not answered within 2 s"
"$flood" greet "$phone_host" "$phone_port" || problem "a fresh phone was not greeted after the flood"

# Under a second flood, SIGTERM ends the client within a second. A sanitizer
# build needs more than a second to leave even when idle (its own work at
# exit): there its shutdown steps must be done within the second, and the
# process gone within five.
exit_tenths=10
[[ -n "${ASAN_OPTIONS:-}" ]] && exit_tenths=50
last_step="AppDelegate: Tarnix"
"$flood" flood "$phone_host" "$phone_port" 3 > /dev/null &
flooder=$!
sleep 1
kill -TERM "$client_pid"
ended=0
for tenth in $(seq 1 "$exit_tenths"); do
  kill -0 "$client_pid" 2>/dev/null || { ended=1; break; }
  ((tenth == 10)) && ! grep -q "$last_step" "$log" && problem "the shutdown was not done a second after SIGTERM"
  sleep 0.1
done
wait "$flooder" || true
if ((ended == 1)); then
  code=0
  wait "$launcher" || code=$?
  launcher=""
  [[ $code -eq 0 ]] || problem "the client ended with $code after SIGTERM"
else
  problem "SIGTERM did not end the client within $((exit_tenths / 10)) s"
fi
grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$log" && problem "a sanitizer report in the client's log"
if ((${#problems[@]} > 0)); then
  tail -n 20 "$log"
  exit 1
fi
echo "phone flood: fine"
