#!/usr/bin/python3
"""Reads the running Korvel Vireo through AT-SPI as a screen reader does; run by atspi_check.sh.

Prints both file lists' rows (each cell's name and description), the toolbar buttons' names and
descriptions, and the About window's links, and fails when a list shows no row texts, when a
row of the list without the keyboard focus says it is focused, or when a control a reader lands
on has no name.
"""
import subprocess
import sys
import time

import pyatspi

MAIN_TITLE = "Korvel Vireo - Profil chargé"


def wait_for(find, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for frame in app:
            if frame is not None and frame.name.startswith(MAIN_TITLE):
                return app
    return None


def walk(node, depth=0):
    yield node, depth
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def frame_named(app, prefix):
    for frame in app:
        if frame is not None and frame.name.startswith(prefix):
            return frame
    return None


def list_view(frame, list_name):
    """The shown view of the list, the object with the table interface."""
    for node, _ in walk(frame):
        if node.name != list_name or not showing(node):
            continue
        try:
            node.queryTable()
        except NotImplementedError:
            continue
        return node
    return None


def list_rows(frame, list_name):
    """The shown view of the list: its cells as (row, column, name, description)."""
    view = list_view(frame, list_name)
    if view is None:
        return []
    table = view.queryTable()
    cells = []
    for row in range(table.nRows):
        for column in range(table.nColumns):
            cell = table.getAccessibleAt(row, column)
            if cell is not None:
                cells.append((row, column, cell.name, cell.description))
    return cells


def focused_rows(frame, list_name):
    """The names of the list's rows that say they are focused."""
    view = list_view(frame, list_name)
    if view is None:
        return []
    table = view.queryTable()
    return [table.getAccessibleAt(row, 0).name for row in range(table.nRows)
            if table.getAccessibleAt(row, 0).getState().contains(pyatspi.STATE_FOCUSED)]


def check_focused_rows(frame, failures):
    """Tab twice, so that each list has had a current row; only the list with the keyboard focus
    (the left one again) may then say one of its rows is focused."""
    for list_name in ("Liste de droite", "Liste de gauche"):
        subprocess.run(["xdotool", "key", "Tab"], check=False)
        wait_for(lambda name=list_name: list_view(frame, name) is not None and
                 list_view(frame, name).getState().contains(pyatspi.STATE_FOCUSED) or None, 10)
    left = wait_for(lambda: focused_rows(frame, "Liste de gauche") or None, 10) or []
    right = focused_rows(frame, "Liste de droite")
    print(f"focused rows: left {left!r}, right {right!r}")
    if len(left) != 1:
        failures.append(f"the list with the focus has {len(left)} focused rows")
    if right:
        failures.append(f"the list without the focus says {right!r} is focused")


def main():
    app = wait_for(application)
    if app is None:
        print("atspi_check: the program is not on the accessibility bus", file=sys.stderr)
        return 1
    failures = []
    main_frame = frame_named(app, MAIN_TITLE)
    print(f"application: {app.name!r}, window: {main_frame.name!r} "
          f"({main_frame.getRoleName()})")

    for list_name in ("Liste de gauche", "Liste de droite"):
        cells = wait_for(lambda: list_rows(main_frame, list_name) or None, 10) or []
        print(f"{list_name}: {len(cells)} cells")
        for row, column, name, description in cells:
            print(f"  [{row},{column}] {name!r} / {description!r}")
        described = [c for c in cells if c[1] == 0 and "Modifié le : " in c[3]]
        if not described:
            failures.append(f"{list_name}: no row with its size, type and date")

    check_focused_rows(main_frame, failures)

    unnamed = []
    for node, _ in walk(main_frame):
        role = node.getRoleName()
        if role in ("push button", "toggle button", "check box") and showing(node):
            print(f"button: {node.name!r} / {node.description!r}")
            if not node.name:
                unnamed.append(role)
    if unnamed:
        failures.append(f"unnamed buttons: {unnamed}")

    about_button = next((n for n, _ in walk(main_frame)
                         if n.name == "A propos de Korvel Vireo"), None)
    if about_button is not None:
        about_button.queryAction().doAction(0)
        about = wait_for(lambda: frame_named(app, "A propos de Korvel Vireo"))
        if about is None:
            failures.append("the About window did not open")
        else:
            for node, depth in walk(about):
                print(f"about: {'  ' * depth}{node.getRoleName()} {node.name!r} "
                      f"/ {node.description!r}")
            links = [n for n, _ in walk(about) if n.getRoleName() == "link"]
            if len(links) != 2:
                failures.append(f"About: {len(links)} links instead of 2")
            close = next((n for n, _ in walk(about) if n.name == "Fermer"), None)
            if close is not None:
                close.queryAction().doAction(0)

    for failure in failures:
        print(f"atspi_check: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
