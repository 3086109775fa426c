#!/usr/bin/env python3
"""Cuts the fonts of the game's font catalog for the browser.

Each face of the catalog is cut to the characters the game's own texts use: the language table
and every string of the assets' JSON files, plus printable ASCII and Latin-1. The cut faces are
what the page loads at start (its /fonts); each cut falls back to its full face, written beside
the site (fonts/) and fetched by the page only when a character outside the cuts (a player's
name, say) is first drawn (its /fonts-full, web/site/kelvora-pre.js). Writes the browser's
catalog, whose paths are those the page's file system has.
"""
import argparse
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont


def game_characters(lang_path, assets_dir):
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x100))
    with open(lang_path, encoding="utf-8") as f:
        chars |= set(f.read())
    for folder, _, files in os.walk(assets_dir):
        for name in files:
            if name.endswith((".json", ".jsonl", ".txt")):
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                    chars |= set(f.read())
    return "".join(sorted(c for c in chars if c >= " "))


def load_face(path, face):
    if path.lower().endswith((".ttc", ".otc")):
        return TTCollection(path, lazy=False).fonts[face]
    return TTFont(path)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--catalog", required=True)
    p.add_argument("--lang", required=True)
    p.add_argument("--out", required=True, help="folder of the cut faces (the page's /fonts)")
    p.add_argument("--catalog-out", required=True)
    p.add_argument("--full-out", required=True, help="folder of the full faces, served beside the page")
    a = p.parse_args()

    with open(a.catalog, encoding="utf-8") as f:
        catalog = json.load(f)
    text = game_characters(a.lang, os.path.dirname(os.path.dirname(os.path.abspath(a.catalog))))
    os.makedirs(a.out, exist_ok=True)
    os.makedirs(a.full_out, exist_ok=True)
    fonts = {}
    for name, entry in catalog["fonts"].items():
        path, face = entry["path"], entry.get("face", 0)
        full_name = name + ".otf" if path.lower().endswith((".ttc", ".otc", ".otf")) else name + ".ttf"
        full_path = os.path.join(a.full_out, full_name)
        if not os.path.exists(full_path):
            load_face(path, face).save(full_path)
        font = TTFont(full_path)
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        sub = subset.Subsetter(options)
        sub.populate(text=text)
        sub.subset(font)
        cut_name = name + ".cut" + os.path.splitext(full_name)[1]
        font.save(os.path.join(a.out, cut_name))
        fonts[name + "-Full"] = {"path": "/fonts-full/" + full_name}
        # A face's fallbacks are not followed further, so every full face that may hold a
        # character outside the cuts is listed here, after the cuts.
        fallbacks = list(entry.get("fallbacks", []))
        fonts[name] = {"path": "/fonts/" + cut_name,
                       "fallbacks": fallbacks + [name + "-Full"] + [f + "-Full" for f in fallbacks]}
        print(f"cut-fonts: {name}: {os.path.getsize(os.path.join(a.out, cut_name))} bytes "
              f"(full face {os.path.getsize(full_path)})", file=sys.stderr)
    out = {"default": catalog.get("default", "DejaVuSans"), "fonts": fonts}
    with open(a.catalog_out, "w", encoding="utf-8") as f:
        json.dump(out, f, indent=2, ensure_ascii=False)


if __name__ == "__main__":
    main()
