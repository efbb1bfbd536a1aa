# Sourced by the tests that try other values in links/core/LinkValues.h.

# write_link_value <header> <out> <constant> <value>: writes the header to
# <out> with the constant's value replaced; fails, saying so, when the header
# has no such constant.
write_link_value() {
  local from=$1 to=$2 name=$3 value=$4 line found=
  while IFS= read -r line; do
    if [[ $line == "inline constexpr const char* $name = "* ]]; then
      printf 'inline constexpr const char* %s = "%s";\n' "$name" "$value"
      found=yes
    else
      printf '%s\n' "$line"
    fi
  done <"$from" >"$to"
  [ -n "$found" ] || { echo "FAIL: links/core/LinkValues.h has no constant $name"; return 1; }
}
