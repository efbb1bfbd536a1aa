#!/usr/bin/env bash
# Runs a command while the local time-stamp server (time-stamp-server.py)
# serves, with every argument @TSA@ replaced by the server's URL.
#
#   with-time-stamp-server.sh <certificate dir> <command> [arguments]
set -uo pipefail
certificates=$1
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
url_file=$certificates/tsa-url
rm -f "$url_file"
python3 "$here/time-stamp-server.py" "$certificates" "$url_file" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
for _ in $(seq 100); do
  [ -s "$url_file" ] && break
  kill -0 "$server" 2>/dev/null || { echo "the time-stamp server did not start"; exit 1; }
  sleep 0.1
done
[ -s "$url_file" ] || { echo "the time-stamp server did not start"; exit 1; }
url=$(cat "$url_file")
arguments=()
for argument in "$@"; do
  arguments+=("${argument//@TSA@/$url}")
done
"${arguments[@]}"
