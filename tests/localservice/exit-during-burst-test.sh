#!/usr/bin/env bash
# The client asked to end (SIGTERM, as the system asks a program to) while a
# partner's burst is arriving: every message its log says it received is in
# its database afterwards, once and in the order sent, but for those the log
# says the exit left to the next sign-in, which the conversation's mark stays
# below.
#   exit-during-burst-test.sh RUN_LOCAL CLIENT SERVICE PEER
set -euo pipefail
run_local="$1"
client="$2"
service="$3"
peer="$4"
work="$(mktemp -d)"
trap 'rm -rf -- "$work"' EXIT
export TMPDIR="$work"
burst=4000
prefix="burst-"

# Each wait ends as soon as what it waits for is there; the counts are last
# guards only.
wait_for() { # seconds, a command that holds once it is there
  local guard="$1"
  shift
  for _ in $(seq 1 $((guard * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
signed_in() { grep -q "TIM link: signing in -> signed in" "$work/out"; }
# The sum of the counts the client's log gives in lines of the pattern
# (a sed expression whose group is the count).
logged_sum() { sed -n "s/$1/\\1/p" "$work/out" | awk '{n += $1} END {print n + 0}'; }
received() { logged_sum '.*TIM Receive \([0-9]*\) message.*'; }
left_at_exit() { logged_sum '.*TIM \([0-9]*\) messages received at the exit left to the next sign-in.*'; }
some_received() { [[ "$(received)" -ge 300 ]]; }
field() { sed -n "s/.*run-local: local service .*\"$1\":\\([0-9]*\\).*/\\1/p" "$work/out" | head -n 1; }

ZERVA_LOCAL_KEEP=1 "$run_local" "$client" "$service" --headless > "$work/out" 2>&1 &
launcher=$!
wait_for 120 signed_in || { cat "$work/out"; echo "the client did not sign in to its messaging"; exit 1; }
im_port="$(field im)"
settings="$(sed -n 's/.*run-local: local service .*"settings":"\([^"]*\)".*/\1/p' "$work/out" | head -n 1)"
ca_file="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["tls_ca_file"])' "$settings")"
"$peer" "$im_port" "$ca_file" 10002 10001 "$burst" "$prefix" > "$work/peer" 2>&1 &
sender=$!
wait_for 120 some_received || { cat "$work/out"; echo "no burst reached the client"; exit 1; }
client_pid="$(pgrep -P "$launcher" -x "$(basename "$client")" || true)"
[[ -n "$client_pid" ]] || { cat "$work/out"; echo "no client process"; exit 1; }
kill -TERM "$client_pid"
code=0
wait "$launcher" || code=$?
[[ $code -eq 0 ]] || { cat "$work/out"; echo "run-local ended with $code"; exit 1; }
kill "$sender" 2>/dev/null || true
wait "$sender" 2>/dev/null || true

home="$(sed -n 's/^run-local: the scratch home stays in //p' "$work/out" | head -n 1)"
[[ -n "$home" && -d "$home" ]] || { cat "$work/out"; echo "no scratch home"; exit 1; }
database="$(find "$home" -name ZervaClientDb.db -print -quit)"
[[ -n "$database" ]] || { echo "no database under $home"; exit 1; }
python3 - "$database" "$(received)" "$(left_at_exit)" "$prefix" <<'PY'
import json, sqlite3, sys
database, received, left, prefix = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
db = sqlite3.connect(database)
rows = db.execute(
    "select json from ChatMessage where owner = 10001 and partner = 10002 order by time, seq").fetchall()
kept = [text for text in (json.loads(row[0]).get("text", "") for row in rows) if text.startswith(prefix)]
expected = ["%s%05d" % (prefix, i) for i in range(len(kept))]
if kept != expected:
    sys.exit("the kept burst is not the burst in order, once: %s ..." % kept[:5])
if len(kept) < received - left:
    sys.exit("received %d, left to the next sign-in %d, kept %d" % (received, left, len(kept)))
# What was left is read back at the next sign-in: the mark stands no higher
# than the newest row kept.
mark = db.execute("select seq from ChatReadMark where owner = 10001 and partner = 10002").fetchone()
newest = db.execute("select max(service_seq) from ChatMessage where owner = 10001 and partner = 10002").fetchone()[0]
if mark is not None and (newest is None or mark[0] > newest):
    sys.exit("the mark %s stands above the newest row kept, %s" % (mark[0], newest))
print("exit during a burst: received %d, left to the next sign-in %d, kept %d" % (received, left, len(kept)))
PY
