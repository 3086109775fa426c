#!/usr/bin/env bash
# The web build under Node.js plays one level on its own and decides it: exactly one result
# line, a win or a loss, for level 0, with the host's files as its data folder.
set -euo pipefail
node_game="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
out="$(SDL_AUDIODRIVER=dummy "$node_game" --headless --autoplay --levels 1 --seed 7 --data-dir "$data" 2>"$data.err")" || {
  status=$?; cat "$data.err" >&2; rm -f "$data.err"; echo "node-autoplay: exit status $status" >&2; exit 1; }
rm -f "$data.err"
lines="$(printf '%s\n' "$out" | grep -c '^{"level":' || true)"
if [ "$lines" != 1 ]; then echo "node-autoplay: expected one result line, got $lines:" >&2; printf '%s\n' "$out" >&2; exit 1; fi
result="$(printf '%s\n' "$out" | grep '^{"level":')"
echo "$result"
printf '%s' "$result" | grep -Eq '^\{"level":0,"result":"(win|loss)","winner":[0-9]+,' ||
  { echo "node-autoplay: not a decided level 0: $result" >&2; exit 1; }
# The store was written through the host's file system.
[ -s "$data/settings.db" ] || { echo "node-autoplay: no settings.db in the data folder $data" >&2; exit 1; }
