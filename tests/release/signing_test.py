#!/usr/bin/env python3
"""scripts/sign_exe.sh on the built InstPlug.exe, with a throwaway CA made for the run: the signed
exe verifies (PEM, encrypted PEM key, PKCS#12), and Windows' own check (WinVerifyTrust under Wine)
sees its signature; one changed byte of code breaks it; equal inputs give equal bytes with an RSA
key, and an ECDSA key is told to give others each time; an exe whose signature verifies already is
kept as it is, one whose signature does not is signed anew; a signature that does not chain up to
the trusted CAs or whose certificate has expired is told by its reason in the first line and leaves
nothing to ship, as do a missing certificate or a wrong password; the password is on no command line.

    signing_test.py <sign_exe.sh> <InstPlug.exe> <verify_trust.exe> <application title>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from throwaway_ca import PASSWORD, SIGNER, SYSTEM_BUNDLE, ThrowawayCa

SIGN_EXE, UNSIGNED_EXE, VERIFY_TRUST, APPLICATION_TITLE = (sys.argv[1:5] + ["", "", "", ""])[:4]
SIGNING_TIME = 1700000000  # 2023-11-14 22:13:20 UTC

# WinVerifyTrust's answers that this test tells apart.
TRUST_E_NOSIGNATURE = "0x800B0100"
TRUST_E_BAD_DIGEST = "0x80096010"


def osslsigncode_verify(exe, ca_file):
    return subprocess.run(["osslsigncode", "verify", "-in", exe, "-CAfile", ca_file], capture_output=True, text=True)


def windows_trust(exe):
    """WinVerifyTrust's result for the file, run under Wine (drive Z: is the Linux root)."""
    run = subprocess.run(["wine", VERIFY_TRUST, "Z:" + exe.replace("/", "\\")], capture_output=True, text=True)
    if run.returncode != 0:
        raise AssertionError(f"verify_trust failed: {run.stderr}")
    return run.stdout.strip()


def code_offset(exe):
    """The file offset of the .text section, where the program's instructions are."""
    headers = subprocess.run(["x86_64-w64-mingw32-objdump", "-h", exe], check=True, capture_output=True,
                             text=True).stdout
    for line in headers.splitlines():
        fields = line.split()
        if len(fields) >= 6 and fields[1] == ".text":
            return int(fields[5], 16)
    raise AssertionError("no .text section")


def openssl_time(seconds):
    """The form osslsigncode prints a signing time in, e.g. 'Nov 14 22:13:20 2023 GMT'."""
    moment = time.gmtime(seconds)
    return time.strftime("%b ", moment) + f"{moment.tm_mday:2d}" + time.strftime(" %H:%M:%S %Y GMT", moment)


