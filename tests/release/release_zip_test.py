#!/usr/bin/env python3
"""The release zip holds exactly InstPlug.exe and the plugin files at its top level, with the bytes
of the given files (a signed copy in place of its file), and its own bytes depend on nothing but
those files. Unpacked on Linux, a Windows executable is 0755 and every other file 0644. SHA256SUMS
beside it lets `sha256sum -c` check a download.

    release_zip_test.py <make_release_zip.py> <plugin file>...
"""
import os
import stat
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

MAKE_ZIP = sys.argv[1] if len(sys.argv) > 1 else ""
PLUGIN_FILES = sys.argv[2:]
NAMES = sorted(["InstPlug.exe"] + PLUGIN_FILES)
EXECUTABLES = {"InstPlug.exe", PLUGIN_FILES[0] if PLUGIN_FILES else ""}
# "MZ", the offset of the PE header at 0x3C, and the PE signature there.
PE_HEADERS = b"MZ" + bytes(0x3A) + struct.pack("<I", 0x40) + b"PE\0\0"


class ReleaseZip(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.inputs = os.path.join(self.folder.name, "inputs")
        self.output = os.path.join(self.folder.name, "output")
        os.makedirs(self.inputs)
        os.makedirs(self.output)
        # Distinct bytes, so that a file taken from the wrong place shows; the exes with the headers
        # that make a Windows executable.
        self.contents = {name: f"{name} of this test\n".encode() * (index + 1) for index, name in enumerate(NAMES)}
        for name in EXECUTABLES:
            self.contents[name] = PE_HEADERS + self.contents[name]
        for name, content in self.contents.items():
            with open(os.path.join(self.inputs, name), "wb") as file:
                file.write(content)

    def make(self, zip_name, epoch="1700000000", signed=""):
        zip_path = os.path.join(self.output, zip_name)
        run = subprocess.run([sys.executable, MAKE_ZIP, zip_path, os.path.join(self.inputs, "InstPlug.exe"),
                              self.inputs, signed, *PLUGIN_FILES], capture_output=True, text=True,
                             env=dict(os.environ, SOURCE_DATE_EPOCH=epoch))
        return run, zip_path

    def test_holds_the_setup_and_the_payload_side_by_side_in_name_order(self):
        run, zip_path = self.make("package.zip")
        self.assertEqual(run.returncode, 0, run.stderr)
        with zipfile.ZipFile(zip_path) as package:
            self.assertEqual(package.namelist(), NAMES)
            for name in NAMES:
                self.assertEqual(package.read(name), self.contents[name], name)
            # 1700000000 is 2023-11-14 22:13:20 UTC.
            self.assertEqual({entry.date_time for entry in package.infolist()}, {(2023, 11, 14, 22, 13, 20)})

    def test_unpacked_on_linux_an_executable_is_0755_and_every_other_file_0644(self):
        run, zip_path = self.make("package.zip")
        self.assertEqual(run.returncode, 0, run.stderr)
        # unzip gives each file the Unix mode of its entry, made on a Unix system.
        with zipfile.ZipFile(zip_path) as package:
            for name in NAMES:
                expected = 0o755 if name in EXECUTABLES else 0o644
                self.assertEqual(stat.S_IMODE(package.getinfo(name).external_attr >> 16), expected, name)
                self.assertEqual(stat.S_IFMT(package.getinfo(name).external_attr >> 16), stat.S_IFREG, name)
                self.assertEqual(package.getinfo(name).create_system, 3, name)

    def test_a_signed_copy_takes_the_place_of_its_file_and_the_others_come_from_the_payload(self):
        signed = os.path.join(self.folder.name, "signed")
        os.makedirs(signed)
        replaced = sorted(EXECUTABLES)
        for name in replaced:
            with open(os.path.join(signed, name), "wb") as file:
                file.write(PE_HEADERS + b"signed " + name.encode())
        run, zip_path = self.make("package.zip", signed=signed)
        self.assertEqual(run.returncode, 0, run.stderr)
        with zipfile.ZipFile(zip_path) as package:
            self.assertEqual(package.namelist(), NAMES)
            for name in NAMES:
                expected = PE_HEADERS + b"signed " + name.encode() if name in replaced else self.contents[name]
                self.assertEqual(package.read(name), expected, name)

    def test_bytes_do_not_depend_on_the_files_times_or_modes(self):
        first, first_zip = self.make("first.zip")
        for index, name in enumerate(NAMES):
            path = os.path.join(self.inputs, name)
            os.utime(path, (1234567890 + index, 1234567890 + index))
            os.chmod(path, 0o755 if index % 2 else 0o600)
        second, second_zip = self.make("second.zip")
        self.assertEqual((first.returncode, second.returncode), (0, 0))
        with open(first_zip, "rb") as a, open(second_zip, "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_sha256sums_beside_the_zip_passes_sha256sum_and_catches_one_changed_byte(self):
        run, zip_path = self.make("InstPlug-1.0.0.zip")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(sorted(os.listdir(self.output)), ["InstPlug-1.0.0.zip", "SHA256SUMS"])
        check = ["sha256sum", "--check", "--strict", "SHA256SUMS"]
        good = subprocess.run(check, cwd=self.output, capture_output=True, text=True)
        self.assertEqual((good.returncode, good.stdout), (0, "InstPlug-1.0.0.zip: OK\n"), good.stderr)
        with open(zip_path, "r+b") as package:
            package.seek(100)
            byte = package.read(1)
            package.seek(100)
            package.write(bytes([byte[0] ^ 1]))
        bad = subprocess.run(check, cwd=self.output, capture_output=True, text=True)
        self.assertNotEqual(bad.returncode, 0)

    def test_a_missing_file_is_named_and_leaves_nothing_behind(self):
        for name in NAMES:
            with self.subTest(missing=name):
                path = os.path.join(self.inputs, name)
                os.rename(path, path + ".away")
                run, _ = self.make("package.zip")
                os.rename(path + ".away", path)
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(name, run.stderr)
                self.assertEqual(os.listdir(self.output), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
