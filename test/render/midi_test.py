#!/usr/bin/python3
"""zqdrender's MIDI files read back by mido, an independent MIDI reader: for
each short source, the notes, times, tempo and controllers it must hold, and
the preview's assumptions case by case.

usage: midi_test.py PATH/TO/zqdrender"""
import os
import subprocess
import sys
import tempfile

import mido

zqdrender = sys.argv[1]
work = tempfile.mkdtemp()
failures = []


def render(mml, *options, title=b"T", timer_b=200):
    source = os.path.join(work, "song.mml")
    with open(source, "wb") as f:
        f.write(title + f"\n{timer_b}\n{mml}\n".encode())
    out = os.path.join(work, "song.mid")
    done = subprocess.run([zqdrender, source, "-o", out, *options], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"zqdrender failed: {done.stderr}")
    # the track names are UTF-8; mido reads Latin-1 unless told
    return mido.MidiFile(out, charset="utf-8"), done.stderr


def absolute(track):
    """The track's messages with absolute times."""
    at = 0
    for message in track:
        at += message.time
        yield at, message


def notes(midi):
    """(track, channel, key, start, length) for every note, from note on to off."""
    found = []
    for index, track in enumerate(midi.tracks):
        sounding = {}
        for at, m in absolute(track):
            if m.type == "note_on" and m.velocity > 0:
                sounding[m.note] = at
            elif m.type == "note_off" or (m.type == "note_on" and m.velocity == 0):
                start = sounding.pop(m.note)
                found.append((index, m.channel, m.note, start, at - start))
    return sorted(found, key=lambda n: (n[0], n[3]))


def controls(midi, track, number):
    return [(at, m.value) for at, m in absolute(midi.tracks[track])
            if m.type == "control_change" and m.control == number]


def check(name, actual, expected):
    if actual != expected:
        failures.append(f"{name}:\n  expected {expected}\n  actual   {actual}")


# the file's shape: format 1, 24 ticks a quarter, a tempo track and ten parts
midi, _ = render("A c")
check("format", midi.type, 1)
check("ticks per quarter", midi.ticks_per_beat, 24)
check("tracks", [t.name for t in midi.tracks],
      ["T"] + [f"part {p}" for p in "ABCDEFGHIJ"])

# the tempo track's name is the title decoded by one rule: UTF-8, else
# Shift-JIS, else Latin-1
for raw, expected in [("ソング".encode(), "ソング"), (b"\x83\x5c\x83\x93\x83\x4f", "ソング"),
                      (b"Caf\xe9", "Café"), (b"\x80\xff", "\x80ÿ")]:
    try:
        name = render("A c", title=raw)[0].tracks[0].name
    except UnicodeDecodeError as error:
        name = f"not UTF-8: {error}"
    check(f"the track name of the title {raw!r}", name, expected)

# notes: key, channel (A to I on 0 to 8, J on 10), start and length in ticks
cases = [
    ("A o4 a", [(1, 0, 69, 0, 24)]),
    ("A c8 r4 d", [(1, 0, 60, 0, 12), (1, 0, 62, 36, 24)]),
    ("A c & &8", [(1, 0, 60, 0, 60)]),
    ("A c%0 d", [(1, 0, 62, 0, 24)]),
    ("A [c]3", [(1, 0, 60, 0, 24), (1, 0, 60, 24, 24), (1, 0, 60, 48, 24)]),
    ("A [c]0 d", [(1, 0, 60, 0, 24), (1, 0, 60, 24, 24)]),
    ("I c\nJ d", [(9, 8, 60, 0, 24), (10, 10, 62, 0, 24)]),
    ("A o7 b+", [(1, 0, 108, 0, 24)]),
]
for mml, expected in cases:
    midi, _ = render(mml)
    check(f"notes of {mml!r}", notes(midi), expected)

# tempo: the header's value at 0, and a change in part B heard from its tick on
midi, _ = render("A c1 c1\nB c2 t228", timer_b=200)
tempos = [(at, m.tempo) for at, m in absolute(midi.tracks[0]) if m.type == "set_tempo"]
# a tick is 1152 periods of the 3.9936 MHz clock, not the rounded 288.46 us
tick = 1152 / 3.9936
check("tempo map", tempos, [(0, round(tick * 56 * 24)), (48, round(tick * 28 * 24))])
check("mido's length: 48 ticks at 200, 144 at 228",
      round(midi.length, 3), round((48 * 56 + 144 * 28) * tick * 1e-6, 3))

# volume, pan, voice and pitch bend
midi, _ = render("A v15 c v0 c p2 c p1 c p3 c p0 c p3 c @130 c !50 c !-99 c")
check("volume", controls(midi, 1, 7), [(0, 98), (0, 98), (24, 27)])
check("pan", controls(midi, 1, 10), [(0, 64), (48, 0), (72, 127), (96, 64), (120, 64), (144, 64)])
check("silent pan as expression", controls(midi, 1, 11), [(0, 127), (120, 0), (144, 127)])
check("program", [(at, m.program) for at, m in absolute(midi.tracks[1]) if m.type == "program_change"],
      [(168, 2)])
check("pitch bend", [(at, m.pitch) for at, m in absolute(midi.tracks[1]) if m.type == "pitchwheel"],
      [(192, round(50 * 8192 / 200)), (216, -round(99 * 8192 / 200))])
check("bend range (RPN 0) of two semitones", controls(midi, 1, 6), [(0, 2)])

# '#', '*' and 'V' as text events, 'L' as a marker
midi, _ = render("A #5 *1 V0 L c")
check("text and marker",
      [(m.type, m.text) for m in midi.tracks[1] if m.type in ("text", "marker")],
      [("text", "#5"), ("text", "*1"), ("text", "V0"), ("marker", "L")])

# L with --loops: the section after it again, then a fade-out at the end
midi, _ = render("A c L d", "--loops", "2")
check("--loops 2", notes(midi), [(1, 0, 60, 0, 24), (1, 0, 62, 24, 24), (1, 0, 62, 48, 24),
                                  (1, 0, 62, 72, 24)])
fade = controls(midi, 1, 11)
check("fade-out ends at 0 at the song's end", fade[-1], (96, 0))
check("fade-out falls", all(a[1] >= b[1] for a, b in zip(fade[1:], fade[2:])), True)

# the notices: ]0 and the cap
_, notice = render("B [c]0")
check("]0 notice", notice.strip(),
      "zqdrender: part B: ']0' repeats for ever; the preview plays its body twice, then ends the part")
midi, notice = render("A [[[c]255]255]255")
check("the cap says so", "cap" in notice, True)
check("the cap keeps the song to at most an hour",
      midi.length <= 3600.5, True)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("midi: all cases passed")