class Signing(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.keys_folder = tempfile.TemporaryDirectory()
        cls.keys = ThrowawayCa(cls.keys_folder.name)

    @classmethod
    def tearDownClass(cls):
        cls.keys_folder.cleanup()

    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = folder.name

    def sign(self, environment, name="signed.exe", signing_time=SIGNING_TIME, source=UNSIGNED_EXE):
        out = os.path.join(self.folder, name)
        run = subprocess.run(["bash", SIGN_EXE, source, out, str(signing_time), APPLICATION_TITLE], env=environment,
                             capture_output=True, text=True)
        return run, out

    def test_pem_and_pkcs12_signatures_verify_name_the_signer_and_the_given_time(self):
        for kind, environment in (("PEM", self.keys.pem_environment()), ("PKCS#12", self.keys.pkcs12_environment()),
                                  ("encrypted PEM key", self.keys.encrypted_pem_environment())):
            with self.subTest(kind):
                run, signed = self.sign(environment)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertNotIn(PASSWORD, run.stdout + run.stderr)
                verified = osslsigncode_verify(signed, self.keys.ca)
                self.assertEqual(verified.returncode, 0, verified.stdout + verified.stderr)
                self.assertIn(f"Subject: /CN={SIGNER}", verified.stdout)
                self.assertIn("Message digest algorithm  : SHA256", verified.stdout)
                self.assertIn(f"Signing time: {openssl_time(SIGNING_TIME)}", verified.stdout)
                self.assertIn(f"Text description: {APPLICATION_TITLE}\n", verified.stdout)

    def test_the_password_is_on_no_command_line(self):
        # Every command line the signing runs, seen by a stand-in on the PATH that notes its
        # arguments and hands them on to the real osslsigncode.
        real = shutil.which("osslsigncode")
        seen = os.path.join(self.folder, "command-lines.txt")
        shims = os.path.join(self.folder, "bin")
        os.mkdir(shims)
        shim = os.path.join(shims, "osslsigncode")
        with open(shim, "w") as script:
            script.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >>"{seen}"\nexec "{real}" "$@"\n')
        os.chmod(shim, 0o755)
        environment = self.keys.pkcs12_environment()
        environment["PATH"] = shims + os.pathsep + environment["PATH"]
        run, _ = self.sign(environment)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(seen) as lines:
            arguments = lines.read()
        self.assertNotIn(PASSWORD, arguments)
        self.assertIn("-readpass", arguments)

    def test_equal_inputs_give_equal_bytes_and_the_time_is_the_one_given(self):
        _, first = self.sign(self.keys.pem_environment(), "first.exe")
        _, second = self.sign(self.keys.pem_environment(), "second.exe")
        _, later = self.sign(self.keys.pem_environment(), "later.exe", SIGNING_TIME + 1)
        with open(first, "rb") as a, open(second, "rb") as b, open(later, "rb") as c:
            first_bytes, second_bytes, later_bytes = a.read(), b.read(), c.read()
        self.assertEqual(first_bytes, second_bytes)
        self.assertNotEqual(first_bytes, later_bytes)

    def test_an_ecdsa_key_is_told_to_give_other_bytes_each_time_and_an_rsa_key_is_not(self):
        ecdsa = self.keys.ecdsa_environment()
        first_run, first = self.sign(ecdsa, "first.exe")
        _, second = self.sign(ecdsa, "second.exe")
        rsa_run, _ = self.sign(self.keys.pem_environment(), "rsa.exe")
        self.assertEqual(first_run.returncode, 0, first_run.stderr)
        self.assertIn("Note: the key is not RSA (ecdsa-with-SHA256)", first_run.stdout)
        self.assertEqual(osslsigncode_verify(first, self.keys.ca).returncode, 0)
        with open(first, "rb") as a, open(second, "rb") as b:
            self.assertNotEqual(a.read(), b.read())
        self.assertEqual(rsa_run.returncode, 0, rsa_run.stderr)
        self.assertNotIn("Note:", rsa_run.stdout)

    def test_a_signature_that_verifies_already_is_kept_and_one_that_does_not_is_signed_anew(self):
        _, kept_input = self.sign(self.keys.pem_environment(), "theirs.exe")
        run, kept = self.sign(self.keys.pem_environment(), "kept.exe", SIGNING_TIME + 1, source=kept_input)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("Signed already and verified", run.stdout)
        with open(kept_input, "rb") as a, open(kept, "rb") as b:
            self.assertEqual(a.read(), b.read())

        # The expired signer's signature, made without the script's check.
        expired_input = os.path.join(self.folder, "expired-signed.exe")
        expired = self.keys.expired_environment()
        subprocess.run(["osslsigncode", "sign", "-certs", expired["INSTPLUG_SIGN_CERT"], "-key",
                        expired["INSTPLUG_SIGN_KEY"], "-h", "sha256", "-time", "1577880000", "-in", UNSIGNED_EXE,
                        "-out", expired_input], check=True, capture_output=True)
        self.assertNotEqual(osslsigncode_verify(expired_input, self.keys.ca).returncode, 0)
        run, resigned = self.sign(self.keys.pem_environment(), "resigned.exe", source=expired_input)
        self.assertEqual(run.returncode, 0, run.stderr)
        verified = osslsigncode_verify(resigned, self.keys.ca)
        self.assertEqual(verified.returncode, 0, verified.stdout)
        self.assertIn(f"Signing time: {openssl_time(SIGNING_TIME)}", verified.stdout)

    def test_a_signature_that_does_not_verify_is_told_by_its_reason_in_the_first_line(self):
        for what, environment, reason in (
            ("an unrelated CA trusted", self.keys.pem_environment(ca_file=self.keys.other_ca),
             "self-signed certificate in certificate chain"),
            ("an expired certificate", self.keys.expired_environment(), "certificate has expired"),
        ):
            with self.subTest(what):
                run, signed = self.sign(environment)
                self.assertNotEqual(run.returncode, 0)
                first_line = run.stderr.splitlines()[0]
                self.assertIn(f"does not verify against {environment['INSTPLUG_SIGN_CA_FILE']} ({reason})", first_line)
                self.assertIn("refusing to ship it", first_line)
                self.assertFalse(os.path.exists(signed))

    def test_one_changed_byte_of_code_fails_verification(self):
        _, signed = self.sign(self.keys.pem_environment())
        tampered = os.path.join(self.folder, "tampered.exe")
        shutil.copyfile(signed, tampered)
        with open(tampered, "r+b") as exe:
            exe.seek(code_offset(tampered) + 0x100)
            byte = exe.read(1)
            exe.seek(-1, os.SEEK_CUR)
            exe.write(bytes([byte[0] ^ 0xFF]))
        self.assertEqual(osslsigncode_verify(signed, self.keys.ca).returncode, 0)
        self.assertNotEqual(osslsigncode_verify(tampered, self.keys.ca).returncode, 0)
        # Wine checks the digest but not whether the chain ends at a trusted root, so only the
        # signature's presence and digest are asked of it here.
        self.assertEqual(windows_trust(UNSIGNED_EXE), TRUST_E_NOSIGNATURE)
        self.assertEqual(windows_trust(tampered), TRUST_E_BAD_DIGEST)
        self.assertNotIn(windows_trust(signed), (TRUST_E_NOSIGNATURE, TRUST_E_BAD_DIGEST))

    def test_a_signature_the_trusted_cas_do_not_vouch_for_is_refused(self):
        for trusted in (self.keys.other_ca, SYSTEM_BUNDLE):
            with self.subTest(trusted):
                run, signed = self.sign(self.keys.pem_environment(ca_file=trusted))
                self.assertNotEqual(run.returncode, 0)
                self.assertIn("refusing to ship it", run.stderr)
                self.assertFalse(os.path.exists(signed))

    def test_no_or_half_a_certificate_or_a_wrong_password_leaves_nothing(self):
        wrong_password = os.path.join(self.folder, "wrong.txt")
        with open(wrong_password, "w") as file:
            file.write("not the password\n")
        keys = self.keys
        cases = {
            "no certificate": {},
            "certificate without key": {"INSTPLUG_SIGN_CERT": keys.cert},
            "key without certificate": {"INSTPLUG_SIGN_KEY": keys.key},
            "PKCS#12 and PEM at once": {"INSTPLUG_SIGN_PKCS12": keys.pkcs12, "INSTPLUG_SIGN_CERT": keys.cert,
                                        "INSTPLUG_SIGN_KEY": keys.key, "INSTPLUG_SIGN_PASSWORD_FILE": keys.password_file},
            "PKCS#12 with a wrong password": {"INSTPLUG_SIGN_PKCS12": keys.pkcs12,
                                              "INSTPLUG_SIGN_PASSWORD_FILE": wrong_password},
        }
        for name, variables in cases.items():
            with self.subTest(name):
                environment = {k: v for k, v in os.environ.items() if not k.startswith("INSTPLUG_SIGN_")}
                run, signed = self.sign(dict(environment, **variables))
                self.assertNotEqual(run.returncode, 0)
                self.assertFalse(os.path.exists(signed))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
