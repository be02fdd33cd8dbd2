#!/usr/bin/env bash
# Starts the client headless in a fresh home and checks how it ends.
# Both keep off any display (--headless), so no window or message box waits
# for a click.
#   smoke-test.sh run <program>     30 frames, exit 0, "Temp/" removed, "Voice/" and the database kept
#   smoke-test.sh second <program>  a second start while one runs prints the message and exits 0
set -euo pipefail
mode="$1"
program="$2"
home="$(mktemp -d)"
trap 'kill "${first:-}" 2>/dev/null || true; rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" TMPDIR="$home/tmp"
mkdir -p "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
writable="$XDG_DATA_HOME/ZervaClient"

case "$mode" in
run)
  code=0
  "$program" --headless --frames 30 2>"$home/stderr" || code=$?
  [[ $code -eq 0 ]] || { cat "$home/stderr"; echo "exit code $code"; exit 1; }
  for service in NetImageCache HttpResponseCache UserProfile RegionManager HttpWorker WorkThread GLS FocusManager \
                 ToastManager JoystickManager ReddotManager RemoteConfig; do
    grep -q "AppDelegate: $service" "$home/stderr" || { cat "$home/stderr"; echo "no launch step $service"; exit 1; }
  done
  [[ ! -e "$writable/Temp" ]] || { echo "Temp/ left behind"; exit 1; }
  [[ -d "$writable/Voice" ]] || { echo "Voice/ missing"; exit 1; }
  [[ -f "$writable/ZervaClientDb.db" ]] || { echo "database file missing"; exit 1; }
  ;;
second)
  # The first start runs at its frame rate until it is told to stop.
  "$program" --headless 2>"$home/first-stderr" &
  first=$!
  for _ in $(seq 1 100); do
    grep -q "AppDelegate: RemoteConfig" "$home/first-stderr" 2>/dev/null && break
    sleep 0.1
  done
  output="$("$program" --headless --frames 5 2>&1)" || { echo "second start failed: $output"; exit 1; }
  [[ "$output" == *"退出: 已有一个Zerva正在运行中"* ]] || { echo "no message: $output"; exit 1; }
  kill -TERM "$first"
  wait "$first" || { echo "first instance did not end cleanly"; cat "$home/first-stderr"; exit 1; }
  ;;
*)
  echo "unknown mode $mode"; exit 2 ;;
esac
