"""Writes every character the game's texts can show, for subsetting its fonts.

Usage: font_text.py OUT FILE.json...

What it reads: every value of the language files (assets/texts/*.json) and every "text"
string in scene and prefab files, plus printable ASCII for what code writes (numbers,
the advert SDK's labels) and the zero-width joiners that steer Devanagari shaping.
"""
import json
import sys


def texts(value):
    if isinstance(value, dict):
        for key, item in value.items():
            if key == "text" and isinstance(item, str):
                yield item
            else:
                yield from texts(item)
    elif isinstance(value, list):
        for item in value:
            yield from texts(item)


def main(out, files):
    chars = {chr(c) for c in range(0x20, 0x7F)} | {"\u200c", "\u200d"}
    for path in files:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        language_file = "/texts/" in path.replace("\\", "/")
        found = data.values() if language_file and isinstance(data, dict) else texts(data)
        for text in found:
            if isinstance(text, str):
                chars.update(text)
    chars.discard("\n")
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(sorted(chars)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
