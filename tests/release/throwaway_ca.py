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
    """Files in `folder`: ca.pem; signer.pem (signer then CA) and signer.key, also encrypted with the
    password in password.txt (signer-encrypted.key); signer.p12 with that password; other-ca.pem, a
    CA that signed nothing here. On request, further signers under ca.pem: one of an ECDSA P-256 key,
    and one whose certificate has expired."""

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
        self.encrypted_key = self.path("signer-encrypted.key")
        openssl("pkey", "-in", self.key, "-aes256", "-out", self.encrypted_key, "-passout", f"file:{self.password_file}")

    def _issue(self, name, key_options, dates=()):
        """A code-signing certificate under ca.pem (chain: it, then the CA) and its key, by `openssl ca`,
        which alone takes a validity in the past."""
        key, request, chain = self.path(f"{name}.key"), self.path(f"{name}.csr"), self.path(f"{name}.pem")
        database, config = self.path(f"{name}-index.txt"), self.path(f"{name}-ca.cnf")
        open(database, "w").close()
        with open(config, "w") as file:
            file.write(f"[ca]\ndefault_ca = throwaway\n[throwaway]\ndatabase = {database}\n"
                       f"new_certs_dir = {self.folder}\nserial = {self.path(name + '-serial')}\ndefault_md = sha256\n"
                       "default_days = 1\npolicy = any\nx509_extensions = signer\nunique_subject = no\n"
                       "[any]\ncommonName = supplied\n[signer]\nbasicConstraints = CA:FALSE\n"
                       "keyUsage = critical,digitalSignature\nextendedKeyUsage = codeSigning\n")
        with open(self.path(name + "-serial"), "w") as file:
            file.write("01\n")
        openssl("req", "-newkey", *key_options, "-nodes", "-keyout", key, "-out", request, "-subj", f"/CN={SIGNER}")
        openssl("ca", "-batch", "-config", config, "-cert", self.ca, "-keyfile", self.path("ca.key"), "-in", request,
                "-out", self.path(f"{name}-leaf.pem"), "-notext", *dates)
        with open(chain, "w") as out:
            for part in (self.path(f"{name}-leaf.pem"), self.ca):
                with open(part) as file:
                    out.write(file.read())
        return chain, key

    def ecdsa_environment(self):
        cert, key = self._issue("ecdsa", ["ec", "-pkeyopt", "ec_paramgen_curve:P-256"])
        return self._environment(INSTPLUG_SIGN_CERT=cert, INSTPLUG_SIGN_KEY=key, ca_file=None)

    def expired_environment(self):
        cert, key = self._issue("expired", ["rsa:2048"], ["-startdate", "20200101000000Z", "-enddate", "20200102000000Z"])
        return self._environment(INSTPLUG_SIGN_CERT=cert, INSTPLUG_SIGN_KEY=key, ca_file=None)

    def encrypted_pem_environment(self):
        return self._environment(INSTPLUG_SIGN_CERT=self.cert, INSTPLUG_SIGN_KEY=self.encrypted_key,
                                 INSTPLUG_SIGN_PASSWORD_FILE=self.password_file, ca_file=None)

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
