#!/usr/bin/env bash
# A throwaway code-signing certificate, made anew for each run: its key, the
# certificate (for osslsigncode verify -CAfile) and both in a password-protected
# PKCS #12 file, as a certificate authority hands them to a maker.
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
echo "Made $dir/certificate.pfx and $dir/certificate.pem"
