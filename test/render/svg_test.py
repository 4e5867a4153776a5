#!/usr/bin/python3
"""zqdrender's piano roll: well-formed for xmllint, and drawn by headless
Chromium with the notes where the layout puts them (48 pixels a bar, 6 a
semitone), in their parts' colours, read back from the screenshot's pixels.

usage: svg_test.py PATH/TO/zqdrender"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zlib

zqdrender = sys.argv[1]
work = tempfile.mkdtemp()
failures = []


def check(name, actual, expected):
    if actual != expected:
        failures.append(f"{name}: expected {expected}, got {actual}")


def read_png(path):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        if shutil.which(name):
            return shutil.which(name)
    sys.exit("no chromium on PATH")


source = os.path.join(work, "roll.mml")
with open(source, "w") as f:
    f.write("Roll <&> test\n200\nA o4 c4 e4 g2 [c8]2\nB o3 c1 L r1\nC t150 r1 o5 c\n")
svg = os.path.join(work, "roll.svg")
subprocess.run([zqdrender, source, "-o", svg], check=True)

lint = subprocess.run(["xmllint", "--noout", svg], capture_output=True, text=True)
check("xmllint", lint.returncode, 0)
root = ElementTree.parse(svg).getroot()
ns = {"s": "http://www.w3.org/2000/svg"}
width, height = int(float(root.get("width"))), int(float(root.get("height")))
notes = root.findall(".//s:rect[@class='note']", ns)
check("notes drawn", len(notes), 7)
titles = [n.find("s:title", ns).text for n in notes]
check("first tooltip", titles[0], "part A, o4 c, start tick 0, 24 ticks, line 3")
check("a loop shaded", len(root.findall(".//s:rect[@class='loop']", ns)), 1)
check("L marked", len(root.findall(".//s:line[@class='marker']", ns)), 1)
check("tempo marked", [t.text for t in root.findall(".//s:text[@class='tempo']", ns)],
      ["t200", "t150"])
check("title escaped", root.find("s:title", ns).text, "Roll <&> test")

# the title decoded by one rule, and the page XML whatever the title's bytes
titles = [
    (b"Caf\xe9", "Café"),  # Latin-1
    (b"\x83\x5c\x83\x93\x83\x4f", "ソング"),  # Shift-JIS
    ("ソング".encode(), "ソング"),
    (b"\x7f\x80\x9f\xff", "\x7f\x80\x9fÿ"),  # Latin-1's C1 controls are XML's too
    # most control characters, a CR (CR CR in the source) and U+FFFF are not
    (b"A\x01B\r\rC\tD \xef\xbf\xbf <&>", "A?B?C\tD ? <&>"),
]
titled_source, titled = os.path.join(work, "titled.mml"), os.path.join(work, "titled.svg")
for raw, expected in titles:
    with open(titled_source, "wb") as f:
        f.write(raw + b"\n200\nA c\n")
    subprocess.run([zqdrender, titled_source, "-o", titled], check=True)
    # xmllint quotes the bytes it rejects
    lint = subprocess.run(["xmllint", "--noout", titled], capture_output=True, encoding="utf-8",
                          errors="replace")
    check(f"xmllint with the title {raw!r}", (lint.returncode, lint.stderr), (0, ""))
    if lint.returncode == 0:
        check(f"the title {raw!r}",
              ElementTree.parse(titled).getroot().find("s:title", ns).text, expected)

# a roll has a bound of its own: it draws a quarter of a million notes at the
# most and says on the picture where it stopped, so that no roll runs to GBs
many_source, many = os.path.join(work, "many.mml"), os.path.join(work, "many.svg")
with open(many_source, "w") as f:
    f.write("Many\n255\nA [[[c%1]255]255]5\n")  # 325,125 notes
subprocess.run([zqdrender, many_source, "-o", many], check=True, capture_output=True)
lint = subprocess.run(["xmllint", "--noout", many], capture_output=True)
check("a bounded roll: XML", lint.returncode, 0)
root = ElementTree.parse(many).getroot()
check("a bounded roll: its notes", len([r for r in root.iter(f"{{{ns['s']}}}rect")
                                        if r.get("class") == "note"]), 250000)
stopped = [t.text for t in root.iter(f"{{{ns['s']}}}text") if t.get("class") == "stopped"]
check("a bounded roll: where it stopped", stopped,
      ["the roll stops at bar 2605, after 250000 notes: the song goes on to bar 3387"])
check("a bounded roll: its size", os.path.getsize(many) < 100_000_000, True)

png = os.path.join(work, "roll.png")
flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--hide-scrollbars", "--force-device-scale-factor=1",
         f"--user-data-dir={os.path.join(work, 'profile')}",
         f"--window-size={width},{height}", f"--screenshot={png}"]
if hasattr(os, "geteuid") and os.geteuid() == 0:
    flags.append("--no-sandbox")  # Chromium won't start as root without it
subprocess.run([chromium(), *flags, "file://" + svg], capture_output=True, timeout=120)
shot_width, shot_height, pixels = read_png(png)

# the keys run from 46 (o3 c less two) to 74 (o5 c plus two): 6 pixels a key
highest = 72 + 2


def pixel_of(start_tick, key):
    """The middle of a note's first pixels: x 44 + 0.5 a tick, y 34 + 6 a key from the top."""
    return int(44 + start_tick * 0.5 + 3), 34 + (highest - key) * 6 + 2


def near(rgb, colour):
    want = tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return all(abs(a - b) <= 24 for a, b in zip(rgb, want))


red, green, blue = "#e6194b", "#3cb44b", "#4363d8"
for name, tick, key, colour in [("part A c", 0, 60, red), ("part A e", 24, 64, red),
                                ("part A g", 48, 67, red), ("part A loop c", 108, 60, red),
                                ("part B c", 0, 48, green), ("part C c", 96, 72, blue)]:
    x, y = pixel_of(tick, key)
    check(f"{name} drawn at ({x}, {y})", near(pixels[y][x], colour), True)
# where no note is, the roll is white or a black key's grey
x, y = pixel_of(0, 72)
check("no note at part C's key at the start", pixels[y][x][0] > 200, True)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("svg: all cases passed")
