#!/usr/bin/env python3
"""Fails when a Qt call that reads markup or marks into its text takes a text that did not come
through the plain-text helper (src/platform/window/qt/plain_text.h) or from the program's own
string table. Tool tips, message boxes and window titles: Qt takes a text that looks like markup
for markup, "[*]" in a title for the modified mark. The places the check cannot see (labels, menu
items, notices) are in the list of docs/decisions.md, "Text from outside".

Usage: check_plain_text.py SOURCE_DIR        prints one line per offending call, file:line first.
"""
import pathlib
import re
import sys

# The call, and which of its arguments is the text (0: the first).
CALLS = {
    "setToolTip": 0,
    "QToolTip::showText": 1,
    "setWindowTitle": 0,
    "setStatusTip": 0,
    "setWhatsThis": 0,
    "showMessage": 0,
    "setInformativeText": 0,
    "setDetailedText": 0,
    "QMessageBox::information": 2,
    "QMessageBox::warning": 2,
    "QMessageBox::critical": 2,
    "QMessageBox::question": 2,
    "QMessageBox::about": 2,
}
# What a text may start with: the helper, the string table's own texts without arguments, nothing.
ALLOWED = ("PlainText(", "LoadQtString(", "QString()", "{}")
CALL = re.compile(r"(?<![\w:])(" + "|".join(re.escape(c) for c in CALLS) + r")\s*\(")
SOURCE_SUFFIXES = {".h", ".cpp"}


def arguments(text, start):
    """The top-level arguments of the call whose "(" is at start, as written."""
    depth, current, found = 0, [], []
    quote = None
    for position in range(start + 1, len(text)):
        c = text[position]
        if quote:
            current.append(c)
            if c == quote and text[position - 1] != "\\":
                quote = None
            continue
        if c in "\"'":
            quote = c
        elif c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                found.append("".join(current).strip())
                return found
            depth -= 1
        elif c == "," and depth == 0:
            found.append("".join(current).strip())
            current = []
            continue
        current.append(c)
    return found


def check(root):
    problems = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in CALL.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            given = arguments(text, match.end() - 1)
            index = CALLS[match.group(1)]
            if len(given) <= index or given[index].startswith("const "):
                continue  # a declaration, or a call without the text
            if not given[index].startswith(ALLOWED):
                problems.append(f"{relative}:{line}: {match.group(1)} takes \"{given[index]}\", "
                                "not a text from PlainText() or the string table")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} text(s) that Qt may take for markup or marks; see docs/decisions.md, "
              "\"Text from outside\"", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
