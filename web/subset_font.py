#!/usr/bin/env python3
"""Cuts a font down to the characters the game draws, for the browser's download.

    subset_font.py --ranges-from engine/ui/Font.cpp IN.ttf OUT.ttf

The game bakes only the code point ranges listed in Font.cpp (kRanges); every other glyph, and
the hinting its rasteriser never reads, is dropped. Needs fontTools (Debian: python3-fonttools).
"""
import argparse
import re
import sys

from fontTools import subset


def ranges(source):
    with open(source, encoding="utf-8") as fh:
        text = fh.read()
    m = re.search(r"kRanges\[\]\s*=\s*\{(.*?)\};", text, re.S)
    if not m:
        sys.exit("subset_font.py: no kRanges in %s" % source)
    pairs = re.findall(r"\{\s*(0x[0-9a-fA-F]+|\d+)\s*,\s*(0x[0-9a-fA-F]+|\d+)\s*\}", m.group(1))
    if not pairs:
        sys.exit("subset_font.py: kRanges in %s lists no ranges" % source)
    return [(int(first, 0), int(count, 0)) for first, count in pairs]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--ranges-from", required=True)
    p.add_argument("font")
    p.add_argument("out")
    a = p.parse_args()
    unicodes = ",".join("U+%04X-%04X" % (first, first + count - 1) for first, count in ranges(a.ranges_from))
    subset.main([a.font, "--unicodes=" + unicodes, "--no-hinting", "--layout-features=", "--output-file=" + a.out])


if __name__ == "__main__":
    main()
