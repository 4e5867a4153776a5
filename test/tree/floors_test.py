# The library's floors, bottom up; a file may include its own floor and the
# floors below it, never one above. Every header the tree includes must have
# its floor here, so a new one is placed on purpose.
#   ground   the parts and the time base
#   text     DOS text, places in it, what the compiler can say
#   song     the events, the commands that write them, the song file
#   mml      the interpreter and its spellings
#   compile  the compile, its observer and the analysis for editors
#   render   the listing, decompiler, playback model and the renderers
#   programs the programs, their shared code, and the playground's module
# usage: floors_test.py [ROOT]
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
floors = ["ground", "text", "song", "mml", "compile", "render", "programs"]
public = {
    "ground": ["ground"],
    "text": ["diagnostic", "json", "text_index", "warnings"],
    "song": ["events", "song", "vocabulary"],
    "mml": ["compile_observer"],
    "compile": ["compile", "analysis", "source_map"],
    "render": ["listing", "decompile", "playback", "midi", "svg", "synth", "wav", "formats"],
}
private = {"src/text": "text", "src/songfile": "song", "src/mml": "mml", "src/compile": "compile",
           "src/render": "render", "tools": "programs", "web/wasm": "programs"}


def floor_of(path):
    """The floor of a file of the tree, by its path from the root."""
    if path.startswith("include/zqd/"):
        name = os.path.splitext(os.path.basename(path))[0]
        for floor, names in public.items():
            if name in names:
                return floor
        return None
    for folder, floor in private.items():
        if path.startswith(folder + "/"):
            return floor
    return None


def resolve(including, header):
    """The tree path of a quoted include, looked up as the build does."""
    for base in (os.path.dirname(including), "include", "src", "tools"):
        candidate = os.path.normpath(os.path.join(base, header))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


failures = []
checked = 0
for top in ("include", "src", "tools", "web/wasm"):
    for folder, _, files in os.walk(os.path.join(root, top)):
        for name in sorted(files):
            if not name.endswith((".hpp", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), root)
            own = floor_of(path)
            if own is None:
                failures.append(f"{path}: on no floor")
                continue
            with open(os.path.join(root, path), encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    found = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                    if not found:
                        continue
                    checked += 1
                    target = resolve(path, found.group(1))
                    floor = floor_of(target) if target else None
                    if floor is None:
                        failures.append(f"{path}:{number}: {found.group(1)} is on no floor")
                    elif floors.index(floor) > floors.index(own):
                        failures.append(f"{path}:{number}: {own} includes {found.group(1)}, "
                                        f"which is on the {floor} floor above it")

print("\n".join(failures))
print(f"floors: {checked} includes read, {len(failures)} out of place")
sys.exit(1 if failures else 0)
