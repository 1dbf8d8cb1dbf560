#!/usr/bin/env python3
"""Fails when an #include of src/ or tools/ goes up a layer (docs/layers.md), or when a Qt-free
file (one outside every qt/ folder) includes Qt or a file of a qt/ folder.

Usage: check_layers.py SOURCE_DIR        prints one line per offending include, file:line first.
"""
import fnmatch
import pathlib
import re
import sys

# Which layer a file is on: the first pattern (relative to the source tree) that matches decides.
LAYERS = [
    ("src/platform/*", 0),
    # Shared records and the program-wide state that holds them.
    ("src/config/settings.h", 1),
    ("src/config/extra_settings.h", 1),
    ("src/config/window_placement.h", 1),
    ("src/pipe/command_pipe.h", 1),
    ("src/pipe/server_records.h", 1),
    ("src/monitor/connection_record.h", 1),
    ("src/dialogs/window_data_record.h", 1),
    ("src/shell/program_state.h", 1),
    # Resource tables.
    ("src/shell/resources.h", 1),
    ("src/shell/resource_ids.h", 1),
    ("src/shell/*_tables.cpp", 1),
    ("src/shell/string_table.cpp", 1),
    ("src/shell/dialog_templates.*", 1),
    # Dialog services and the Qt builders of resources and placement.
    ("src/dialogs/qt/dialog_services.*", 3),
    ("src/config/qt/widget_placement.*", 3),
    ("src/pipe/qt/*", 3),
    ("src/shell/qt/art/*", 3),
    ("src/shell/qt/art_catalog.*", 3),
    ("src/shell/qt/*_builder.*", 3),
    ("src/shell/qt/dialog_controls.*", 3),
    ("src/shell/qt/dialog_font.*", 3),
    ("src/shell/qt/window_text.*", 3),
    # Secondary dialogs and the configuration path dialog.
    ("src/dialogs/qt/*", 4),
    ("src/config/qt/*", 4),
    # The monitor window, its list and its commands, the Qt-free controller behind them too.
    ("src/monitor/monitor_controller.*", 5),
    ("src/monitor/monitor_view.h", 5),
    ("src/monitor/qt/*", 5),
    # Program entry, start-up and shutdown; the tools are programs of their own.
    ("src/shell/qt/*", 6),
    ("tools/*", 6),
    # Everything else of src/ is Qt-free logic.
    ("src/*", 2),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Za-z]|qt|Qt)")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def layer_of(relative):
    for pattern, layer in LAYERS:
        if fnmatch.fnmatchcase(relative, pattern):
            return layer
    return None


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
        own = layer_of(relative)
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
            theirs = layer_of(target)
            if own is not None and theirs is not None and theirs > own:
                problems.append(f'{where}: "{name}" is on layer {theirs}, above this file\'s layer {own}')
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the layers of docs/layers.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
