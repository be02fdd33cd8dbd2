#!/usr/bin/env bash
# The program, the shared client library and a test program start without
# WebKit: neither they nor anything they need, down the whole chain of
# libraries, is WebKit, its network library or its media framework; those
# come with the web module alone, which the engine loads at the first page.
#   start-without-webkit.sh <web module> <file>...
set -euo pipefail
module="$1"
shift
webkit='libWPEWebKit|libWPEBackend|libwpe-|libjavascriptcoregtk|libsoup|libgst'
status=0
for file in "$@"; do
  needed="$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
  [[ -n "$needed" ]] || { echo "$file: no libraries listed (not a program?)"; status=1; continue; }
  if grep -E "$webkit" <<<"$needed"; then
    echo "$file needs the web engine's libraries itself"
    status=1
  fi
  if ldd "$file" | grep -E "$webkit"; then
    echo "$file loads the web engine's libraries at start"
    status=1
  fi
done
# The check looks for the right names: the module does need them.
readelf -d "$module" | grep -q 'NEEDED.*libWPEWebKit' || { echo "$module does not need libWPEWebKit"; status=1; }
exit $status
