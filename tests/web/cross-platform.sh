#!/usr/bin/env bash
# One game everywhere: the native game and the web build under Node.js write the same trace,
# byte for byte, for the same seed over two levels; a native recording replayed under Node.js
# gives the native trace, and a recording the web build writes to standard output (--record -)
# replayed natively gives the web trace.
# Usage: cross-platform.sh NATIVE_KELVORA BUILD_WEB/kelvora-node
set -euo pipefail
native="$1"
web="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
# The wall clock is an input too (the notifications' times are in the trace): every run sets it.
common=(--headless --trace-every 30 --now 2026-12-24T13:00:00)
fail=0

run() {  # run NAME GAME ARGS...: the game's standard output into NAME.out, its trace into NAME.jsonl
  local name="$1" game="$2"; shift 2
  if ! "$game" "${common[@]}" --data-dir "$work/$name.data" --trace "$work/$name.jsonl" "$@" \
      >"$work/$name.out" 2>"$work/$name.err"; then
    echo "cross-platform: $name: $game exited with an error:" >&2; cat "$work/$name.err" >&2; exit 1
  fi
}

same() {  # same A B WHAT: the two traces are one
  if ! cmp -s "$work/$1.jsonl" "$work/$2.jsonl"; then
    echo "cross-platform: $3: the traces part at $(cmp "$work/$1.jsonl" "$work/$2.jsonl" | sed 's/.*, //')" >&2
    diff <(cat -n "$work/$1.jsonl") <(cat -n "$work/$2.jsonl") | head -6 >&2
    fail=1
  fi
}

for seed in 3 7 11; do
  run "native$seed" "$native" --autoplay --levels 2 --seed "$seed" --record "$work/native$seed.rec"
  run "web$seed" "$web" --autoplay --levels 2 --seed "$seed" --record -
  grep -q '"ev":"end"' "$work/native$seed.jsonl" || { echo "cross-platform: seed $seed decided no level" >&2; exit 1; }
  [ "$(grep -c '^{"level":' "$work/native$seed.out")" = 2 ] || { echo "cross-platform: seed $seed: not two levels" >&2; exit 1; }
  same "native$seed" "web$seed" "seed $seed, native and web"
  cmp -s <(grep '^{"level":' "$work/native$seed.out") <(grep '^{"level":' "$work/web$seed.out") ||
    { echo "cross-platform: seed $seed: the result lines differ" >&2; fail=1; }
done

# The recordings cross over. The web run's recording is the header and the {"f": lines among
# the other lines of its standard output.
grep -E '^\{"f":|"kelvora_input"' "$work/web7.out" > "$work/web7.rec"
head -n 1 "$work/web7.rec" | grep -q '"kelvora_input":1' || { echo "cross-platform: no recording header on the web run's standard output" >&2; exit 1; }
run replay-native-in-web "$web" --replay "$work/native7.rec"
same native7 replay-native-in-web "a native recording replayed in the web build"
run replay-web-in-native "$native" --replay "$work/web7.rec"
same web7 replay-web-in-native "a web recording replayed natively"
exit $fail
