#!/usr/bin/env python3
"""Checks a plugin maker's payload folder before it is packed, and names its Windows executables.

    check_payload.py <payload folder> <plugin file>...

The plugin files are those of src/facts.txt, the first being the plugin's executable. Refused, with
exit status 1: a plugin file that is missing (one whose name differs only in letter case is named as
what stands there instead), and a plugin executable that is no Windows executable. Warned about: an
empty plugin file, and every other file or folder, which is not packed. Each message is one line on
stderr; stdout lists the plugin files that are Windows executables, one a line, for signing.
"""
import os
import struct
import sys


def is_windows_executable(path):
    """A PE file, as the Windows loader tells one: "MZ", then at the offset stored at 0x3C "PE\\0\\0"."""
    with open(path, "rb") as file:
        header = file.read(0x40)
        if len(header) < 0x40 or header[:2] != b"MZ":
            return False
        (pe_offset,) = struct.unpack_from("<I", header, 0x3C)
        file.seek(pe_offset)
        return file.read(4) == b"PE\0\0"


def check(folder, plugin_files):
    """(errors, warnings, executables) for the payload in folder."""
    errors, warnings, executables, named = [], [], [], set(plugin_files)
    present = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    by_folded_name = {}
    for name in present:
        by_folded_name.setdefault(name.lower(), []).append(name)
    for index, name in enumerate(plugin_files):
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            # On Windows the name would open the file, but the register records the name as written.
            others = [other for other in by_folded_name.get(name.lower(), []) if other != name]
            instead = f"; {' and '.join(others)} stands there instead (letter case counts)" if others else ""
            errors.append(f"{name}: missing from {folder}{instead}")
            named.update(others)
            continue
        executable = is_windows_executable(path)
        if executable:
            executables.append(name)
        if index == 0 and not executable:
            errors.append(f"{name}: not a Windows executable, yet the host starts it as the plugin")
        elif os.path.getsize(path) == 0:
            warnings.append(f"{name}: an empty file")
    dropped = [name + ("/" if os.path.isdir(os.path.join(folder, name)) else "")
               for name in present if name not in named]
    if dropped:
        warnings.append(f"not packed, being no plugin file of src/facts.txt: {', '.join(dropped)}")
    return errors, warnings, executables


def main(folder, plugin_files):
    if not os.path.isdir(folder):
        raise SystemExit(f"no payload folder {folder}")
    errors, warnings, executables = check(folder, plugin_files)
    for warning in warnings:
        print(f"warning: {warning}", file=sys.stderr)
    for error in errors:
        print(f"error: {error}", file=sys.stderr)
    if errors:
        raise SystemExit(1)
    for name in executables:
        print(name)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2:])
