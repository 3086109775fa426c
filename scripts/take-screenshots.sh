#!/usr/bin/env bash
# Takes the screenshots of docs/screenshots/ by running the game in a virtual 1080 x 1920 screen.
# Each shot is one run of the game that saves the frame shown at the given second and stops a
# moment later. Add a shot by adding a line to SHOTS: "name seconds [more options of kelvora]".
# Usage: scripts/take-screenshots.sh [name ...]   (no names: every shot)
# Environment: BUILD (build folder, default build), OUT (default docs/screenshots),
#              WIDTH x HEIGHT of the window (default 540 x 960, the phone-sized default).
set -euo pipefail
cd "$(dirname "$0")/.."

# Race shots are replays of one recorded level: the pilot plays it headless once with seed 7
# (through the input queue, as a person's hand), and each shot replays that recording in the
# window, so every picture shows the same race. Times follow that recording: the race starts at
# about 10 s, the player is on the first crossing from about 16 s, reaches the end island at
# about 28 s and scores at about 35 s. "@race" in a shot's options stands for the replay.
SHOTS=(
  "loading 4"
  "home 12"
  "home_jp 12 --lang JP"
  "home_ru 12 --lang RU"
  "race 14 @race"
  "crossing 17.5 @race"
  "finish 34.6 @race"
)

BUILD="${BUILD:-build}"
OUT="${OUT:-docs/screenshots}"
WIDTH="${WIDTH:-540}"
HEIGHT="${HEIGHT:-960}"
GAME="$BUILD/app/kelvora"
if [[ ! -x "$GAME" ]]; then
  echo "take-screenshots: $GAME not found; build first (make build)" >&2
  exit 1
fi
mkdir -p "$OUT"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

race="$data/race.jsonl"
mkdir -p "$data/record"
SDL_AUDIODRIVER=dummy "$GAME" --headless --autoplay --levels 1 --seed 7 --data-dir "$data/record" \
  --record "$race" >/dev/null 2>&1 || { echo "take-screenshots: recording the race failed" >&2; exit 1; }

wanted=("$@")
failed=0
for shot in "${SHOTS[@]}"; do
  read -r name seconds extra <<<"$shot"
  if ((${#wanted[@]})) && [[ ! " ${wanted[*]} " == *" $name "* ]]; then continue; fi
  # Each shot starts from a fresh data folder, so it does not depend on the shots before it.
  rm -rf "${data:?}/$name" && mkdir -p "$data/$name"
  extra="${extra//@race/--replay $race}"
  # A returning player: the consent question was answered on an earlier run, so no shot is
  # covered by the form (and the home screen waits for a press that the pilot would make).
  echo '{"canRequestAds":true}' >"$data/$name/consent.json"
  stop=$(awk -v s="$seconds" 'BEGIN { print s + 0.5 }')
  echo "shot $name at ${seconds}s -> $OUT/$name.png"
  # shellcheck disable=SC2086  # $extra holds several options on purpose
  if ! SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1080x1920x24" \
      "$GAME" --width "$WIDTH" --height "$HEIGHT" --data-dir "$data/$name" \
      --screenshot "$OUT/$name.png" --screenshot-at "$seconds" --seconds "$stop" $extra; then
    echo "take-screenshots: the run for '$name' failed" >&2
    failed=1
    continue
  fi
  if [[ ! -s "$OUT/$name.png" ]]; then
    echo "take-screenshots: '$name' wrote no picture" >&2
    failed=1
  fi
done
exit "$failed"
