#!/usr/bin/env python3
"""scripts/check_payload.py on a plugin maker's payload folders: each mistake is one line that names
the file, a refusal ends with status 1, a warning lets the release go on; stdout names the Windows
executables among the plugin files, the ones to sign.

    payload_check_test.py <check_payload.py> <plugin file>...
"""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv[1] if len(sys.argv) > 1 else ""
PLUGIN_FILES = sys.argv[2:]
PLUGIN_EXE = PLUGIN_FILES[0] if PLUGIN_FILES else ""
OTHERS = PLUGIN_FILES[1:]
# "MZ", the offset of the PE header at 0x3C, and the PE signature there: what Windows loads.
PE = b"MZ" + bytes(0x3A) + struct.pack("<I", 0x40) + b"PE\0\0" + bytes(64)


def good_payload():
    files = {PLUGIN_EXE: PE}
    files.update({name: f"{name}, a plugin file\n".encode() for name in OTHERS})
    return files


def changed(**changes):
    """The good payload with files replaced (bytes), added (bytes), made folders ("folder") or removed (None)."""
    files = good_payload()
    for name, content in changes.items():
        files.pop(name, None)
        if content is not None:
            files[name] = content
    return files


class PayloadCheck(unittest.TestCase):
    def check(self, files):
        with tempfile.TemporaryDirectory() as folder:
            for name, content in files.items():
                path = os.path.join(folder, name)
                if content == "folder":
                    os.makedirs(os.path.join(path, "de"))
                    continue
                with open(path, "wb") as file:
                    file.write(content)
            run = subprocess.run([sys.executable, CHECK, folder, *PLUGIN_FILES], capture_output=True, text=True)
            return run.returncode, run.stdout.splitlines(), run.stderr.replace(folder, "<payload>").splitlines()

    def test_each_payload_gives_its_verdict_in_one_line_per_finding(self):
        exe_stem = os.path.splitext(PLUGIN_EXE)[0]
        other = OTHERS[0]
        cases = [
            # what, files, exit status, stderr lines
            ("the good payload", good_payload(), 0, []),
            ("the executable's name in other letter case", changed(**{PLUGIN_EXE: None, PLUGIN_EXE.lower(): PE}), 1,
             [f"error: {PLUGIN_EXE}: missing from <payload>; {PLUGIN_EXE.lower()} stands there instead"
              " (letter case counts)"]),
            ("another file's name in other letter case", changed(**{other: None, other.upper(): b"x"}), 1,
             [f"error: {other}: missing from <payload>; {other.upper()} stands there instead (letter case counts)"]),
            ("a missing file", changed(**{other: None}), 1, [f"error: {other}: missing from <payload>"]),
            ("a file and a folder that are no plugin files", changed(**{"README.txt": b"read me", "lang": "folder"}),
             0, ["warning: not packed, being no plugin file of src/facts.txt: README.txt, lang/"]),
            ("an executable that is a text file", changed(**{PLUGIN_EXE: b"#!/bin/sh\necho plugin\n"}), 1,
             [f"error: {PLUGIN_EXE}: not a Windows executable, yet the host starts it as the plugin"]),
            ("an executable of MZ without the PE signature", changed(**{PLUGIN_EXE: b"MZ" + bytes(200)}), 1,
             [f"error: {PLUGIN_EXE}: not a Windows executable, yet the host starts it as the plugin"]),
            ("an empty executable", changed(**{PLUGIN_EXE: b""}), 1,
             [f"error: {PLUGIN_EXE}: not a Windows executable, yet the host starts it as the plugin"]),
            ("an empty file", changed(**{other: b""}), 0, [f"warning: {other}: an empty file"]),
            ("the executable given its stem only", changed(**{PLUGIN_EXE: None, exe_stem: PE}), 1,
             [f"error: {PLUGIN_EXE}: missing from <payload>",
              f"warning: not packed, being no plugin file of src/facts.txt: {exe_stem}"]),
        ]
        for what, files, status, messages in cases:
            with self.subTest(what):
                returncode, _, stderr = self.check(files)
                self.assertEqual(returncode, status, stderr)
                self.assertEqual(sorted(stderr), sorted(messages))

    def test_the_windows_executables_among_the_plugin_files_are_named_for_signing(self):
        for what, files, executables in (
            ("the plugin's executable alone", good_payload(), [PLUGIN_EXE]),
            ("another plugin file that is a Windows executable", changed(**{OTHERS[0]: PE}), [PLUGIN_EXE, OTHERS[0]]),
        ):
            with self.subTest(what):
                returncode, stdout, stderr = self.check(files)
                self.assertEqual(returncode, 0, stderr)
                self.assertEqual(stdout, executables)

    def test_a_folder_that_is_not_there_is_named(self):
        run = subprocess.run([sys.executable, CHECK, "/nonexistent/myplugni", *PLUGIN_FILES], capture_output=True,
                             text=True)
        self.assertEqual((run.returncode, run.stderr), (1, "no payload folder /nonexistent/myplugni\n"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
