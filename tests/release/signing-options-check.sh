#!/usr/bin/env bash
# scripts/release's signing options, up to where building would start
# (--check): the certificate must open with the password from --password-file
# or VELMORA_SIGN_PASSWORD, a wrong one stops it before anything is built, and
# a password is never taken from the command line.
#
#   signing-options-check.sh <source dir> <certificate dir>
set -uo pipefail
release=$1/scripts/release
pfx=$2/certificate.pfx
good=$2/password
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'not the password\n' >"$work/wrong"
failures=0

# expect <accepted|refused> <text the output must hold> <what> -- <command...>
expect() {
  local want=$1 text=$2 what=$3
  shift 4
  local output status=0
  output=$("$@" 2>&1) || status=$?
  local got=accepted
  [ "$status" -ne 0 ] && got=refused
  if [ "$got" = "$want" ] && grep -qF -- "$text" <<<"$output"; then
    echo "ok: $what: $got"
  else
    echo "FAIL: $what: $got, expected $want with \"$text\":"
    echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

base=("$release" --check --allow-placeholders --sign "$pfx")
expect accepted "signed with $pfx" "the password from --password-file" -- \
  env -u VELMORA_SIGN_PASSWORD "${base[@]}" --password-file "$good"
expect accepted "signed with $pfx" "the password from VELMORA_SIGN_PASSWORD" -- \
  env VELMORA_SIGN_PASSWORD="$(head -n1 "$good")" "${base[@]}"
expect refused "with the password from the file $work/wrong" "a wrong password file" -- \
  env -u VELMORA_SIGN_PASSWORD "${base[@]}" --password-file "$work/wrong"
expect refused "with the password from the environment variable" "a wrong VELMORA_SIGN_PASSWORD" -- \
  env VELMORA_SIGN_PASSWORD=wrong "${base[@]}"
expect refused "neither --password-file nor VELMORA_SIGN_PASSWORD" "no password at all" -- \
  env -u VELMORA_SIGN_PASSWORD "${base[@]}"
expect refused "a password on the command line" "--password on the command line" -- \
  "${base[@]}" --password secret
expect refused "cannot read the certificate file" "a missing certificate" -- \
  "$release" --check --allow-placeholders --sign "$work/missing.pfx" --password-file "$good"
expect refused "only go with --sign" "--timestamp without --sign" -- \
  "$release" --check --allow-placeholders --timestamp http://timestamp.ca.example
exit $((failures > 0))
