#!/usr/bin/env bash
# zerva-local-service started twice on one state folder, as a user (or the
# journey test) stops the service and starts it again while the client runs:
#   state-folder-test.sh SERVICE
# The second run listens on the ports of the first, keeps its test authority
# (the same ca.pem, still in the folder after the first run ended, and the
# lobby's certificate verifies against it), and a login token the first run
# gave out still signs in. A port the folder names that is taken is a clear
# start error.
set -euo pipefail
# Other suites' servers take ports of the kernel's free range at any moment,
# and one could take a port of the first run while the service is down. The
# test runs in a network of its own where the machine allows one.
if [[ -z "${ZERVA_OWN_NETWORK:-}" ]] && command -v ip > /dev/null && unshare -rn true 2> /dev/null; then
  exec env ZERVA_OWN_NETWORK=1 unshare -rn bash -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi
service="$1"
work="$(mktemp -d)"
pid=""
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  rm -rf -- "$work"
}
trap cleanup EXIT
state="$work/state"

start() { # the service on the state folder; its JSON line in $work/line.NAME
  "$service" --state "$state" > "$work/line.$1" 2> "$work/err.$1" &
  pid=$!
  for _ in $(seq 1 600); do
    [[ -s "$work/line.$1" ]] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/err.$1"
  echo "the service did not start ($1)"
  exit 1
}
stop() {
  kill -TERM "$pid"
  wait "$pid" || { echo "the service did not end cleanly"; exit 1; }
  pid=""
}
field() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$work/line.$1" "$2"; }
ports() { python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); d.pop("pid"); d.pop("state"); print(json.dumps(d, sort_keys=True))' "$work/line.$1"; }
login() { # signs in by token; prints the new token or nothing
  curl -s --noproxy '*' "http://127.0.0.1:$(field "$1" web_api)/api.php?m=User&a=login&deviceid=demo-device-1&pid=zerva&logintoken=$2" |
    python3 -c 'import json,sys; d=json.load(sys.stdin); print(d["user_info"]["device_info"]["login_token"] if d.get("ret")==0 else "")'
}

start first
[[ "$(field first state)" == "$state" ]] || { echo "the line does not name the state folder"; exit 1; }
[[ -s "$state/ca.pem" && -s "$state/ca-key.pem" && -s "$state/ports.json" ]] ||
  { ls -la "$state"; echo "the folder lacks the authority or the ports"; exit 1; }
[[ "$(stat -c %a "$state/ca-key.pem")" == 600 ]] || { echo "the authority's key is readable by others"; exit 1; }
token="$(login first demo-token-1)"
[[ -n "$token" && "$token" != demo-token-1 ]] || { echo "no new token from the first run"; exit 1; }
sha256sum "$state/ca.pem" > "$work/ca.sum"
stop
[[ -s "$state/ca.pem" ]] || { echo "the authority went with the first run"; exit 1; }

start second
[[ "$(ports first)" == "$(ports second)" ]] ||
  { echo "the ports moved:"; ports first; ports second; exit 1; }
sha256sum -c --quiet "$work/ca.sum" || { echo "the authority changed"; exit 1; }
echo | openssl s_client -connect "127.0.0.1:$(field second lobby)" -CAfile "$state/ca.pem" -verify_return_error \
  > "$work/tls" 2>&1 || { cat "$work/tls"; echo "the lobby's certificate does not verify against the kept authority"; exit 1; }
token="$(login second "$token")"
[[ -n "$token" ]] || { echo "the token of the first run does not sign in"; exit 1; }

# A second service on the same folder finds its ports taken and says so.
code=0
"$service" --state "$state" > "$work/line.third" 2> "$work/err.third" || code=$?
[[ $code -ne 0 ]] || { echo "a second service started on taken ports"; exit 1; }
grep -q "at the port of the last run" "$work/err.third" || { cat "$work/err.third"; echo "no reason given"; exit 1; }
stop

# The folder holds tokens and chats: it is the user's alone, as the client's own files are.
[[ "$(stat -c %a "$state")" == 700 ]] || { ls -ld "$state"; echo "others may enter the state folder"; exit 1; }
for file in ca.pem ca-key.pem ports.json state.json; do
  [[ "$(stat -c %a "$state/$file")" == 600 ]] || { ls -la "$state"; echo "others may read $file"; exit 1; }
done

# A wrongly typed entry (a text as a message's sender) is set aside by name:
# the service starts on the rest, and the last run's token still signs in.
python3 - "$state/state.json" <<'EOF'
import json, sys
state = json.load(open(sys.argv[1]))
state["chat"]["history"][0]["from"] = "10002"
json.dump(state, open(sys.argv[1], "w"))
EOF
start fourth
grep -q "set aside chat.history\\[0\\] of the saved state" "$work/err.fourth" ||
  { cat "$work/err.fourth"; echo "the entry set aside is not named"; exit 1; }
ls "$state"/state.json.set-aside-* > /dev/null || { ls -la "$state"; echo "the file as it was is not kept"; exit 1; }
[[ -n "$(login fourth "$token")" ]] || { echo "the rest of the state was not taken"; exit 1; }
stop
echo "state folder: fine"
