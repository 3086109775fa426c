#!/usr/bin/env python3
"""Finds the second of a replay at which a screenshot shows what its name says.

Usage: moments.py TRACE RECORDING MOMENT [CUT]
Prints the time in seconds of real (unscaled) time from the start of the run, the clock that
`kelvora --screenshot-at` counts. A few moments need the run to go on without the rest of the recorded input (see offer):
for those the recording up to that frame is written to CUT, ending a second after the moment,
and CUT is printed after the seconds; that is the file to replay. A headless recording has frames of one fixed length, so frame F
of its trace is shown at F * fixed_dt when the recording is replayed in a window.

TRACE is the trace the recording run wrote (`--trace`, with `--trace-every` snapshots), RECORDING
the recording itself (`--record`): its header gives the frame length and its pointer lines the
frames at which the pilot or a script tapped. A moment that the trace does not reach is an error
naming it, so the screenshot script fails loudly instead of saving a picture of something else.
"""
import json
import sys

PLAYER = 0  # the player's lane id; every other lane is a bot


class Run:
    def __init__(self, trace_path, recording_path):
        with open(recording_path) as f:
            self.lines = [line for line in f if line.strip()]
        lines = [json.loads(line) for line in self.lines]
        header = lines[0] if lines and "kelvora_input" in lines[0] else {}
        self.dt = float(header.get("fixed_dt", 1.0 / 60.0))
        self.taps = [e["f"] for e in lines if e.get("pointer") == "down"]
        with open(trace_path) as f:
            self.records = [json.loads(line) for line in f if line.strip()]
        self.bridges, self.islands = [], []
        for r in self.records:
            if r["ev"] == "map":
                self.bridges = [b for b in r["bridges"] if b["lane"] == PLAYER]
                self.islands = r["islands"]
                break
        self.cut = None  # a frame from which on the replay leaves the recording's input out

    def write_cut(self, path, at):
        """The recording's input before the cut frame, and its end a second after `at`."""
        with open(path, "w") as f:
            for line in self.lines:
                event = json.loads(line)
                if "f" not in event or (event["f"] < self.cut and "end" not in event):
                    f.write(line if line.endswith("\n") else line + "\n")
            f.write(json.dumps({"f": int((at + 1.0) / self.dt) + 1, "end": True}) + "\n")

    def seconds(self, frame, after=0.0):
        return frame * self.dt + after

    def first(self, ev, since=0, **fields):
        for r in self.records:
            if r["ev"] == ev and r["f"] >= since and all(r.get(k) == v for k, v in fields.items()):
                return r["f"]
        raise LookupError(f"no '{ev}' record {fields or ''} from frame {since} on")

    def player(self):
        """(frame, snapshot of the player) for every snapshot of the first level."""
        end = self.first("end")
        for r in self.records:
            if r["ev"] == "snapshot" and r["f"] <= end:
                for racer in r["racers"]:
                    if racer["id"] == PLAYER:
                        yield r["f"], racer

    def bridge(self, kind):
        for b in self.bridges:
            if b["type"] == kind:
                return b
        raise LookupError(f"the map has no {kind} crossing in the player's lane")

    def tap_after(self, frame):
        for f in self.taps:
            if f >= frame:
                return f
        raise LookupError(f"no tap from frame {frame} on")


def loading(run):
    # The loading bar on its way.
    return run.seconds(run.first("panel", name="panelLoading", shown=True), 1.9)


def offline(run):
    # The panel that asks for a network, over the loading screen.
    return run.seconds(run.first("panel", name="panelNetwork", shown=True), 2.0)


def app_open(run):
    # The app-open ad between the loading screen and home.
    return run.seconds(run.first("ad", format="app_open", action="show"), 1.3)


def home(run):
    # Home, once the banner has opened and the hint to start has come up.
    return run.seconds(run.first("panel", name="panelHome", shown=True), 4.8)


home_jp = home_ru = home


def emotes(run):
    # The racers cheer in their bubbles just after the start; the bubbles have grown by then.
    return run.seconds(run.first("emote"), 0.8)


def rewarded(run):
    # The first booster's rewarded ad, well inside its few seconds on screen.
    return run.seconds(run.first("ad", format="rewarded", action="show"), 1.9)


def booster(run):
    # The booster pad's question, up for the pilot's reading time before its yes starts the ad.
    return run.seconds(run.first("ad", format="rewarded", action="show"), -0.4)


def wide(run):
    # The race in a landscape window, a few seconds in.
    return run.seconds(run.first("race_start"), 4.0)


def animal(run):
    # The elephant out of its smoke.
    return run.seconds(run.first("animal", event="spawn"), 0.3)


def race(run):
    # A ball rolls into the elephant: racers, balls and the animal in one picture.
    return run.seconds(run.first("animal", event="hit"), 0.1)


def coins(run):
    # The coins the elephant leaves, in the air.
    return run.seconds(run.first("animal", event="die"), 0.2)


