# The Wine test lanes as ctest sees them, for scripts/test and scripts/soak
# (sourced, not run). ctest hands each Windows test one "wine" resource, a
# lane; scripts/wine-run runs the test in that lane.

# The number of lanes: the Windows tests mostly wait for Wine and the X
# server, so on a 2-core machine more lanes than cores pay (6 measured best).
default_lanes() { echo "${VELMORA_WINE_LANES:-6}"; }

# check_lanes <lanes>: fails, saying why, unless it is a number of lanes.
check_lanes() {
  [[ $1 =~ ^[1-9][0-9]*$ ]] || { echo "the number of lanes must be a number, not '$1'" >&2; return 2; }
}

# lanes_resource_file <build dir> <lanes>: writes ctest's resource file, one
# "wine" resource per lane, and prints its path.
lanes_resource_file() {
  local build=$1 lanes=$2 n file
  file="$(cd "$build" && pwd)/wine-lanes.json"
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"wine": ['
    for ((n = 1; n <= lanes; n++)); do
      printf '{"id": "%d", "slots": 1}%s' "$n" "$([ "$n" -lt "$lanes" ] && echo ', ')"
    done
    printf ']}]}\n'
  } >"$file"
  echo "$file"
}

# stop_lanes <build dir>: Wine and Xvfb stay up in each lane between tests;
# this stops them once a run is done.
stop_lanes() {
  VELMORA_LANES_DIR="$(cd "$1" && pwd)/wine-lanes" "$(dirname "${BASH_SOURCE[0]}")/wine-run" --stop-lanes
}
