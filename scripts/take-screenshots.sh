#!/usr/bin/env bash
# Takes the screenshots of docs/screenshots/ by running the game in a virtual 1080 x 1920 screen.
# Each shot is one run of the game that saves the frame shown at the given second and stops a
# moment later. Add a shot by adding a line to SHOTS: "name seconds [more options of kelvora]".
# Usage: scripts/take-screenshots.sh [name ...]   (no names: every shot, and the race clip "race_clip")
# Environment: BUILD (build folder, default build), OUT (default docs/screenshots),
#              WIDTH x HEIGHT of the window (default 540 x 960, the phone-sized default).
set -euo pipefail
cd "$(dirname "$0")/.."

# Race shots are replays of one recorded level: the pilot plays it headless once with seed 7
# (through the input queue, as a person's hand), and each shot replays that recording in the
# window, so every picture shows the same race. "@race" in a shot's options stands for the
# replay. Times follow that recording with the local house ads: the app-open ad covers the
# loading screen from about 3.7 s to 6.7 s, the race starts at about 7.3 s and the racers cheer
# in their bubbles, the first booster's rewarded ad holds the game from about 9 s to 14 s, the
# elephant comes out of its smoke at 14.7 s, a ball kills it at 15.4 s and its coins fly at
# 15.9 s, the player is on the first crossing from about 17.6 s to 18.6 s, a second rewarded ad
# holds the game from about 19.2 s to 24.2 s, and the player scores at about 34.7 s. The
# banner opens on the home screen at about 7.7 s.
SHOTS=(
  "loading 2"
  "offline 5 --offline"
  "app_open 5"
  "home 12"
  "home_jp 12 --lang JP"
  "home_ru 12 --lang RU"
  "banner 9"
  "emotes 8.9 @race"
  "rewarded 11 @race"
  "animal 15.0 @race"
  "race 15.5 @race"
  "coins 16.05 @race"
  "crossing 18.1 @race"
  "finish 33.9 @race"
  "score 34.9 @race"
)
# Pictures that need the game in a state no command line reaches (an interstitial on screen)
# come from the picture tests, which keep them when KELVORA_RENDER_TEST_PNG names a folder.
PICTURE_TESTS=(
  "interstitial HouseAdPictureTest.*"
  "shop ShopPictureTest.*"
  "offer ShopPictureTest.*"
  "settings ShopPictureTest.*"
  "rate ShopPictureTest.*"
)

# The race clip: a few seconds of the same replay, grabbed from the virtual screen with ffmpeg
# and made an animated GIF (the README shows it first): start second, length in seconds. The
# grab starts when the game saves its screenshot at the start second, so a slow machine does
# not shift the clip.
CLIP_START=15
CLIP_SECONDS=3.6
CLIP_FPS=10
CLIP_WIDTH=240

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
for shot in "${PICTURE_TESTS[@]}"; do
  read -r name filter <<<"$shot"
  if ((${#wanted[@]})) && [[ ! " ${wanted[*]} " == *" $name "* ]]; then continue; fi
  pictures="$(mktemp -d)"
  echo "shot $name from $filter -> $OUT/$name.png"
  if KELVORA_RENDER_TEST_PNG="$pictures" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1080x1920x24" \
      "$BUILD/kelvora_tests" --gtest_filter="$filter" >/dev/null && [[ -s "$pictures/$name.png" ]]; then
    cp "$pictures/$name.png" "$OUT/$name.png"
  else
    echo "take-screenshots: the picture test for '$name' failed" >&2
    failed=1
  fi
  rm -rf "$pictures"
done
if ((${#wanted[@]} == 0)) || [[ " ${wanted[*]} " == *" race_clip "* ]]; then
  bash scripts/install-deps.sh --screenshots
  echo "clip race_clip from ${CLIP_START}s for ${CLIP_SECONDS}s -> $OUT/race_clip.gif"
  rm -rf "${data:?}/clip" && mkdir -p "$data/clip"
  echo '{"canRequestAds":true}' >"$data/clip/consent.json"
  stop=$(awk -v s="$CLIP_START" -v n="$CLIP_SECONDS" 'BEGIN { print s + n + 2 }')
  # The virtual screen is the window's size, so the grab is the window and nothing else.
  # shellcheck disable=SC2016  # expanded by the inner shell, where xvfb-run set DISPLAY
  if SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 ${WIDTH}x${HEIGHT}x24" bash -c '
      "$1" --width "$2" --height "$3" --data-dir "$4" --seconds "$5" --replay "$6" \
        --screenshot "$4/start.png" --screenshot-at "$7" >/dev/null 2>&1 &
      game=$!
      while [[ ! -s "$4/start.png" ]] && kill -0 "$game" 2>/dev/null; do sleep 0.02; done
      ffmpeg -loglevel error -y -f x11grab -framerate "$9" -video_size "$2x$3" -i "$DISPLAY" -t "$8" "$4/clip.mp4"
      wait "$game"' _ "$GAME" "$WIDTH" "$HEIGHT" "$data/clip" "$stop" "$race" "$CLIP_START" "$CLIP_SECONDS" "$CLIP_FPS" &&
    ffmpeg -loglevel error -y -i "$data/clip/clip.mp4" -vf \
      "scale=${CLIP_WIDTH}:-1:flags=lanczos,split[a][b];[a]palettegen=max_colors=64[p];[b][p]paletteuse=dither=bayer" \
      -loop 0 "$OUT/race_clip.gif" && [[ -s "$OUT/race_clip.gif" ]]; then
    :
  else
    echo "take-screenshots: the race clip failed" >&2
    failed=1
  fi
fi
exit "$failed"
