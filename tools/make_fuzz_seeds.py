#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora (fuzz/corpus/) from the project's own files.

Usage: tools/make_fuzz_seeds.py [built-help-file]
The help file defaults to build/help/Aide Korvel Tessaro.chm (made by the build); its /#SYSTEM
object is read with chmlib.
"""
import ctypes
import ctypes.util
import pathlib
import shutil
import sys

root = pathlib.Path(__file__).resolve().parent.parent
corpus = root / "fuzz" / "corpus"


def seeds(name):
    folder = corpus / name
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def copy(sources, name):
    for source in sources:
        shutil.copy(source, seeds(name) / source.name)


def chm_object(help_file, object_path):
    class UnitInfo(ctypes.Structure):
        _fields_ = [("start", ctypes.c_uint64), ("length", ctypes.c_uint64),
                    ("space", ctypes.c_int), ("flags", ctypes.c_int),
                    ("path", ctypes.c_char * 513)]

    chm = ctypes.CDLL(ctypes.util.find_library("chm") or "libchm.so.1")
    chm.chm_open.restype = ctypes.c_void_p
    chm.chm_retrieve_object.restype = ctypes.c_int64
    handle = ctypes.c_void_p(chm.chm_open(str(help_file).encode()))
    if not handle:
        sys.exit(f"cannot open {help_file}")
    unit = UnitInfo()
    if chm.chm_resolve_object(handle, object_path.encode(), ctypes.byref(unit)) != 0:
        sys.exit(f"{help_file} has no {object_path}")
    buffer = ctypes.create_string_buffer(unit.length)
    got = chm.chm_retrieve_object(handle, ctypes.byref(unit), buffer, ctypes.c_uint64(0),
                                  ctypes.c_int64(unit.length))
    chm.chm_close(handle)
    return buffer.raw[:got]


pictures = root / "resources" / "pictures"
copy([pictures / f"image-{n:02}.ico" for n in (0, 6, 9, 10)], "icon")
copy([pictures / "image-31.png"], "png")
copy([root / "docs" / "help" / "sommaire.hhc", root / "docs" / "help" / "index.hhk"],
     "help_contents")
help_file = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
    root / "build" / "help" / "Aide Korvel Tessaro.chm"
(seeds("help_system") / "aide-system").write_bytes(chm_object(help_file, "/#SYSTEM"))
(seeds("drop") / "two-files").write_bytes(
    b"file:///home/anne/photo.jpg\r\nfile:///tmp/caf%E9.txt\r\n")
(seeds("drop") / "mixed").write_bytes(
    b"file://localhost/home/anne/photo%0AKorvel%20Data\r\n# comment\r\nhttps://example.org/x\r\n")
(seeds("mounts") / "usb-and-share").write_bytes(
    b"/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/anne/CL\\040USB vfat rw 0 0\n"
    b"server:/export /mnt/nfs nfs4 rw 0 0\ntmpfs /dev/shm tmpfs rw 0 0\n")
(seeds("mounts") / "desktop").write_bytes(
    b"proc /proc proc rw 0 0\nsysfs /sys sysfs rw 0 0\n/dev/vda / ext4 rw 0 0\n"
    b"tmpfs /run/user/1000 tmpfs rw 0 0\n/dev/sdc1 /media/anne/CARTE vfat rw 0 0\n")