def crossing(run):
    # The player on the first crossing, paying snow into its deck.
    for frame, p in run.player():
        if p["inBridge"]:
            return run.seconds(frame, 0.5)
    raise LookupError("the player is never on a crossing")


def finish(run):
    # The player crosses the finish line onto the last island, ahead of the bots.
    last = max(stage["stage"] for stage in run.islands)
    for frame, p in run.player():
        if p["curStage"] == last:
            return run.seconds(frame, 0.5)
    raise LookupError("the player never reaches the last island")


def kick(run):
    # The player's ball rolls over the kick lane's numbered zones.
    for frame, p in run.player():
        if p["state"] == "Kick":
            return run.seconds(frame, 1.6)
    raise LookupError("the player never kicks")


def score(run):
    # The ball has stopped in a zone: the score box appears and the coins start to fly.
    kick = next(frame for frame, p in run.player() if p["state"] == "Kick")
    return run.seconds(run.first("sound", since=kick, clip="win"), 0.5)


def win(run):
    # The last frame of the won level: the coins have flown and the counter has counted up.
    return run.seconds(run.first("score"), -0.1)


def offer(run):
    # The end of a won level offers a skin. Its decline button shows after a delay, and the pilot
    # declines at once, so the replay leaves out the input from that tap on: the offer stays
    # open as it does for a person who looks at it.
    shown = run.first("panel", name="panelUnlockSkin", shown=True)
    run.cut = run.tap_after(shown + 1)
    return run.seconds(run.cut, 1.0)


def ad_notice(run):
    # The countdown before an interstitial, over the end of the level.
    return run.seconds(run.first("panel", name="panelAdsPopup", shown=True), 1.2)


def interstitial(run):
    return run.seconds(run.first("ad", format="interstitial", action="show"), 1.0)


def loss(run):
    # A bot reached the finish first: the camera has flown to the winner, who poses under the
    # "you lost" banner before the level starts again.
    end = run.first("end")
    winner = next(r["winner"] for r in run.records if r["ev"] == "end")
    if winner == PLAYER:
        raise LookupError("the player won this race; a loss needs another seed")
    return run.seconds(end, 2.8)


def slide(run):
    # Halfway down the ice slide.
    b = run.bridge("Ice_Bridge")
    for frame, p in run.player():
        if p["state"] == "Ice_Move" and p["pos"][2] > b["pos"][2] and p["pos"][1] < b["pos"][1]:
            return run.seconds(frame)
    raise LookupError("the player never slides down the ice slide")


def elevator(run):
    # Halfway up the elevator.
    b = run.bridge("Elevator")
    for frame, p in run.player():
        if abs(p["pos"][2] - b["pos"][2]) < 3 and p["pos"][1] > b["pos"][1] + 1.5:
            return run.seconds(frame)
    raise LookupError("the player never rides the elevator")


def ride(run):
    # High on the rail carriage's track, over the gap.
    b = run.bridge("Ray")
    for frame, p in run.player():
        if p["pos"][2] > b["pos"][2] and p["pos"][1] > b["pos"][1] + 6:
            return run.seconds(frame)
    raise LookupError("the player never rides the rail carriage")


def privacy(run):
    # The privacy form, open, just before the script answers it.
    return run.seconds(run.taps[0], -0.1)


def shop(run):
    return run.seconds(run.first("shop", action="open"), 1.0)


def settings(run):
    # The settings panel after its sound switch has been tapped off (the script's second tap).
    return run.seconds(run.taps[1], 0.6)


def rate(run):
    # The rating popup with four stars chosen (the script's fourth tap).
    return run.seconds(run.taps[3], 0.5)


def clip(run):
    # The race clip starts as the elephant comes out.
    return run.seconds(run.first("animal", event="spawn"))


MOMENTS = {f.__name__: f for f in (loading, offline, app_open, home, emotes, rewarded, booster, wide, animal, race, coins, crossing, finish, kick, score, win, offer,
                                    ad_notice, interstitial, loss, slide, elevator, ride, privacy, shop, settings,
                                    rate, clip)}
MOMENTS.update(home_jp=home, home_ru=home)


def main(argv):
    if len(argv) not in (4, 5) or argv[3] not in MOMENTS:
        sys.stderr.write(f"usage: {argv[0]} TRACE RECORDING MOMENT [CUT]  (MOMENT: {', '.join(MOMENTS)})\n")
        return 2
    try:
        run = Run(argv[1], argv[2])
        at = MOMENTS[argv[3]](run)
    except (LookupError, StopIteration, IndexError, OSError, ValueError) as e:
        sys.stderr.write(f"moments: '{argv[3]}' not found in {argv[1]}: {e or 'no such record'}\n")
        return 1
    if run.cut is None:
        print(f"{at:.3f}")
        return 0
    if len(argv) < 5:
        sys.stderr.write(f"moments: '{argv[3]}' replays part of the recording; name the file to write it to\n")
        return 2
    run.write_cut(argv[4], at)
    print(f"{at:.3f} {argv[4]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
