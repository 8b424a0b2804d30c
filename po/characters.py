#!/usr/bin/env python3
"""Writes every character that the game's texts take in the given
catalogues (the translations of the messages whose sources lie in game/),
for cutting a font down to what it has to draw.

    characters.py OUTPUT LANG.po...
"""
import re
import sys

ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}


def unquote(s):
    return re.sub(r'\\(.)', lambda m: ESCAPES.get(m.group(1), m.group(1)), s.strip()[1:-1])


def game_translations(path):
    """The msgstr texts of the entries referenced from game/."""
    out, refs, current, field = [], [], [], None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n") + [""]
    for line in lines:
        if line.startswith("#:"):
            refs += line[2:].split()
        elif line.startswith("msgstr"):
            field = "msgstr"
            current.append(unquote(line[line.index('"'):]))
        elif line.startswith('"') and field == "msgstr":
            current.append(unquote(line))
        elif line.startswith("msg"):
            field = None
        elif not line.strip():
            if any(r.startswith("game/") for r in refs):
                out.append("".join(current))
            refs, current, field = [], [], None
    return out


def main(output, pos):
    chars = set(" 0123456789?!.,:-X")
    for po in pos:
        for text in game_translations(po):
            chars.update(re.sub(r"%(\d+\$)?s", "", text))
    chars.discard("\n")
    with open(output, "w", encoding="utf-8") as f:
        f.write("".join(sorted(chars)))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
