#!/usr/bin/env python3
"""Makes the pseudo-language's catalogue from the template: every text
accented, 40 % longer and in brackets, "[Pöwér öñ thé máçhíñé! lörém ípsü]",
so that a screen shown in it tells at a glance which words skipped the
catalogue (they stay plain English) and which places are too tight for a
longer language. printf conversions ("%1$s") are kept as they are.

    pseudo.py TEMPLATE.pot OUTPUT.po
"""
import math
import re
import sys

ACCENTS = str.maketrans("aeiouycnAEIOUYCN", "áéíöüýçñÁÉÍÖÜÝÇÑ")
FILLER = "lörém ípsüm dölör sít ámét çönséçtétür ádípísçíñg élít séd dö éíüsmöd témpör "
CONVERSION = re.compile(r"(%(?:\d+\$)?s|%%)")


def pseudo(text):
    parts = CONVERSION.split(text)
    body = "".join(p if CONVERSION.fullmatch(p) else p.translate(ACCENTS) for p in parts)
    extra = math.ceil(len(text) * 0.4)
    filler = (FILLER * (extra // len(FILLER) + 1))[:extra].rstrip()
    return "[" + body + (" " + filler if filler else "") + "]"


def unquote(s):
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
    return re.sub(r'\\(.)', lambda m: escapes.get(m.group(1), m.group(1)), s[1:-1])


def quote(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def main(src, dst):
    out = ['msgid ""', 'msgstr ""',
           '"Project-Id-Version: whirlyshake\\n"',
           '"PO-Revision-Date: 2026-01-01 00:00+0000\\n"',
           '"Last-Translator: po/pseudo.py\\n"',
           '"Language-Team: none\\n"',
           '"MIME-Version: 1.0\\n"',
           '"Content-Type: text/plain; charset=UTF-8\\n"',
           '"Content-Transfer-Encoding: 8bit\\n"',
           '"Language: en@pseudo\\n"',
           '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"', ""]
    ctx = None
    with open(src, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("msgctxt "):
                ctx = unquote(line[8:])
            elif line.startswith("msgid ") and line != 'msgid ""':
                text = unquote(line[6:])
                if ctx is not None:
                    out.append("msgctxt " + quote(ctx))
                out += ["msgid " + quote(text), "msgstr " + quote(pseudo(text)), ""]
                ctx = None
            elif line.startswith("msgid "):
                ctx = None
    with open(dst, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
