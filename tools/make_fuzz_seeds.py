#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/) from the real assets and
from stored files the game writes, plus the hostile inputs found so far. Re-run after adding a
case; libFuzzer's own finds stay in the fuzz build folder, and crash inputs are added below."""
import json
import os
import shutil
import sqlite3
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
CORPUS = os.path.join(ROOT, "fuzz", "corpus")

# The profile that once overflowed the stack was 80,000 deep; elsewhere a few thousand levels
# reach every depth check and keep the corpus small.
DEEPEST = "[" * 80000 + "]" * 80000
DEEP = "[" * 3000 + "]" * 3000

# Inputs that once broke a reader, and the shapes around them.
HOSTILE = {
    "profile": [
        '{"coinCollected":120,"skinUsed":2,"skinCollected":[0,2]}',
        '{"coinCollected":1e400,"skinUsed":0,"skinCollected":[0]}',
        '{"coinCollected":1e12,"skinUsed":0,"skinCollected":[0]}',
        '{"coinCollected":1,"skinUsed":9,"skinCollected":[0,2,99]}',
        '{"coinCollected":1,"coinCollected":2,"skinUsed":0,"skinCollected":[0]}',
        '{"coinCollected":1,"skinUsed":0,"skinCollected":[0],"x":' + DEEPEST + "}",
        '{"coinCollected":-2147483648,"skinUsed":7,"skinCollected":[7,6,5,4,3,2,1,0]}',
        '{"skinCollected":[' + ",".join(["3"] * 5000) + "]}",
        "[0,2]",
        "",
    ],
    "safejson": ['{"a":1e400}', "[-1e400]", DEEP, '{"a":1,"a":2}', '"\\ud800"', "1e-400", "[" * 63 + "]" * 63],
    "template": [
        '{"components":[{"type":"Text","fontSize":1e400}]}',
        '{"components":[{"type":"Text","fontSize":1e300}]}',
        '{"components":[{"type":"Text","override":1}]}',
        '{"layer":4294967296,"scale":1e39}',
        '{"children":[' + DEEP + "]}",
        '{"objects":[{"template":"ui/PanelHome"}]}',
    ],
    "fonts": ['{"fonts":{"A":{"path":"a.ttf","face":1e400}}}', '{"fonts":{"A":{"path":"a.ttf","face":4294967296}}}'],
    "remoteconfig": [
        '{"inter_time":2147483648,"LEVEL_SHOW_RATE":"-9999999999","IS_SPAM":"yes"}',
        '{"inter_time":1e400}',
        '{"inter_time":"25","inter_resume":true,"TIME_CONFIG_ADS":25.5}',
        "[]",
    ],
    "consent": ['{"canRequestAds":true}', '{"canRequestAds":1}', '{"canRequestAds":' + DEEP + "}", "{"],
    "animator": ['{"parameters":[{"name":"Speed","type":"Float","default":1e300}]}'],
    "replay": [
        '{"kelvora_input":1,"seed":3,"fixed_dt":1e400}\n',
        '{"kelvora_input":1,"seed":-1}\n{"f":1,"pointer":"down","x":1e39,"y":0}\n',
        '{"f":18446744073709551616,"key":"down","name":"Space"}\n' + '[' * 3000 + ']' * 3000 + "\n",
        '{"kelvora_input":1,"seed":1,"width":540,"height":960,"fixed_dt":1e-300}\n',
        '{"f":200000000,"dt":0.01}\n{"f":3,"dt":0.02}\n{"f":200000000,"dt":0.5}\n',
        '{"f":3,"pointer":"move","x":1e300,"y":5}\n{"drag":[[270,700],[1e300,600]]}\n{"f":4,"stick":[1e300,0]}\n',
    ],
    "language": ["Key;EN;EN\nhome.play;PLAY\n", "Key;ZH\n;;;\n\xe4\n", ";\n" * 100, "Key\nonly;\n"],
    "material": ['{"glossiness":1e300,"color":[1e400,0,0]}', '{"opacity":1e39}'],
}


# Inputs kept in fuzz/found/<target>-<what>, copied into the corpus: crashes libFuzzer found, and
# a recording the game wrote (replay-seed-recording.jsonl, from --record).
FOUND = sorted(os.listdir(os.path.join(ROOT, "fuzz", "found")))


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(os.path.join(folder, name), mode) as f:
        f.write(data)


def copy_assets(target, folder, limit=None):
    files = []
    for base, _, names in os.walk(os.path.join(ASSETS, folder)):
        files += [os.path.join(base, n) for n in sorted(names) if n.endswith(".json")]
    for path in sorted(files)[:limit]:
        rel = os.path.relpath(path, ASSETS).replace(os.sep, "_")
        shutil.copyfile(path, os.path.join(CORPUS, target, rel))


def store(rows, schema="CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)"):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "settings.db")
        db = sqlite3.connect(path)
        db.execute(schema)
        db.executemany("INSERT INTO prefs(key, kind, value) VALUES(?, ?, ?)", rows)
        db.commit()
        db.close()
        with open(path, "rb") as f:
            return f.read()


def main():
    shutil.rmtree(CORPUS, ignore_errors=True)
    for target, cases in HOSTILE.items():
        for i, text in enumerate(cases):
            write(target, "hostile-%02d.json" % i, text)
    for folder in ("config", "lang", "fonts", "scenes", "anim"):
        copy_assets("safejson", folder)
    copy_assets("template", "templates", limit=25)
    copy_assets("template", "scenes")
    copy_assets("fonts", "fonts")
    copy_assets("animator", "anim")
    copy_assets("material", "materials")
    shutil.copyfile(os.path.join(ASSETS, "lang", "Language.txt"), os.path.join(CORPUS, "language", "Language.txt"))
    write("remoteconfig", "local.json", json.dumps({"inter_time": "25", "inter_resume": "1", "IS_SPAM": "true",
                                                    "TIME_CONFIG_ADS": "25", "LEVEL_SHOW_RATE": "10000"}))
    game_rows = [("Level", "int", 4), ("PlayerData", "string", '{"coinCollected":120,"skinUsed":2,"skinCollected":[0,2]}'),
                 ("inter_time", "int", 25), ("Volume", "float", 0.5), ("PlayerName", "string", "Ace")]
    write("settingsstore", "game.db", store(game_rows))
    write("settingsstore", "extra-column.db",
          store(game_rows, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value, note)"))
    write("settingsstore", "typed-value.db",
          store(game_rows, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value TEXT)"))
    write("settingsstore", "bad-rows.db", store([("Level", "int", "abc"), ("x", "bool", 1), ("big", "int", 1 << 40)]))
    write("settingsstore", "not-a-database.db", b"SQLite format 3\0" + bytes(range(256)) * 4)
    # settingsstore-integrity-heading.db: integrity_check answers in one row that starts with the
    # "***" heading, which the store once skipped as a heading, taking the file for intact.
    # settingsstore-later-write-version.db: bad-rows.db with a header naming a later write format;
    # the store read it as read-only, but its copy in memory kept the mark and refused every write.
    for name in FOUND:
        shutil.copyfile(os.path.join(ROOT, "fuzz", "found", name), os.path.join(CORPUS, name.split("-", 1)[0], name))


if __name__ == "__main__":
    main()
