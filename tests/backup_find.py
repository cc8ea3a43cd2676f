#!/usr/bin/python3
"""An independent search of a backup folder, for the backup tools' tests and benchmark: GNU
find lists every name below the folder, and each is kept when it matches the typed text as a
French reader expects: without case or accents (decomposed, combining marks dropped, lower
case, the ligatures oe and ae written out), the text a part of the name, or a wildcard pattern
when it holds "*" or "?". Prints the paths below the folder, sorted, one a line.

Usage: backup_find.py <folder> <text>"""
import fnmatch
import os
import subprocess
import sys
import unicodedata


def fold(text):
    decomposed = unicodedata.normalize("NFD", text)
    kept = "".join(c for c in decomposed if unicodedata.category(c) != "Mn")
    return kept.lower().replace("œ", "oe").replace("æ", "ae")


def main():
    folder, typed = sys.argv[1], sys.argv[2]
    listing = subprocess.run(["find", folder, "-mindepth", "1", "-printf", "%P\\0"],
                             check=True, stdout=subprocess.PIPE).stdout
    wanted = fold(typed)
    pattern = "*" in wanted or "?" in wanted
    if pattern:
        wanted = wanted.replace("[", "[[]")
    found = []
    for path in listing.split(b"\0"):
        if not path:
            continue
        name = fold(os.fsdecode(os.path.basename(path)))
        if (fnmatch.fnmatchcase(name, wanted) if pattern else wanted in name):
            found.append(path)
    out = sys.stdout.buffer
    for path in sorted(found):
        out.write(path + b"\n")


main()
