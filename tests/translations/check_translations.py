#!/usr/bin/env python3
"""Fails for every text of the sources that the English translation lacks, and for every
translation whose text the sources no longer have. lupdate reads the sources into a copy of the
.ts file, as the tarvik_lupdate target does; the file in the tree is left alone.

Usage: check_translations.py LUPDATE TS_FILE SOURCE_DIR [LUPDATE_OPTION...]
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(ts_path):
    """(context, source) -> whether a finished translation is there."""
    found = {}
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            finished = (translation is not None and translation.get("type") is None
                        and (translation.text or "") != "")
            found[(name, message.findtext("source"))] = finished
    return found


def main(argv):
    lupdate, ts_file, source_dir, *options = argv[1:]
    with tempfile.TemporaryDirectory() as scratch:
        copy = pathlib.Path(scratch) / pathlib.Path(ts_file).name
        shutil.copyfile(ts_file, copy)
        run = subprocess.run([lupdate, *options, source_dir, "-ts", str(copy)],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr)
            return 1
        before = messages(ts_file)
        after = messages(copy)
    failures = []
    for (context, source), finished in sorted(after.items()):
        if not finished:
            failures.append(f"{context}: no English for {source!r}")
    for key in sorted(before.keys() - after.keys()):
        failures.append(f"{key[0]}: the sources no longer have {key[1]!r}")
    for line in failures:
        print(line)
    if failures:
        print(f"{len(failures)} problem(s): translate in {ts_file} (Qt Linguist), after "
              "'cmake --build BUILD --target tarvik_lupdate' has brought the texts in")
        return 1
    print(f"{len(after)} texts, each with its English translation")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
