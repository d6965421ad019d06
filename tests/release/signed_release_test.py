#!/usr/bin/env python3
"""scripts/release.sh as a plugin maker runs it, in a copy of the source with a build folder of its
own: given a certificate it packs InstPlug.exe and the plugin's executable signed, each verifying,
the same bytes on a second run; without one it packs the unsigned exe and says so; with a
signature the trusted CAs do not vouch for it packs nothing. A run that fails after a good one
leaves no package. A payload folder of the maker's own is checked, its executable kept as it is
where its signature verifies already, and no sample is built for it. The signed package is
unpacked into <package folder> for the end-to-end install test (signed_install_test.cpp).

    signed_release_test.py <source root> <package folder> <application title> <plugin name> <plugin file>...
"""
import hashlib
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

from throwaway_ca import ThrowawayCa

SOURCE_ROOT, PACKAGE_FOLDER, APPLICATION_TITLE, PLUGIN_NAME = (sys.argv[1:5] + ["", "", "", ""])[:4]
PLUGIN_FILES = sys.argv[5:]
PLUGIN_EXE = PLUGIN_FILES[0] if PLUGIN_FILES else ""
PACKED_NAMES = sorted(["InstPlug.exe"] + PLUGIN_FILES)
COMMIT_TIME = subprocess.run(["git", "-C", SOURCE_ROOT or ".", "log", "-1", "--format=%ct"], capture_output=True,
                             text=True).stdout.strip() or "315532800"


def copy_source(source, target):
    """The files git would put in a fresh clone, as they are now in the working tree."""
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            check=True, capture_output=True).stdout
    for name in filter(None, listed.decode().split("\0")):
        if os.path.isfile(os.path.join(source, name)):
            os.makedirs(os.path.dirname(os.path.join(target, name)), exist_ok=True)
            shutil.copy2(os.path.join(source, name), os.path.join(target, name))


def read(path):
    with open(path, "rb") as file:
        return file.read()


