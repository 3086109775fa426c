#!/usr/bin/env bash
# Takes the screenshots of docs/screenshots/ and the race clip by running the game in a virtual
# 1080 x 1920 screen. Every picture is one run of the game in a window that saves the frame shown
# at a given second and stops a moment later.
#
# Every picture is a replay. A recording is made headless first: the pilot plays (through the
# input queue, as a person's hand would), or a script of scripts/screenshots/ taps the real
# buttons. Its trace says when the moment a picture is named after happens (moments.py), and the
# picture is the recording replayed in the window and saved at that moment. A replay lasts the
# recorded frames whatever the machine's speed, and the times follow the game when it changes. A moment the trace never reaches, a replay or a run that fails, or a
# picture that is not written stops the script with an error naming the picture.
#
# Usage: scripts/take-screenshots.sh [name ...]   (no names: every picture and the clip "race_clip")
# Environment: BUILD (build folder, default build), OUT (default docs/screenshots),
#              JOBS (windows at once, default 4), WIDTH x HEIGHT of the window (default 540 x 960).
set -euo pipefail
cd "$(dirname "$0")/.."

# Recordings: "name player seed how [more options of kelvora, for the recording and its replays]".
#   player: the data folder it starts from. "first" is an empty one (the first start, with the
#     privacy form); "new" a player who has answered the form and played no level; "levelN" that
#     player after the pilot has won N levels, from seed 7 on (levels 0-4 are the hand-built maps:
#     level 2 has the ice slide, 3 an elevator, 4 the rail carriage); "ads" the new player with
#     a remote configuration that turns the interstitials on (scripts/screenshots/remote_config.json).
#   how: "pilot" plays on past the end of the first level (into the next, for at most PILOT_SECONDS
#     simulated seconds), so the end of the first is recorded whole; "pilot-loss" is the
#     pilot on the first seed from the given one whose first level it loses; a .jsonl file is a
#     script of scripts/screenshots/ (docs/replay.md), recorded for SCRIPT_SECONDS (look.jsonl
#     taps nothing: a person who only looks).
RECORDINGS=(
  "start new 7 look.jsonl"
  "offline new 7 look.jsonl --offline"
  "start_jp new 7 look.jsonl --lang JP"
  "start_ru new 7 look.jsonl --lang RU"
  "race new 7 pilot"
  "race_wide new 7 pilot --width 1280 --height 720"
  "ads ads 7 pilot"
  "loss new 40 pilot-loss"
  "slide level2 7 pilot"
  "elevator level3 7 pilot"
  "ride level4 7 pilot"
  "privacy first 7 privacy.jsonl"
  "shop level4 7 shop.jsonl"
  "settings new 7 settings.jsonl"
)
SCRIPT_SECONDS=20
PILOT_SECONDS=100

# Replayed pictures: "name recording [moment]"; the moment (moments.py) is the name unless given.
REPLAY_SHOTS=(
  "loading start"
  "privacy privacy"
  "offline offline"
  "app_open start"
  "home start"
  "home_jp start_jp"
  "home_ru start_ru"
  "emotes race"
  "rewarded race"
  "booster race"
  "wide race_wide"
  "animal race"
  "race race"
  "coins race"
  "crossing race"
  "slide slide"
  "ride ride"
  "elevator elevator"
  "finish race"
  "kick race"
  "score race"
  "win race"
  "offer race"
  "loss loss"
  "ad_notice ads"
  "interstitial ads"
  "shop shop"
  "settings settings"
  "rate settings"
)

# The race clip: a few seconds of the race recording, from the moment "clip" (the elephant comes
# out), grabbed from a virtual screen of the window's size with ffmpeg and made an animated GIF.
# The grab starts when the game saves its screenshot at the start second, so a slow machine does
# not shift the clip; it runs alone, so the game keeps up with the real time the grab counts.
CLIP_SECONDS=3.6
CLIP_FPS=10
CLIP_WIDTH=240

BUILD="${BUILD:-build}"
OUT="${OUT:-docs/screenshots}"
JOBS="${JOBS:-4}"
WIDTH="${WIDTH:-540}"
HEIGHT="${HEIGHT:-960}"
GAME="$BUILD/app/kelvora"
MOMENTS=scripts/screenshots/moments.py
if [[ ! -x "$GAME" ]]; then
  echo "take-screenshots: $GAME not found; build first (make build)" >&2
  exit 1
fi
bash scripts/install-deps.sh --screenshots
mkdir -p "$OUT"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/players" "$data/recordings" "$data/failed"
export SDL_AUDIODRIVER=dummy

