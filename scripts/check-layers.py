#!/usr/bin/env python3
"""The layers of the code, as the build states them (cmake/sources.cmake): each folder includes
only the folders its TAMBOREL_SEES_ line lists, every system library is included in its own
room only, no two files include each other, no include reaches round a root by "../", and the
table of docs/ARCHITECTURE.md says what the build says. Names the line at fault.
    python3 scripts/check-layers.py
"""
import pathlib
import re
import sys

SOURCE = pathlib.Path(__file__).resolve().parent.parent
SRC = SOURCE / "src"

# Each system library and the only places that may include it: a folder, or one file.
SYSTEM_ROOMS = {
    "SDL2/": ["hosts/sdl"],
    "SDL.h": ["hosts/sdl"],
    "png.h": ["hosts/sdl/png_writer.cpp"],
    "boost/": ["links/websocket", "relay", "scores"],
    "emscripten": ["hosts/web", "links/page_link", "programs/page"],
    "sqlite3.h": ["scores/sqlite_database.cpp"],
    "libpq-fe.h": ["scores/postgres_database.cpp"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')


def build_lists():
    text = (SOURCE / "cmake" / "sources.cmake").read_text()
    sees = {m[0]: m[1].split() for m in re.findall(r"^set\(TAMBOREL_SEES_(\w+) ([^)]*)\)", text, re.M)}
    folders = {m[0]: m[1].strip() for m in re.findall(r"^set\(TAMBOREL_FOLDER_(\w+) ([^)]*)\)", text, re.M)}
    return sees, folders


def layer_of(path, folders):
    """The layer whose folder holds the file: the longest folder that is a prefix of its own."""
    relative = path.relative_to(SRC).parent.as_posix()
    best = None
    for layer, folder in folders.items():
        if relative == folder or relative.startswith(folder + "/"):
            if best is None or len(folder) > len(folders[best]):
                best = layer
    return best


def in_room(relative_file, rooms):
    return any(relative_file == room or relative_file.startswith(room + "/") for room in rooms)


def main():
    sees, folders = build_lists()
    top_folders = {p.name for p in SRC.iterdir() if p.is_dir()}
    faults = []
    includes = {}  # file -> the src files it includes
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".cpp", ".hpp"):
            continue
        relative = path.relative_to(SRC).as_posix()
        layer = layer_of(path, folders)
        if layer is None:
            faults.append(f"src/{relative}: in no layer's folder (cmake/sources.cmake)")
            continue
        includes[relative] = set()
        for number, line in enumerate(path.read_text().splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            where = f"src/{relative}:{number}:{line.strip()}"
            if "../" in target:
                faults.append(f"{where}   (no relative includes)")
            elif target.split("/")[0] in top_folders and "/" in target:
                includes[relative].add(target)
                if not any(target.startswith(folder + "/") for folder in sees[layer]):
                    faults.append(f"{where}   ({folders[layer]} may not include {target.rsplit('/', 1)[0]})")
            else:
                for library, rooms in SYSTEM_ROOMS.items():
                    if target.startswith(library) and not in_room(relative, rooms):
                        faults.append(f"{where}   ({library} belongs to {', '.join(rooms)} only)")
    # No circle between two files: a.* includes b.hpp while b.* includes a.hpp.
    def unit(name):
        return name.rsplit(".", 1)[0]
    for first, targets in includes.items():
        for target in targets:
            for second in (unit(target) + ".cpp", unit(target) + ".hpp"):
                if unit(second) != unit(first) and unit(first) + ".hpp" in includes.get(second, ()):
                    if first < second:
                        faults.append(f"src/{first} and src/{second} include each other")
    faults += check_map(sees, folders)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("layers: every include as cmake/sources.cmake allows, every system library in its room")
    return 0


def check_map(sees, folders):
    """The table of docs/ARCHITECTURE.md between its marks is the build's own list."""
    text = (SOURCE / "docs" / "ARCHITECTURE.md").read_text()
    block = re.search(r"<!-- layers -->(.*?)<!-- /layers -->", text, re.S)
    if not block:
        return ["docs/ARCHITECTURE.md: no table between <!-- layers --> and <!-- /layers -->"]
    rows = {}
    for line in block.group(1).splitlines():
        cells = [cell.strip().strip("`") for cell in line.strip().strip("|").split("|")]
        if len(cells) == 3 and cells[0] not in ("layer", "") and not cells[0].startswith("-"):
            rows[cells[0]] = (cells[1], [c.strip() for c in cells[2].split(",")])
    faults = []
    for layer in sees:
        want = (f"src/{folders[layer]}", sees[layer])
        if layer not in rows:
            faults.append(f"docs/ARCHITECTURE.md: the layers' table has no row for {layer}")
        elif rows[layer] != want:
            faults.append(f"docs/ARCHITECTURE.md: the row of {layer} says {rows[layer]}, the build {want}")
    for layer in rows:
        if layer not in sees:
            faults.append(f"docs/ARCHITECTURE.md: the layers' table has {layer}, the build has not")
    return faults


if __name__ == "__main__":
    sys.exit(main())
