#!/usr/bin/env bash
# Signs an exe with Authenticode (SHA-256) and checks the signature before anything ships it.
# Usage: sign_exe.sh <exe> <signed exe> <signing time, Unix seconds> <program name>
# The certificate comes from files named in the environment, never from the command line:
#   INSTPLUG_SIGN_CERT and INSTPLUG_SIGN_KEY   PEM certificate (with its chain) and private key, or
#   INSTPLUG_SIGN_PKCS12                       a PKCS#12 (.pfx) file holding both;
#   INSTPLUG_SIGN_PASSWORD_FILE                the file holding the key's or PKCS#12 file's password;
#   INSTPLUG_SIGN_TIMESTAMP_URL                an RFC 3161 time-stamp server, if one is to be asked;
#   INSTPLUG_SIGN_CA_FILE                      the CA certificates the signature must chain up to
#                                              (default: the system's bundle).
# The same exe, certificate and time give the same bytes, unless a time-stamp server is asked or the
# key is not RSA. An exe whose signature verifies already is copied as it is.
# On any failure nothing is left at <signed exe> and the exit status is not 0; a signature that
# does not verify is told by its reason first, in one line.
set -euo pipefail
if [ $# -ne 4 ]; then
  sed -n '2,14p' "$0" >&2
  exit 2
fi
exe=$1 signed=$2 signing_time=$3 program_name=$4
fail() { echo "sign_exe.sh: $*" >&2; rm -f "$signed"; exit 1; }

cert=${INSTPLUG_SIGN_CERT:-} key=${INSTPLUG_SIGN_KEY:-} pkcs12=${INSTPLUG_SIGN_PKCS12:-}
if [ -n "$pkcs12" ]; then
  [ -z "$cert$key" ] || fail "give either INSTPLUG_SIGN_PKCS12 or INSTPLUG_SIGN_CERT with INSTPLUG_SIGN_KEY, not both"
  credentials=(-pkcs12 "$pkcs12")
elif [ -n "$cert" ] && [ -n "$key" ]; then
  credentials=(-certs "$cert" -key "$key")
else
  fail "no certificate: set INSTPLUG_SIGN_CERT and INSTPLUG_SIGN_KEY, or INSTPLUG_SIGN_PKCS12"
fi
# osslsigncode reads the password from the file itself, so it is never on a command line.
if [ -n "${INSTPLUG_SIGN_PASSWORD_FILE:-}" ]; then credentials+=(-readpass "$INSTPLUG_SIGN_PASSWORD_FILE"); fi
timestamp=()
if [ -n "${INSTPLUG_SIGN_TIMESTAMP_URL:-}" ]; then timestamp=(-ts "$INSTPLUG_SIGN_TIMESTAMP_URL"); fi
ca_file=${INSTPLUG_SIGN_CA_FILE:-/etc/ssl/certs/ca-certificates.crt}

# osslsigncode's verdict on a file is some 60 lines, its reason among them: this picks the reason out.
verify_cause() {
  sed -n -e 's/.*Verify error: //p' -e 's/^[[:space:]]*Error: //p' -e '/MISMATCH/p' -e '/^No signature found/p' <<<"$1" |
    head -n 1
}

mkdir -p "$(dirname "$signed")"
rm -f "$signed"
# The maker's own signature on a file, where it verifies, stays: it is theirs to give.
if osslsigncode verify -in "$exe" -CAfile "$ca_file" >/dev/null 2>&1; then
  cp "$exe" "$signed"
  echo "Signed already and verified, packed as it is: $exe"
  exit 0
fi
# The description is the program name that the UAC prompt shows beside the publisher. A fixed
# signing time (the release's) keeps the signature the same from one build to the next.
if ! output=$(osslsigncode sign "${credentials[@]}" -h sha256 -n "$program_name" \
                -time "$signing_time" "${timestamp[@]}" -in "$exe" -out "$signed" 2>&1); then
  echo "$output" >&2
  fail "signing $exe failed"
fi
if ! output=$(osslsigncode verify -in "$signed" -CAfile "$ca_file" 2>&1); then
  echo "sign_exe.sh: the signature of $signed does not verify against $ca_file ($(verify_cause "$output")):" \
       "refusing to ship it. What osslsigncode said:" >&2
  echo "$output" >&2
  fail "refused: $signed"
fi
echo "Signed and verified: $signed"
# Only an RSA signature is the same each time: ECDSA takes a fresh random number for every one.
signature=$(mktemp -d)
trap 'rm -rf "$signature"' EXIT
osslsigncode extract-signature -pem -in "$signed" -out "$signature/signature.pem" >/dev/null 2>&1 || true
algorithm=$(openssl pkcs7 -in "$signature/signature.pem" -print -noout 2>/dev/null |
              sed -n '/digest_enc_alg:/{n;s/^ *algorithm: \([^ ]*\).*/\1/p;q}' || true)
case $algorithm in
  rsaEncryption*) ;;
  *) echo "Note: the key is not RSA (${algorithm:-unknown}); its signatures differ from one run to the next," \
          "so two signed releases of one commit are not byte-identical." ;;
esac
