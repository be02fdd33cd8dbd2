#!/usr/bin/env bash
# Starts the client headless in a fresh home and checks how it ends.
# All but "message" keep off any display (--headless), so no window or
# message box waits for a click.
#   smoke-test.sh run <program>     30 frames, exit 0, "Temp/" removed, "Voice/" and the database kept
#   smoke-test.sh second <program>  a second start while one runs prints the message and exits 0
#   smoke-test.sh homes <program>   a start in another home while one runs goes ahead: one client per
#                                   user and home, not per machine
#   smoke-test.sh message <program> under an X server (scripts/xvfb-test): a second start with a display
#                                   shows its message in the desktop's dialog (zenity), whose fonts hold
#                                   Chinese, and ends at its OK; headless it only prints it (skipped, 77,
#                                   without zenity or xdotool)
#   smoke-test.sh environments <program>
#                                   starts on one home whose environments differ (one names a runtime
#                                   folder, the other none): the second is refused, either way round
#   smoke-test.sh planted <program> files planted in the working folder (a broken version file and
#                                   string table) are not read: the run ends as usual
#   smoke-test.sh folders <program> folders where the start-up files belong (settings, preferences,
#                                   remote configuration) are said and not read: the run ends as usual
#   smoke-test.sh foreign <program> a data folder owned by another user: refused, exit 2 (needs root
#                                   to hand the folder over; skipped otherwise)
set -euo pipefail
mode="$1"
program="$2"
home="$(mktemp -d)"
trap 'kill "${first:-}" "${second:-}" 2>/dev/null || true; rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" TMPDIR="$home/tmp"
mkdir -p "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
writable="$XDG_DATA_HOME/ZervaClient"

# The first start, run at its frame rate until it is told to stop, with the
# words before the program prefixed (env ...); back once it has launched.
start_first() {
  "$@" "$program" --headless 2>"$home/first-stderr" &
  first=$!
  until grep -q "AppDelegate: RemoteConfig" "$home/first-stderr" 2>/dev/null; do
    kill -0 "$first" 2>/dev/null || { cat "$home/first-stderr"; echo "the first start ended"; exit 1; }
    sleep 0.1
  done
}
stop_first() {
  kill -TERM "$first"
  wait "$first" || { echo "first instance did not end cleanly"; cat "$home/first-stderr"; exit 1; }
  first=""
}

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
  # Preferences, log and database hold the sign-in: the user's alone.
  [[ "$(stat -c %a "$writable/ZervaClientDb.db")" == 600 ]] || { echo "database file not 0600"; exit 1; }
  for folder in "$writable" "$writable/Log" "$XDG_CONFIG_HOME/ZervaClient"; do
    [[ "$(stat -c %a "$folder")" == 700 ]] || { echo "$folder not 0700"; exit 1; }
  done
  ;;
planted)
  work="$home/work"
  mkdir -p "$work/version" "$work/res/version" "$work/strings/zh-CN" "$work/res/strings/zh-CN"
  for file in version/version.xml res/version/version.xml strings/zh-CN/strings.xml res/strings/zh-CN/strings.xml; do
    printf '<resources><broken' >"$work/$file"
  done
  code=0
  (cd "$work" && "$program" --headless --frames 10 2>"$home/stderr") || code=$?
  [[ $code -eq 0 ]] || { cat "$home/stderr"; echo "a planted file was read: exit code $code"; exit 1; }
  ;;
folders)
  mkdir -p "$XDG_CONFIG_HOME/ZervaClient/settings.json" "$XDG_CONFIG_HOME/ZervaClient/UserDefault.txt" \
    "$writable/RemoteConfig.json"
  chmod 700 "$XDG_CONFIG_HOME/ZervaClient" "$writable"
  code=0
  "$program" --headless --frames 10 2>"$home/stderr" || code=$?
  [[ $code -eq 0 ]] || { cat "$home/stderr"; echo "exit code $code"; exit 1; }
  for file in settings.json UserDefault.txt; do
    grep -q "$file is a folder, not a file" "$home/stderr" ||
      { cat "$home/stderr"; echo "no line for the folder $file"; exit 1; }
  done
  ;;
foreign)
  if [[ $(id -u) -ne 0 ]]; then echo "skipped: needs root"; exit 0; fi
  mkdir -p "$writable"
  chown 65534:65534 "$writable"
  code=0
  "$program" --headless --frames 5 2>"$home/stderr" || code=$?
  [[ $code -eq 2 ]] || { cat "$home/stderr"; echo "exit code $code, not 2"; exit 1; }
  grep -q "owned by another user" "$home/stderr" || { cat "$home/stderr"; echo "no clear message"; exit 1; }
  [[ -z "$(ls -A "$writable")" ]] || { echo "wrote into the foreign folder"; exit 1; }
  ;;
