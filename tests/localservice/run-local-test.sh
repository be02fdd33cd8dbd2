#!/usr/bin/env bash
# scripts/run-local with a built client and service:
#   run-local-test.sh RUN_LOCAL CLIENT SERVICE --headless|--window
# The client runs (headless, or in a window on the display it is given) until
# its log shows the web API call of the launch sent to the local service and
# its answer, and the service's log shows the answer; then it is asked to end
# as the system asks a program to (SIGTERM). Once the launcher has ended no
# service process may be left. A client that fails to start must end the
# service too.
set -euo pipefail
run_local="$1"
client="$2"
service="$3"
mode="$4"
work="$(mktemp -d)"
trap 'rm -rf -- "$work"' EXIT
export TMPDIR="$work"

args=()
[[ "$mode" == --headless ]] && args+=(--headless)

# The deadlines below are last guards only: each wait ends as soon as what it
# waits for is there, however busy the machine is.
service_gone() { # the pid in the launcher's "local service" line
  local pid
  pid="$(sed -n 's/.*run-local: local service .*"pid":\([0-9]*\).*/\1/p' "$1" | head -n 1)"
  [[ -n "$pid" ]] || { echo "no service pid in the launcher's output"; cat "$1"; return 1; }
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  echo "the service (pid $pid) outlived the launcher"
  return 1
}

port_of() { sed -n 's/.*run-local: local service .*"web_api":\([0-9]*\).*/\1/p' "$1" | head -n 1; }

# Whether the launch's call reached the service and its answer the client.
answered() {
  local port
  port="$(port_of "$1")"
  [[ -n "$port" ]] &&
    grep -q "HTTPGET:http://127.0.0.1:$port/api.php?m=record&a=is_return_action" "$1" &&
    grep -q "zerva-local-service: answered record/is_return_action" "$1" &&
    grep -q 'HTTPGETRESULT:0, {"msg":"ok","ret":0}' "$1"
}

"$run_local" "$client" "$service" "${args[@]}" > "$work/out" 2>&1 &
launcher=$!
for _ in $(seq 1 900); do
  answered "$work/out" && break
  kill -0 "$launcher" 2>/dev/null || break
  sleep 0.1
done
# The client is the launcher's child of that name (the service is its other one).
client_pid="$(pgrep -P "$launcher" -x "$(basename "$client")" || true)"
[[ -n "$client_pid" ]] && kill -TERM "$client_pid" 2>/dev/null
code=0
wait "$launcher" || code=$?
[[ $code -eq 0 ]] || { cat "$work/out"; echo "run-local ended with $code"; exit 1; }
port="$(port_of "$work/out")"
[[ -n "$port" ]] || { cat "$work/out"; echo "no web API port reported"; exit 1; }
grep -q "HTTPGET:http://127.0.0.1:$port/api.php?m=record&a=is_return_action" "$work/out" ||
  { cat "$work/out"; echo "the client did not call the local service"; exit 1; }
grep -q "zerva-local-service: answered record/is_return_action" "$work/out" ||
  { cat "$work/out"; echo "the service did not answer"; exit 1; }
grep -q 'HTTPGETRESULT:0, {"msg":"ok","ret":0}' "$work/out" ||
  { cat "$work/out"; echo "the client's log shows no answer"; exit 1; }
service_gone "$work/out"
if ls "$work"/zerva-local.* >/dev/null 2>&1; then
  echo "the scratch home was left behind"; exit 1
fi

# A client that refuses its options ends at once, and the service with it.
code=0
"$run_local" "$client" "$service" --no-such-option > "$work/out" 2>&1 || code=$?
[[ $code -eq 64 ]] || { cat "$work/out"; echo "expected the client's usage error 64, got $code"; exit 1; }
service_gone "$work/out"
echo "run-local: fine"
