#!/usr/bin/python3
"""Reads the running monitor as a screen reader does, over the accessibility bus (AT-SPI), and
prints what it finds, one line a thing, its fields separated by tabs:

    TITLES  <the connection list's column titles>
    ROW     <the cells of one row, as each reads>
    CELLS   <how many cells the list holds>
    LAMP    <name>  <description>

Exit status 2 when the program is not (yet) on the bus or shows no list. Needs Debian's
python3-pyatspi, so it is run by the system's python3.

    read_accessible_monitor.py APPLICATION_NAME
"""
import sys

import pyatspi


def find(accessible, role, found):
    if accessible is None:
        return found
    if accessible.getRole() == role:
        found.append(accessible)
    for i in range(accessible.childCount):
        find(accessible.getChildAtIndex(i), role, found)
    return found


def one_line(text):
    return " ".join((text or "").split())


def main(argv):
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    app = next((a for a in apps if a is not None and a.name == argv[0]), None)
    if app is None:
        return 2
    tables = find(app, pyatspi.ROLE_TABLE, [])
    if not tables:
        return 2
    table = tables[0]
    cells = table.queryTable()
    # The titles as children of the table: the bridge finds a column's header through a cell, and an
    # empty list has none.
    titles = find(table, pyatspi.ROLE_TABLE_COLUMN_HEADER, [])
    print("TITLES\t" + "\t".join(one_line(title.name) for title in titles))
    for row in range(cells.nRows):
        print("ROW\t" + "\t".join(one_line(cells.getAccessibleAt(row, c).name) for c in range(cells.nColumns)))
    print(f"CELLS\t{len(find(table, pyatspi.ROLE_TABLE_CELL, []))}")
    for lamp in find(app, pyatspi.ROLE_IMAGE, []):
        print(f"LAMP\t{one_line(lamp.name)}\t{one_line(lamp.description)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