environments)
  # The runtime folder says nothing of the home: the same data and
  # preferences are reached with it or without it.
  with=(env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR")
  without=(env -u XDG_RUNTIME_DIR)
  for first_has_runtime in yes no; do
    if [[ $first_has_runtime == yes ]]; then
      start_first "${with[@]}"
      then_start=("${without[@]}")
    else
      start_first "${without[@]}"
      then_start=("${with[@]}")
    fi
    code=0
    output="$("${then_start[@]}" "$program" --headless --frames 5 2>&1)" || code=$?
    [[ $code -eq 0 ]] || { echo "second start failed ($code): $output"; exit 1; }
    [[ "$output" == *"退出: 已有一个Zerva正在运行中"* ]] ||
      { echo "runtime folder in the first start: $first_has_runtime; the second ran beside it: $output"; exit 1; }
    [[ "$output" != *"AppDelegate:"* ]] || { echo "the refused start launched: $output"; exit 1; }
    stop_first
  done
  ;;
message)
  for tool in zenity xdotool pgrep; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
  done
  [[ -n "${DISPLAY:-}" ]] || { echo "no display: run under scripts/xvfb-test"; exit 1; }
  start_first
  # Headless, a display or not: the line alone, and the start ends by itself.
  output="$("$program" --headless 2>&1)" || { echo "headless second start failed: $output"; exit 1; }
  [[ "$output" == *"退出: 已有一个Zerva正在运行中"* ]] || { echo "no message: $output"; exit 1; }
  "$program" 2>"$home/second-stderr" &
  second=$!
  # The dialog program runs before its window shows: a window on the screen
  # while none runs is a box drawn otherwise (SDL's, with the server's core
  # fonts, where the Chinese came out as garbage).
  root_window="$(xdotool search --maxdepth 0 --name --class --classname '')"
  until dialog="$(pgrep -P "$second" -x zenity)"; do
    kill -0 "$second" 2>/dev/null || { cat "$home/second-stderr"; echo "the second start showed no desktop dialog"; exit 1; }
    if xdotool search --onlyvisible --maxdepth 1 --name --class --classname '' 2>/dev/null | grep -qvxF "$root_window" &&
      ! pgrep -P "$second" -x zenity >/dev/null; then
      echo "the second start's message is in a box other than the desktop's dialog"; exit 1
    fi
    sleep 0.1
  done
  mapfile -d '' -t words <"/proc/$dialog/cmdline"
  for word in "--title=退出" "--text=已有一个Zerva正在运行中"; do
    printf '%s\n' "${words[@]}" | grep -qxF -- "$word" || { echo "the dialog lacks $word: ${words[*]}"; exit 1; }
  done
  window="$(xdotool search --sync --onlyvisible --pid "$dialog" | head -n 1)"
  [[ "$(xdotool getwindowname "$window")" == "退出" ]] || { echo "the dialog's title reads otherwise"; exit 1; }
  # OK, as the player presses it.
  xdotool windowfocus --sync "$window" key Return
  code=0
  wait "$second" || code=$?
  [[ $code -eq 0 ]] || { cat "$home/second-stderr"; echo "the second start ended with $code"; exit 1; }
  ! grep -q "AppDelegate:" "$home/second-stderr" || { cat "$home/second-stderr"; echo "the refused start launched"; exit 1; }
  stop_first
  ;;
second|homes)
  start_first
  if [[ "$mode" == second ]]; then
    output="$("$program" --headless --frames 5 2>&1)" || { echo "second start failed: $output"; exit 1; }
    [[ "$output" == *"退出: 已有一个Zerva正在运行中"* ]] || { echo "no message: $output"; exit 1; }
  else
    other="$home/other"
    mkdir -p "$other/run" "$other/tmp"
    chmod 700 "$other/run"
    code=0
    output="$(HOME="$other" XDG_DATA_HOME="$other/data" XDG_CONFIG_HOME="$other/config" \
      XDG_RUNTIME_DIR="$other/run" TMPDIR="$other/tmp" "$program" --headless --frames 5 2>&1)" || code=$?
    [[ $code -eq 0 ]] || { echo "the start in another home failed ($code): $output"; exit 1; }
    [[ "$output" != *"已有一个Zerva正在运行中"* ]] || { echo "refused by the other home's client: $output"; exit 1; }
    grep -q "AppDelegate: RemoteConfig" <<<"$output" || { echo "the other home's client did not launch: $output"; exit 1; }
  fi
  stop_first
  ;;
*)
  echo "unknown mode $mode"; exit 2 ;;
esac
