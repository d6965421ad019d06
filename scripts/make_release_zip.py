#!/usr/bin/env python3
"""Makes the release zip: the setup exe with the plugin's files beside it, at the zip's top level,
and SHA256SUMS beside the zip, in the form `sha256sum -c` checks, for the zip that people download.

    make_release_zip.py <zip> <InstPlug.exe> <payload folder> <plugin file>...

The build names the plugin files, those of src/facts.txt; each is taken from the payload folder.

The same inputs give the same bytes: entries in name order, one fixed time stamp (SOURCE_DATE_EPOCH,
else 1980-01-01) and fixed attributes, so nothing of the machine, the clock or the umask gets in.
"""
import hashlib
import os
import sys
import time
import zipfile

DOS_EPOCH = 315532800  # 1980-01-01 00:00:00 UTC, the earliest time a zip entry can hold


def entry_time():
    seconds = max(int(os.environ.get("SOURCE_DATE_EPOCH", DOS_EPOCH)), DOS_EPOCH)
    return time.gmtime(seconds)[:6]


def make_zip(zip_path, setup_exe, payload_folder, plugin_files):
    sources = {"InstPlug.exe": setup_exe}
    sources.update({name: os.path.join(payload_folder, name) for name in plugin_files})
    missing = [path for path in sources.values() if not os.path.isfile(path)]
    if missing:
        raise SystemExit("missing: " + ", ".join(missing))
    stamp = entry_time()
    with zipfile.ZipFile(zip_path + ".part", "w") as package:
        for name in sorted(sources):
            entry = zipfile.ZipInfo(name, date_time=stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 0  # MS-DOS attributes: none, rather than the builder's Unix mode
            entry.external_attr = 0
            with open(sources[name], "rb") as source:
                package.writestr(entry, source.read())
    os.replace(zip_path + ".part", zip_path)
    write_checksums(zip_path)
    print(zip_path)


def write_checksums(zip_path):
    with open(zip_path, "rb") as package:
        digest = hashlib.sha256(package.read()).hexdigest()
    sums_path = os.path.join(os.path.dirname(zip_path), "SHA256SUMS")
    with open(sums_path + ".part", "w", newline="\n") as sums:
        sums.write(f"{digest}  {os.path.basename(zip_path)}\n")
    os.replace(sums_path + ".part", sums_path)


if __name__ == "__main__":
    if len(sys.argv) < 5:
        raise SystemExit(__doc__)
    make_zip(*sys.argv[1:4], sys.argv[4:])
