#!/usr/bin/env bash
# The signed release: osslsigncode verify accepts both programs (signed with
# the throwaway certificate, which is its own authority) and their time
# stamps (from the throwaway time-stamp authority), one flipped byte
# anywhere the signature covers makes it refuse, and removing the signature
# gives back the program as built.
#
#   signature-check.sh <signed clone> <certificate dir> <version> <work dir>
set -uo pipefail
clone=$1
certificate=$2/certificate.pem
tsa=$2/tsa.pem
version=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
failures=0

verify() {
  osslsigncode verify -CAfile "$certificate" -TSA-CAfile "$tsa" -in "$1" 2>&1
}

flip_byte() {
  local file=$1 offset=$2 byte
  byte=$(od -An -tu1 -j "$offset" -N1 "$file" | tr -d ' ')
  printf "\\x$(printf '%02x' $((byte ^ 0xff)))" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}

for arch in x64 x86; do
  signed=$clone/dist/Velmora-$version-$arch.exe
  output=$(verify "$signed")
  if [ $? -eq 0 ] && grep -q 'Signature verification: ok' <<<"$output" &&
     grep -q 'Message digest algorithm *: SHA256' <<<"$output" &&
     grep -q 'Timestamp Server Signature verification: ok' <<<"$output"; then
    echo "ok: $arch: osslsigncode verify accepts the SHA-256 signature and its time stamp" \
         "($(grep -m1 'Timestamp time:' <<<"$output" | sed 's/^[[:space:]]*//'))"
  else
    echo "FAIL: $arch: osslsigncode verify does not accept it:"
    echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  fi

  # A byte of the DOS header's stub, one in the middle of the program, and
  # the program's last byte before the certificate table.
  pe=$(od -An -tu4 -j 60 -N4 "$signed" | tr -d ' ')
  if [ "$(od -An -tu2 -j $((pe + 24)) -N2 "$signed" | tr -d ' ')" -eq $((0x20b)) ]; then
    directories=$((pe + 24 + 112))
  else
    directories=$((pe + 24 + 96))
  fi
  table=$(od -An -tu4 -j $((directories + 4 * 8)) -N4 "$signed" | tr -d ' ')
  for offset in 77 $((table / 2)) $((table - 1)); do
    copy=$work/flipped-$arch-$offset.exe
    cp "$signed" "$copy"
    flip_byte "$copy" "$offset"
    if verify "$copy" >/dev/null; then
      echo "FAIL: $arch: verify accepts the file with byte $offset flipped"
      failures=$((failures + 1))
    else
      echo "ok: $arch: verify refuses the file with byte $offset flipped"
    fi
  done

  osslsigncode remove-signature -in "$signed" -out "$work/unsigned-$arch.exe" >/dev/null
  if cmp -s "$work/unsigned-$arch.exe" "$clone/build/release/$arch/launcher/Velmora.exe"; then
    echo "ok: $arch: with the signature removed it is the program as built, byte for byte"
  else
    echo "FAIL: $arch: with the signature removed it is not the program as built"
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
