#!/usr/bin/env bash
# Copies the sources as a clone has them (the tracked files, as they are in
# the working tree) into a fresh folder and runs scripts/release there, with
# the arguments given.
#
#   clone-and-release.sh <source dir> <clone dir> [--clock OFFSET] [scripts/release arguments]
#
# --clock: the release runs with the clock moved by OFFSET (faketime's form,
# such as +1234d). Only the clock is faked, not the files' times, so that make
# sees the sources older than what it builds, as in any build.
set -euo pipefail
source_dir=$1
clone=$2
shift 2
clock=()
if [ "${1:-}" = --clock ]; then
  clock=(env NO_FAKE_STAT=1 faketime -f "$2")
  shift 2
fi

rm -rf "$clone"
mkdir -p "$clone"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z | while IFS= read -r -d '' file; do
     [ -e "$file" ] && printf '%s\0' "$file"
   done) | tar -C "$source_dir" --null -T - -cf - | tar -C "$clone" -xf -
else
  for entry in "$source_dir"/* "$source_dir"/.[!.]*; do
    case $(basename "$entry") in .git | build* | dist) continue ;; esac
    [ -e "$entry" ] && cp -r "$entry" "$clone/"
  done
fi

echo "Clone: $clone; clock: $("${clock[@]}" date -u '+%Y-%m-%d %H:%M:%S UTC');" \
     "TZ=${TZ:-unset}; SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-unset}"
"${clock[@]}" "$clone/scripts/release" "$@"