fail() {
  echo "take-screenshots: $*" >&2
  exit 1
}

wanted=("$@")
want() { ((${#wanted[@]} == 0)) || [[ " ${wanted[*]} " == *" $1 "* ]]; }

# The data folder a recording starts from, made once (see RECORDINGS).
player() {
  local name="$1" dir="$data/players/$1"
  if [[ -d "$dir" ]]; then echo "$dir"; return; fi
  case "$name" in
    first) mkdir -p "$dir" ;;
    new)
      # The consent question was answered on an earlier run, so no picture is covered by the form.
      mkdir -p "$dir" && echo '{"canRequestAds":true}' >"$dir/consent.json" ;;
    ads)
      cp -r "$(player new)" "$dir" && cp scripts/screenshots/remote_config.json "$dir/remote_config.json" ;;
    level*)
      local levels="${name#level}"
      cp -r "$(player new)" "$dir"
      # A lost level is played again (the next run's seed), so the player has won levels
      # 0 to N-1 and stands at level N, as a person who kept at it would.
      local won=0 seed=7
      : >"$dir.levels"
      while ((won < levels)); do
        ((seed < 7 + 4 * levels)) || fail "the pilot did not win levels 0-$((levels - 1)) for the player '$name' (see $dir.levels)"
        "$GAME" --headless --autoplay --levels 1 --seed "$seed" --data-dir "$dir" >>"$dir.levels" 2>"$dir.log" ||
          fail "the pilot did not play a level for the player '$name' (see $dir.log)"
        won=$(grep -c '"result":"win"' "$dir.levels" || true)
        seed=$((seed + 1))
      done ;;
    *) fail "no player '$name'" ;;
  esac
  echo "$dir"
}

# Makes recording $1 headless: $data/recordings/NAME.{jsonl,trace,player}, the last holding the
# folder its replays start from (a copy of it, so the replay meets what the recording met).
record() {
  local name="$1" who="$2" seed="$3" how="$4"
  shift 4
  local base="$data/recordings/$name" start run
  start="$(player "$who")"
  echo "$start" >"$base.player"
  echo "$*" >"$base.options"
  for ((try = 0; try < 60; try++)); do
    run="$data/recordings/$name.run" && rm -rf "$run" && cp -r "$start" "$run"
    local options=(--headless --seed "$seed" --data-dir "$run" --record "$base.jsonl" --trace "$base.trace"
                   --trace-every 3 "$@")
    case "$how" in
      pilot | pilot-loss) options+=(--autoplay --levels 2 --seconds "$PILOT_SECONDS") ;;
      *.jsonl) options+=(--replay "scripts/screenshots/$how" --seconds "$SCRIPT_SECONDS") ;;
    esac
    "$GAME" "${options[@]}" >"$base.out" 2>"$base.log" ||
      fail "recording '$name' ($how, seed $seed) failed: $(grep -m1 -iE 'error|replay|autoplay' "$base.log" || tail -n1 "$base.log")"
    if [[ "$how" != pilot-loss ]] || head -n1 "$base.out" | grep -q '"result":"loss"'; then
      rm -rf "$run"
      return
    fi
    seed=$((seed + 1))
  done
  fail "recording '$name': the pilot won the first level with every seed tried"
}

# Which recordings the wanted pictures need.
needed=()
for shot in "${REPLAY_SHOTS[@]}"; do
  read -r name recording _ <<<"$shot"
  if want "$name"; then needed+=("$recording"); fi
done
if want race_clip; then needed+=(race); fi
for line in "${RECORDINGS[@]}"; do
  read -r name who seed how extra <<<"$line"
  if [[ " ${needed[*]} " == *" $name "* ]]; then
    echo "recording $name ($who, $how${extra:+ $extra})"
    # shellcheck disable=SC2086  # $extra holds several options on purpose
    record "$name" "$who" "$seed" "$how" $extra
  fi
done

