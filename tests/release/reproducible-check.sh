#!/usr/bin/env bash
# Two releases of the same sources, made in two clones in different folders
# under different clocks, must hold the same programs byte for byte: the
# builds themselves, and the released files once the second release's
# signature is removed. Each dist/SHA256SUMS must match its files.
#
# The release is also the very program the Windows tests ran: the test
# build's Velmora.exe files (given as the last two arguments), byte for byte.
#
#   reproducible-check.sh <clone one (unsigned)> <clone two (signed)> <version> <work dir>
#                         <tested x64 Velmora.exe> <tested x86 Velmora.exe>
set -uo pipefail
one=$1
two=$2
version=$3
work=$4
declare -A tested=([x64]=$5 [x86]=$6)
rm -rf "$work"
mkdir -p "$work"
failures=0

# Where two PE files differ, with the header fields that usually carry an
# accident of the build named.
explain() {
  local a=$1 b=$2
  local pe
  pe=$(od -An -tu4 -j 60 -N4 "$a" | tr -d ' ')
  echo "  $(cmp -l "$a" "$b" | wc -l) bytes differ; the first (offset: byte in one, byte in two, in hex):"
  cmp -l "$a" "$b" | head -8 | while read -r at x y; do
    local offset=$((at - 1)) what=""
    x=$(printf '%02x' $((8#$x)))
    y=$(printf '%02x' $((8#$y)))
    [ "$offset" -ge $((pe + 8)) ] && [ "$offset" -lt $((pe + 12)) ] && what=" (the PE header's time stamp)"
    [ "$offset" -ge $((pe + 88)) ] && [ "$offset" -lt $((pe + 92)) ] && what=" (the PE checksum)"
    printf '    0x%x: %s %s%s\n' "$offset" "$x" "$y" "$what"
  done
  if strings -a "$a" | grep -q -e "$one" -e "$two"; then
    echo "  a build folder's path is in the file:"
    strings -a "$a" | grep -e "$one" -e "$two" | head -3 | sed 's/^/    /'
  fi
}

for arch in x64 x86; do
  a=$one/build/release/$arch/launcher/Velmora.exe
  b=$two/build/release/$arch/launcher/Velmora.exe
  if cmp -s "$a" "$b"; then
    echo "ok: the $arch builds are identical: $(sha256sum <"$a" | cut -d' ' -f1)"
  else
    echo "FAIL: the $arch builds of the two clones differ"
    explain "$a" "$b"
    failures=$((failures + 1))
  fi

  if cmp -s "$a" "${tested[$arch]}"; then
    echo "ok: the $arch release is the program the Windows tests ran"
  else
    echo "FAIL: the $arch release is not the program the Windows tests ran (${tested[$arch]})"
    explain "$a" "${tested[$arch]}"
    failures=$((failures + 1))
  fi

  name=Velmora-$version-$arch.exe
  if ! cmp -s "$one/dist/$name" "$a"; then
    echo "FAIL: dist/$name of the unsigned release is not the program as built"
    failures=$((failures + 1))
  fi
  osslsigncode remove-signature -in "$two/dist/$name" -out "$work/$name" >/dev/null
  if cmp -s "$work/$name" "$one/dist/$name"; then
    echo "ok: the signed $name, its signature removed, is the other clone's unsigned release"
  else
    echo "FAIL: the signed $name, its signature removed, is not the other clone's unsigned release"
    failures=$((failures + 1))
  fi
done

for clone in "$one" "$two"; do
  listed=$(awk '{print $2}' "$clone/dist/SHA256SUMS" | tr '\n' ' ')
  if [ "$listed" != "Velmora-$version-x64.exe Velmora-$version-x86.exe " ]; then
    echo "FAIL: $clone/dist/SHA256SUMS lists: $listed"
    failures=$((failures + 1))
  elif ! (cd "$clone/dist" && sha256sum --quiet -c SHA256SUMS); then
    echo "FAIL: $clone/dist/SHA256SUMS does not match the files"
    failures=$((failures + 1))
  else
    echo "ok: $clone/dist/SHA256SUMS matches both files"
  fi
done
exit $((failures > 0))
