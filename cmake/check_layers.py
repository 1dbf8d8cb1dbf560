#!/usr/bin/env python3
"""Fails when an #include of src/ or tools/ goes up the folder order of docs/layers.md, or when a
Qt-free file (one outside every qt/ folder) includes Qt or a file of a qt/ folder.

Usage: check_layers.py SOURCE_DIR        prints one line per offending include, file:line first.
"""
import pathlib
import re
import sys

# The top folders of src/, from the bottom up: a folder includes its own files and those of the
# folders before it, never one after it. The programs of tools/ stand above all of them.
FOLDERS = [
    "platform",   # the stand-ins for the operating system, the help manager and the window system
    "resources",  # resource ids and tables, their Qt builders and the art
    "pipe",       # the command pipe, the server's records and protocol, the CAPI texts
    "config",     # settings and their stores, placement, the program-wide state
    "dialogs",    # the dialog services and the dialogs that go through them
    "calllog",    # connection life, the call log, its costs, the traffic history and their windows
    "monitor",    # the monitor window: controller, list, rows, columns, commands, lamps
    "desktop",    # tray, notices, notifier, daily cost limit, settings dialog, the desktop extras
    "app",        # the program's entry and its start-up
]
TOOLS_RANK = len(FOLDERS)

# Files that stand apart from their folder's rank: (file, the rank it takes, why). None today.
EXCEPTIONS = []

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Za-z]|qt|Qt)")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def folder_of(relative):
    """The ranked folder a file belongs to and its rank, or (None, None) outside them."""
    for name, rank, _ in EXCEPTIONS:
        if relative == name:
            return FOLDERS[rank] if rank < TOOLS_RANK else "tools", rank
    parts = pathlib.PurePosixPath(relative).parts
    if parts[0] == "tools":
        return "tools", TOOLS_RANK
    if parts[0] == "src" and len(parts) > 2 and parts[1] in FOLDERS:
        return parts[1], FOLDERS.index(parts[1])
    return None, None


def in_qt_folder(relative):
    return "qt" in pathlib.PurePosixPath(relative).parts[:-1]


def resolve(root, including, name):
    """The included file relative to root: beside the including file, else under src/ or a tool's
    shared folder, as the build's include paths find it. None for a file outside the tree."""
    for base in (including.parent, root / "src", root / "tools" / "common"):
        candidate = (base / name).resolve()
        if candidate.is_file() and root in candidate.parents:
            return candidate.relative_to(root).as_posix()
    return None


def check(root):
    problems = []
    files = [p for top in ("src", "tools") for p in sorted((root / top).rglob("*"))
             if p.suffix in SOURCE_SUFFIXES and p.is_file()]
    for path in files:
        relative = path.relative_to(root).as_posix()
        own_folder, own = folder_of(relative)
        if relative.startswith("src/") and own_folder is None:
            problems.append(f"{relative}:1: is in no folder of the order in cmake/check_layers.py")
        qt_free = not in_qt_folder(relative)
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.groups()
            where = f"{relative}:{number}"
            if bracket == "<":
                if qt_free and relative.startswith("src/") and QT_HEADER.match(name):
                    problems.append(f"{where}: Qt header <{name}> in a file outside a qt/ folder")
                continue
            target = resolve(root, path, name)
            if target is None:
                problems.append(f'{where}: "{name}" is not a file of the tree')
                continue
            if qt_free and relative.startswith("src/") and in_qt_folder(target):
                problems.append(f'{where}: "{name}" is Qt code, included by a file outside a qt/ folder')
            their_folder, theirs = folder_of(target)
            if own is not None and theirs is not None and theirs > own:
                problems.append(f'{where}: "{name}" is in {their_folder}/, above this file\'s folder {own_folder}/')
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the folder order of docs/layers.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
