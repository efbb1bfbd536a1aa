#!/usr/bin/env bash
# Copies the sources as a clone has them (the tracked files, as they are in
# the working tree) into a fresh folder and runs scripts/release there, with
# the arguments given.
#
#   clone-and-release.sh <source dir> <clone dir> [scripts/release arguments]
set -euo pipefail
source_dir=$1
clone=$2
shift 2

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

echo "Clone: $clone; clock: $(date -u '+%Y-%m-%d %H:%M:%S UTC'); TZ=${TZ:-unset}; SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-unset}"
"$clone/scripts/release" "$@"
