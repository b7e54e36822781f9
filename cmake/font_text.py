"""Writes every character the game's texts can show, for subsetting its fonts.

Usage: font_text.py OUT FILE.json...

What it reads: every string of the language files (assets/texts/*.json) and of the scene
and prefab files (a component may show any of its strings, such as the grown-up check's
question), plus printable ASCII for what code writes (numbers, the advert SDK's labels) and
the zero-width joiners that steer Devanagari shaping.
"""
import json
import sys


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings(item)


def main(out, files):
    chars = {chr(c) for c in range(0x20, 0x7F)} | {"\u200c", "\u200d"}
    for path in files:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        for text in strings(data):
            chars.update(text)
    chars.discard("\n")
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(sorted(chars)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