class SignedRelease(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.addClassCleanup(cls.work.cleanup)
        cls.source = os.path.join(cls.work.name, "source")
        cls.build = os.path.join(cls.work.name, "build")
        os.makedirs(os.path.join(cls.work.name, "keys"))
        cls.keys = ThrowawayCa(os.path.join(cls.work.name, "keys"))
        copy_source(SOURCE_ROOT, cls.source)
        cls.first = cls.release(cls.keys.pem_environment())
        cls.first_zip, cls.first_sums = cls.package_bytes()
        cls.zip_name = os.path.basename(cls.zip_path() or "")
        shutil.rmtree(PACKAGE_FOLDER, ignore_errors=True)
        if cls.first.returncode == 0:
            with zipfile.ZipFile(cls.zip_path()) as package:
                package.extractall(PACKAGE_FOLDER)

    @classmethod
    def release(cls, environment, *arguments):
        # The copy has no git history: the release's time is the source's commit time, given as a
        # distributor building from a source archive would give it.
        return subprocess.run(["bash", os.path.join(cls.source, "scripts", "release.sh"), *arguments],
                              env=dict(environment, BUILD_DIR=cls.build, SOURCE_DATE_EPOCH=COMMIT_TIME),
                              capture_output=True, text=True)

    @classmethod
    def zip_path(cls):
        names = [name for name in os.listdir(cls.build) if name.startswith("InstPlug-") and name.endswith(".zip")]
        return os.path.join(cls.build, names[0]) if len(names) == 1 else None

    @classmethod
    def package_bytes(cls):
        sums = os.path.join(cls.build, "SHA256SUMS")
        zip_path = cls.zip_path()
        return (read(zip_path) if zip_path else None), (read(sums) if os.path.exists(sums) else None)

    def packed_exe(self, zip_bytes, name="InstPlug.exe"):
        path = os.path.join(self.work.name, "packed-" + name)
        with zipfile.ZipFile(io.BytesIO(zip_bytes)) as package, open(path, "wb") as exe:
            self.assertEqual(package.namelist(), PACKED_NAMES)
            exe.write(package.read(name))
        return path

    def maker_payload(self, name):
        """A payload folder of the maker's own: the sample's files."""
        folder = os.path.join(self.work.name, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for file in PLUGIN_FILES:
            shutil.copyfile(os.path.join(self.build, "payload", file), os.path.join(folder, file))
        return folder

    def verify(self, exe):
        return subprocess.run(["osslsigncode", "verify", "-in", exe, "-CAfile", self.keys.ca], capture_output=True)

    def test_a_certificate_gives_a_signed_exe_that_verifies_and_checksums_that_match(self):
        self.assertEqual(self.first.returncode, 0, self.first.stdout + self.first.stderr)
        self.assertIn("Signed and verified", self.first.stdout)
        packed = self.packed_exe(self.first_zip)
        verified = self.verify(packed)
        self.assertEqual(verified.returncode, 0)
        # The UAC prompt shows this as the program's name.
        self.assertIn(f"Text description: {APPLICATION_TITLE}\n".encode(), verified.stdout)
        self.assertNotEqual(read(packed), read(os.path.join(self.build, "src", "InstPlug.exe")))
        self.assertNotIn("Note:", self.first.stdout)
        self.assertRegex(self.first_sums.decode(), rf"^[0-9a-f]{{64}}  {self.zip_name}\n$")
        self.assertIn(hashlib.sha256(self.first_zip).hexdigest().encode(), self.first_sums)

    def test_every_windows_executable_in_the_signed_package_verifies(self):
        self.assertEqual(self.first.returncode, 0, self.first.stderr)
        executables = []
        with zipfile.ZipFile(io.BytesIO(self.first_zip)) as package:
            for name in package.namelist():
                if package.read(name)[:2] == b"MZ":
                    executables.append(name)
        self.assertEqual(sorted(executables), sorted(["InstPlug.exe", PLUGIN_EXE]))
        for name in executables:
            with self.subTest(name):
                verified = self.verify(self.packed_exe(self.first_zip, name))
                self.assertEqual(verified.returncode, 0, verified.stdout)
        plugin = self.verify(self.packed_exe(self.first_zip, PLUGIN_EXE))
        self.assertIn(f"Text description: {PLUGIN_NAME}\n".encode(), plugin.stdout)
        self.assertNotEqual(read(self.packed_exe(self.first_zip, PLUGIN_EXE)),
                            read(os.path.join(self.build, "payload", PLUGIN_EXE)))

    def test_a_failing_run_after_a_good_one_leaves_no_package(self):
        wrong_case = self.maker_payload("wrong-case")
        os.rename(os.path.join(wrong_case, PLUGIN_EXE), os.path.join(wrong_case, PLUGIN_EXE.lower()))
        for what, arguments, said in (
            ("a payload folder that is not there", [os.path.join(self.work.name, "myplugni")],
             "release.sh: no payload folder " + os.path.join(self.work.name, "myplugni")),
            ("the plugin's executable named in other letter case", [wrong_case],
             f"error: {PLUGIN_EXE}: missing from {wrong_case}; {PLUGIN_EXE.lower()} stands there instead"
             " (letter case counts)"),
        ):
            with self.subTest(what):
                good = self.release(self.keys.pem_environment())
                self.assertEqual(good.returncode, 0, good.stderr)
                self.assertEqual(subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=self.build,
                                                capture_output=True).returncode, 0)
                failed = self.release(self.keys.pem_environment(), *arguments)
                self.assertEqual(failed.returncode, 1, failed.stdout + failed.stderr)
                self.assertIn(said + "\n", failed.stderr)
                self.assertNotIn("FAILED:", failed.stdout + failed.stderr)
                self.assertEqual(self.package_bytes(), (None, None))
                self.assertFalse(os.path.exists(os.path.join(self.build, "signed")))

    def test_a_payload_of_the_makers_own_keeps_its_signed_executable_and_builds_no_sample(self):
        payload = self.maker_payload("own-payload")
        own_exe = os.path.join(payload, PLUGIN_EXE)
        subprocess.run(["osslsigncode", "sign", "-certs", self.keys.cert, "-key", self.keys.key, "-h", "sha256",
                        "-n", "signed by its maker", "-time", "1600000000", "-in", os.path.join(self.build, "payload", PLUGIN_EXE),
                        "-out", own_exe + ".signed"], check=True, capture_output=True)
        os.replace(own_exe + ".signed", own_exe)
        with open(os.path.join(payload, "README.txt"), "w") as file:
            file.write("not a plugin file\n")
        # The sample gone, a build of it would show; the later runs get it back.
        sample = os.path.join(self.build, "payload", PLUGIN_EXE)
        sample_bytes = read(sample)
        os.remove(sample)
        self.addCleanup(lambda: os.path.exists(sample) or open(sample, "wb").write(sample_bytes))
        run = self.release(self.keys.pem_environment(), payload)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("warning: not packed, being no plugin file of src/facts.txt: README.txt\n", run.stderr)
        self.assertIn(f"Signed already and verified, packed as it is: {own_exe}", run.stdout)
        zip_bytes = self.package_bytes()[0]
        self.assertEqual(read(self.packed_exe(zip_bytes, PLUGIN_EXE)), read(own_exe))
        self.assertEqual(self.verify(self.packed_exe(zip_bytes)).returncode, 0)
        self.assertFalse(os.path.exists(os.path.join(self.build, "payload", PLUGIN_EXE)))

    def test_a_second_signed_run_gives_the_same_bytes(self):
        again = self.release(self.keys.pem_environment())
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertEqual(self.package_bytes(), (self.first_zip, self.first_sums))

    def test_without_a_certificate_the_unsigned_exe_is_packed_and_that_is_said(self):
        run = self.release({k: v for k, v in os.environ.items() if not k.startswith("INSTPLUG_SIGN_")})
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("packed unsigned", run.stdout)
        packed = self.packed_exe(self.package_bytes()[0])
        self.assertEqual(read(packed), read(os.path.join(self.build, "src", "InstPlug.exe")))
        self.assertNotEqual(self.verify(packed).returncode, 0)

    def test_a_signature_the_trusted_cas_do_not_vouch_for_leaves_no_package(self):
        run = self.release(self.keys.pem_environment(ca_file=self.keys.other_ca))
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("refusing to ship it", run.stderr)
        self.assertEqual(self.package_bytes(), (None, None))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