# One window run: shoot NAME SECONDS DISPLAY START_FOLDER [options of kelvora]. Writes
# $OUT/NAME.png, or a line in $data/failed/NAME.
shoot() {
  local name="$1" seconds="$2" display="$3" start="$4"
  shift 4
  local run="$data/run.$name" png="$data/$name.png" stop
  rm -rf "$run" "$png" && mkdir -p "$run"
  cp -r "$start/." "$run/"
  stop=$(awk -v s="$seconds" 'BEGIN { print s + 0.5 }')
  # At full resolution whatever the machine's load: the window would otherwise draw the 3D scene
  # smaller while frames are slow.
  # A recording made for a window of its own size (its options name one) is replayed at that size.
  local size=(--width "$WIDTH" --height "$HEIGHT")
  if [[ " $* " == *" --width "* ]]; then size=(); fi
  if ! xvfb-run -n "$display" -s "-screen 0 1920x1920x24" "$GAME" "${size[@]}" \
      --render-scale 1 --data-dir "$run" --screenshot "$png" --screenshot-at "$seconds" --seconds "$stop" "$@" \
      >"$run.log" 2>&1; then
    echo "the run for '$name' failed: $(grep -m1 -iE 'error|replay' "$run.log" || tail -n1 "$run.log")" >"$data/failed/$name"
  elif [[ ! -s "$png" ]]; then
    echo "'$name' wrote no picture (the run ended before ${seconds}s?)" >"$data/failed/$name"
  else
    optipng -quiet -o2 -strip all "$png"
    mv "$png" "$OUT/$name.png"
    echo "shot $name at ${seconds}s -> $OUT/$name.png"
  fi
  rm -rf "$run" "$run.log"
}

# Display numbers of this run's virtual screens: a block no other X server holds.
display=600
while compgen -G "/tmp/.X$display-lock" >/dev/null || compgen -G "/tmp/.X$((display + 63))-lock" >/dev/null; do
  display=$((display + 64))
done

if want race_clip; then
  at="$(python3 "$MOMENTS" "$data/recordings/race.trace" "$data/recordings/race.jsonl" clip)" ||
    fail "the race clip has no start"
  echo "clip race_clip from ${at}s for ${CLIP_SECONDS}s -> $OUT/race_clip.gif"
  clip="$data/clip" && mkdir -p "$clip" && cp -r "$(cat "$data/recordings/race.player")/." "$clip/"
  stop=$(awk -v s="$at" -v n="$CLIP_SECONDS" 'BEGIN { print s + n + 2 }')
  # The virtual screen is the window's size, so the grab is the window and nothing else.
  # shellcheck disable=SC2016  # expanded by the inner shell, where xvfb-run set DISPLAY
  xvfb-run -n "$display" -s "-screen 0 ${WIDTH}x${HEIGHT}x24" bash -c '
      "$1" --width "$2" --height "$3" --render-scale 1 --data-dir "$4" --seconds "$5" --replay "$6" \
        --screenshot "$4/start.png" --screenshot-at "$7" >/dev/null 2>&1 &
      game=$!
      while [[ ! -s "$4/start.png" ]] && kill -0 "$game" 2>/dev/null; do sleep 0.02; done
      ffmpeg -loglevel error -y -f x11grab -framerate "$9" -video_size "$2x$3" -i "$DISPLAY" -t "$8" "$4/clip.mp4"
      wait "$game"' _ "$GAME" "$WIDTH" "$HEIGHT" "$clip" "$stop" "$data/recordings/race.jsonl" "$at" \
      "$CLIP_SECONDS" "$CLIP_FPS" &&
    ffmpeg -loglevel error -y -i "$clip/clip.mp4" -vf \
      "scale=${CLIP_WIDTH}:-1:flags=lanczos,split[a][b];[a]palettegen=max_colors=64[p];[b][p]paletteuse=dither=bayer" \
      -loop 0 "$OUT/race_clip.gif" && [[ -s "$OUT/race_clip.gif" ]] ||
    echo "the race clip failed" >"$data/failed/race_clip"
fi

# Every window run as one line of arguments for shoot, run JOBS at once.
jobs="$data/jobs"
: >"$jobs"
n=0
for shot in "${REPLAY_SHOTS[@]}"; do
  read -r name recording moment <<<"$shot"
  want "$name" || continue
  base="$data/recordings/$recording"
  at="$(python3 "$MOMENTS" "$base.trace" "$base.jsonl" "${moment:-$name}" "$data/recordings/$name.part.jsonl")" ||
    fail "no moment for '$name' in the recording '$recording'"
  read -r seconds part <<<"$at"
  echo "$name $seconds $((display + ++n)) $(cat "$base.player") --replay ${part:-$base.jsonl} $(cat "$base.options")" >>"$jobs"
done
# The longest runs first, so the last ones to finish are short.
sort -k2,2 -g -r -o "$jobs" "$jobs"
export -f shoot
export data OUT GAME WIDTH HEIGHT
# shellcheck disable=SC2016  # expanded by the inner shell
xargs -a "$jobs" -d '\n' -P "$JOBS" -I{} bash -c 'eval "shoot {}"' || true

if compgen -G "$data/failed/*" >/dev/null; then
  for f in "$data/failed"/*; do echo "take-screenshots: $(cat "$f")" >&2; done
  exit 1
fi
