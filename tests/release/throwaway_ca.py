"""A certificate authority and a code-signing certificate made with openssl for one test run,
in the forms a distributor may hold them: PEM certificate and key, or PKCS#12 with a password file.
"""
import os
import subprocess

SIGNER = "Throwaway InstPlug signer"
PASSWORD = "pkcs12-Pa55word-of-this-test"
# For ca_file: leave INSTPLUG_SIGN_CA_FILE unset, so the system's CA bundle is the one trusted.
SYSTEM_BUNDLE = "system bundle"


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True)


class ThrowawayCa:
    """Files in `folder`: ca.pem; signer.pem (signer then CA) and signer.key; signer.p12 with its
    password in password.txt; other-ca.pem, a CA that signed nothing here."""

    def __init__(self, folder):
        self.folder = folder
        self.ca = self.path("ca.pem")
        self.other_ca = self.path("other-ca.pem")
        self.cert = self.path("signer.pem")
        self.key = self.path("signer.key")
        self.pkcs12 = self.path("signer.p12")
        self.password_file = self.path("password.txt")
        self._make_ca("Throwaway test CA", self.ca, self.path("ca.key"))
        self._make_ca("Throwaway unrelated CA", self.other_ca, self.path("other-ca.key"))
        self._make_signer()

    def path(self, name):
        return os.path.join(self.folder, name)

    @staticmethod
    def _make_ca(name, cert, key):
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
                "-subj", f"/CN={name}", "-addext", "basicConstraints=critical,CA:TRUE",
                "-addext", "keyUsage=critical,keyCertSign,cRLSign")

    def _make_signer(self):
        request, extensions, leaf = self.path("signer.csr"), self.path("signer.ext"), self.path("leaf.pem")
        with open(extensions, "w") as file:
            file.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n")
        # RSA signatures are deterministic, so equal inputs give equal signed files.
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", self.key, "-out", request, "-subj", f"/CN={SIGNER}")
        openssl("x509", "-req", "-in", request, "-CA", self.ca, "-CAkey", self.path("ca.key"), "-CAcreateserial",
                "-out", leaf, "-days", "1", "-extfile", extensions)
        with open(self.cert, "w") as chain:
            for part in (leaf, self.ca):
                with open(part) as file:
                    chain.write(file.read())
        with open(self.password_file, "w") as file:
            file.write(PASSWORD + "\n")
        openssl("pkcs12", "-export", "-in", leaf, "-inkey", self.key, "-certfile", self.ca, "-out", self.pkcs12,
                "-passout", f"file:{self.password_file}")

    def pem_environment(self, ca_file=None):
        return self._environment(INSTPLUG_SIGN_CERT=self.cert, INSTPLUG_SIGN_KEY=self.key, ca_file=ca_file)

    def pkcs12_environment(self, ca_file=None):
        return self._environment(INSTPLUG_SIGN_PKCS12=self.pkcs12, INSTPLUG_SIGN_PASSWORD_FILE=self.password_file,
                                 ca_file=ca_file)

    def _environment(self, ca_file, **variables):
        environment = {name: value for name, value in os.environ.items() if not name.startswith("INSTPLUG_SIGN_")}
        environment.update(variables)
        if ca_file != SYSTEM_BUNDLE:
            environment["INSTPLUG_SIGN_CA_FILE"] = ca_file or self.ca
        return environment
