#!/usr/bin/env python3
"""Reads back what the Windows installer made, for the install tests:

    install_probe.py link <file.lnk>             the shortcut's target, working folder and icon
    install_probe.py reg <export.reg> <key>      the values of one key of a `reg export` file
    install_probe.py packed <{product code}>     the code as the installer's registry keys write it
    install_probe.py holdings <export.reg>       the export's keys that hold a value, with them

Each but the last prints one `name=value` line per field. The shortcut is read as the shell link format
defines it: the header (flags, icon index), the target's ID list (skipped), the link information
(the target's local path) and the strings (description, relative path, working folder, arguments,
icon location).
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, IS_UNICODE = 0x1, 0x2, 0x80
STRINGS = [(0x4, "description"), (0x8, "relative_path"), (0x10, "working_folder"),
           (0x20, "arguments"), (0x40, "icon_location")]


def zero_terminated(data, start, wide):
    if wide:
        end = start
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[start:end].decode("utf-16-le")
    return data[start:data.index(b"\0", start)].decode("cp1252")


def read_link(path):
    data = open(path, "rb").read()
    header_size, = struct.unpack_from("<I", data, 0)
    if header_size != 0x4C:
        raise SystemExit(f"{path}: not a shell link")
    flags, = struct.unpack_from("<I", data, 0x14)
    icon_index, = struct.unpack_from("<i", data, 0x38)
    fields = {"icon_index": str(icon_index)}
    offset = header_size
    if flags & HAS_ID_LIST:
        id_list_size, = struct.unpack_from("<H", data, offset)
        offset += 2 + id_list_size
    if flags & HAS_LINK_INFO:
        info = data[offset:]
        size, info_header, info_flags, _, base, _, suffix = struct.unpack_from("<7I", info, 0)
        wide = info_header >= 0x24
        if wide:
            base, suffix = struct.unpack_from("<2I", info, 28)
        if info_flags & 0x1:  # a local volume and base path
            fields["target"] = zero_terminated(info, base, wide) + zero_terminated(info, suffix, wide)
        offset += size
    unit = 2 if flags & IS_UNICODE else 1
    for flag, name in STRINGS:
        if flags & flag:
            count, = struct.unpack_from("<H", data, offset)
            raw = data[offset + 2:offset + 2 + count * unit]
            # Wine counts the terminating zero too.
            fields[name] = raw.decode("utf-16-le" if unit == 2 else "cp1252").rstrip("\0")
            offset += 2 + count * unit
    return fields


def read_registry_key(path, wanted):
    """The values of one key of a .reg export (UTF-16, `"name"="text"` or `"name"=dword:...`)."""
    text = open(path, "rb").read().decode("utf-16")
    fields, inside = {}, False
    for line in text.splitlines():
        if line.startswith("["):
            inside = line[1:-1].lower() == wanted.lower()
        elif inside and line.startswith('"') and '"=' in line:
            name, value = line[1:].split('"=', 1)
            if value.startswith('"'):
                value = value[1:-1].replace("\\\\", "\\").replace('\\"', '"')
            fields[name] = value
    return fields


def registry_holdings(path):
    """A .reg export without the keys that hold nothing: no value of their own and none below
    them. Windows Installer leaves such a skeleton of its bookkeeping keys behind the first time
    it runs in a prefix, whatever the package; any key that holds a value still counts."""
    text = open(path, "rb").read().decode("utf-16")
    keys, order, current = {}, [], None
    for line in text.splitlines():
        if line.startswith("[") and line.endswith("]"):
            current = line[1:-1]
            keys.setdefault(current, [])
            order.append(current)
        elif current is not None and line.strip():
            keys[current].append(line)
    holding = {key for key, values in keys.items() if values}
    kept = [key for key in order
            if key in holding or any(other.startswith(key + "\\") for other in holding)]
    lines = []
    for key in kept:
        lines.append(f"[{key}]")
        lines.extend(keys[key])
    return lines


def packed(code):
    """{12345678-ABCD-EF01-2345-6789ABCDEF01} as Windows Installer's keys name it."""
    parts = code.strip("{}").upper().split("-")
    tail = "".join(parts[3:])
    swapped = "".join(tail[i + 1] + tail[i] for i in range(0, len(tail), 2))
    return parts[0][::-1] + parts[1][::-1] + parts[2][::-1] + swapped


def main():
    command = sys.argv[1]
    if command == "link":
        fields = read_link(sys.argv[2])
    elif command == "reg":
        fields = read_registry_key(sys.argv[2], sys.argv[3])
    elif command == "packed":
        fields = {"packed": packed(sys.argv[2])}
    elif command == "holdings":
        print("\n".join(registry_holdings(sys.argv[2])))
        return
    else:
        raise SystemExit(__doc__)
    for name, value in fields.items():
        print(f"{name}={value}")


if __name__ == "__main__":
    main()
