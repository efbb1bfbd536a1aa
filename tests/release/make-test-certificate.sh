#!/usr/bin/env bash
# A throwaway code-signing certificate, made anew for each run: its key, the
# certificate (for osslsigncode verify -CAfile) and both in a password-protected
# PKCS #12 file, as a certificate authority hands them to a maker. And a
# throwaway time-stamping authority for time-stamp-server.py: its certificate
# (tsa.pem, for verify -TSA-CAfile), its key and its openssl configuration.
#
#   make-test-certificate.sh <dir> <password>
set -euo pipefail
dir=$1
password=$2
rm -rf "$dir"
mkdir -p "$dir"
chmod 700 "$dir"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Velmora test signer (throwaway)" \
  -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
  -keyout "$dir/key.pem" -out "$dir/certificate.pem" 2>/dev/null
printf '%s\n' "$password" >"$dir/password"
openssl pkcs12 -export -inkey "$dir/key.pem" -in "$dir/certificate.pem" -name "Velmora test signer" \
  -passout "file:$dir/password" -out "$dir/certificate.pfx"
rm -f "$dir/key.pem"

openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Velmora test time-stamp authority (throwaway)" \
  -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=critical,timeStamping" \
  -keyout "$dir/tsa.key" -out "$dir/tsa.pem" 2>/dev/null
echo 01 >"$dir/tsa-serial"
cat >"$dir/tsa.cnf" <<CONF
[ tsa ]
default_tsa = throwaway
[ throwaway ]
serial = $dir/tsa-serial
crypto_device = builtin
signer_cert = $dir/tsa.pem
signer_key = $dir/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.3
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
CONF
echo "Made $dir/certificate.pfx and $dir/certificate.pem"
