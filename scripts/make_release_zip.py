#!/usr/bin/env python3
"""Makes the release zip: the setup exe with the plugin's files beside it, at the zip's top level,
and SHA256SUMS beside the zip, in the form `sha256sum -c` checks, for the zip that people download.

    make_release_zip.py <zip> <InstPlug.exe> <payload folder> <signed folder> <plugin file>...

The build names the plugin files, those of src/facts.txt; each is taken from the payload folder,
and the setup exe from where it is named, unless the signed folder (scripts/release.sh makes it;
"" for none) holds a signed copy of it.

The same inputs give the same bytes: entries in name order, one fixed time stamp (SOURCE_DATE_EPOCH,
else 1980-01-01) and fixed Unix modes (0755 for a Windows executable, 0644 for every other file), so
nothing of the machine, the clock or the umask gets in. Files are streamed, never read whole.
"""
import hashlib
import os
import shutil
import sys
import time
import zipfile

from check_payload import is_windows_executable

DOS_EPOCH = 315532800  # 1980-01-01 00:00:00 UTC, the earliest time a zip entry can hold
CHUNK = 1 << 20
UNIX = 3  # the "made by" system whose attributes unzip and Python apply on extraction
REGULAR_FILE = 0o100000


def entry_time():
    seconds = max(int(os.environ.get("SOURCE_DATE_EPOCH", DOS_EPOCH)), DOS_EPOCH)
    return time.gmtime(seconds)[:6]


def source_paths(setup_exe, payload_folder, signed_folder, plugin_files):
    sources = {"InstPlug.exe": setup_exe}
    sources.update({name: os.path.join(payload_folder, name) for name in plugin_files})
    for name in sources:
        signed = os.path.join(signed_folder, name) if signed_folder else ""
        if signed and os.path.isfile(signed):
            sources[name] = signed
    return sources


def add_entry(package, name, path, stamp):
    entry = zipfile.ZipInfo(name, date_time=stamp)
    entry.compress_type = zipfile.ZIP_DEFLATED
    entry.create_system = UNIX
    entry.external_attr = (REGULAR_FILE | (0o755 if is_windows_executable(path) else 0o644)) << 16
    # Known before the data is written, the size decides alone whether the entry needs Zip64.
    entry.file_size = os.path.getsize(path)
    with open(path, "rb") as source, package.open(entry, "w") as target:
        shutil.copyfileobj(source, target, CHUNK)


def make_zip(zip_path, setup_exe, payload_folder, signed_folder, plugin_files):
    sources = source_paths(setup_exe, payload_folder, signed_folder, plugin_files)
    missing = [path for path in sources.values() if not os.path.isfile(path)]
    if missing:
        raise SystemExit("missing: " + ", ".join(missing))
    stamp = entry_time()
    with zipfile.ZipFile(zip_path + ".part", "w") as package:
        for name in sorted(sources):
            add_entry(package, name, sources[name], stamp)
    os.replace(zip_path + ".part", zip_path)
    write_checksums(zip_path)
    print(zip_path)


def write_checksums(zip_path):
    digest = hashlib.sha256()
    with open(zip_path, "rb") as package:
        for chunk in iter(lambda: package.read(CHUNK), b""):
            digest.update(chunk)
    sums_path = os.path.join(os.path.dirname(zip_path), "SHA256SUMS")
    with open(sums_path + ".part", "w", newline="\n") as sums:
        sums.write(f"{digest.hexdigest()}  {os.path.basename(zip_path)}\n")
    os.replace(sums_path + ".part", sums_path)


if __name__ == "__main__":
    if len(sys.argv) < 6:
        raise SystemExit(__doc__)
    make_zip(*sys.argv[1:5], sys.argv[5:])
