#!/usr/bin/python3
"""An independent compare of two folder trees, for the backup tools' tests and benchmark: it
walks both with os.walk and pairs and judges the names by the rules the compare documents
(exact bytes first, then the composed form; FAT's two seconds; a folder against a file is only
on its side). Prints one line per entry and side, sorted:

    <L|R> <state> <relative path>         for every entry but a pair of folders
    <L|R> dossier <count> <relative path> for every folder, with the entries below it that
                                          are not identical

Usage: backup_walk.py <left> <right> [--daylight]"""
import os
import sys
import unicodedata

TOLERANCE = 2_000_000_000
HOUR = 3_600_000_000_000


def read_tree(root):
    """{relative folder path (bytes): [(name, kind, size, mtime_ns)]}"""
    folders = {}
    root = os.fsencode(root)
    for path, dirs, files in os.walk(root, followlinks=False):
        rel = os.path.relpath(path, root)
        rel = b"" if rel == b"." else rel
        entries = []
        for name in dirs + files:
            st = os.lstat(os.path.join(path, name))
            if os.path.stat.S_ISDIR(st.st_mode):
                kind = "dir"
            elif os.path.stat.S_ISREG(st.st_mode):
                kind = "file"
            elif os.path.stat.S_ISLNK(st.st_mode):
                kind = "link"
            else:
                kind = "other"
            entries.append((name, kind, 0 if kind == "dir" else st.st_size, st.st_mtime_ns))
        folders[rel] = entries
    return folders


def key(name):
    try:
        return unicodedata.normalize("NFC", name.decode("utf-8"))
    except UnicodeDecodeError:
        return name


def pair(left, right):
    """[(left entry or None, right entry or None)]"""
    pairs = []
    by_name = {entry[0]: entry for entry in right}
    used = set()
    rest = []
    for entry in sorted(left):
        if entry[0] in by_name:
            pairs.append((entry, by_name[entry[0]]))
            used.add(entry[0])
        else:
            rest.append(entry)
    rest_right = [entry for entry in sorted(right) if entry[0] not in used]
    keyed = {}
    for entry in rest_right:
        keyed.setdefault(key(entry[0]), []).append(entry)
    for entry in rest:
        candidates = keyed.get(key(entry[0]))
        if candidates:
            pairs.append((entry, candidates.pop(0)))
        else:
            pairs.append((entry, None))
    for candidates in keyed.values():
        pairs.extend((None, entry) for entry in candidates)
    return pairs


def same_time(a, b, daylight):
    difference = abs(a - b)
    return difference <= TOLERANCE or (daylight and abs(difference - HOUR) <= TOLERANCE)


def states(a, b, daylight):
    if a[1] != b[1]:
        return "seulement ici", "seulement ici"
    if not same_time(a[3], b[3], daylight):
        return ("plus récent ici", "plus ancien ici") if a[3] > b[3] else \
               ("plus ancien ici", "plus récent ici")
    if a[2] != b[2]:
        return "contenu différent", "contenu différent"
    return "identique", "identique"


def main():
    left_root, right_root = sys.argv[1], sys.argv[2]
    daylight = "--daylight" in sys.argv
    trees = read_tree(left_root), read_tree(right_root)
    lines = []

    def walk(left_rel, right_rel):
        """Compares two folders (either None); returns the count of what differs below."""
        left = trees[0].get(left_rel, []) if left_rel is not None else []
        right = trees[1].get(right_rel, []) if right_rel is not None else []
        differing = 0
        for a, b in pair(left, right):
            paths = [None if a is None else os.path.join(left_rel, a[0]) if left_rel else a[0],
                     None if b is None else os.path.join(right_rel, b[0]) if right_rel else b[0]]
            if a is not None and b is not None and a[1] == b[1] == "dir":
                differing += walk(paths[0], paths[1])
                continue
            if a is not None and b is not None:
                pair_states = states(a, b, daylight)
            else:
                pair_states = ("seulement ici", "seulement ici")
            differing += 0 if pair_states[0] == "identique" else 1
            for side, entry, path, state in (("L", a, paths[0], pair_states[0]),
                                             ("R", b, paths[1], pair_states[1])):
                if entry is None:
                    continue
                lines.append(f"{side} {state} {os.fsdecode(path)}")
                if entry[1] == "dir":
                    below = walk(path, None) if side == "L" else walk(None, path)
                    differing += below
        if left_rel is not None:
            lines.append(f"L dossier {differing} {os.fsdecode(left_rel)}")
        if right_rel is not None:
            lines.append(f"R dossier {differing} {os.fsdecode(right_rel)}")
        return differing

    walk(b"", b"")
    out = sys.stdout.buffer
    for line in sorted(lines):
        out.write(os.fsencode(line) + b"\n")


main()
