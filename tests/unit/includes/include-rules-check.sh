#!/usr/bin/env bash
# scripts/check-includes passes the tree as it is and stops each kind of
# include that would break the design, planted one at a time into a copy:
# in the product, and between it, the tests, the benchmarks and support/.
#   include-rules-check.sh <source dir> <work dir>
set -uo pipefail
source_dir=$1
work=$2

# <file to change> | <line to add at its top> | <words the report must hold>
cases=(
  "servicebar/core/Layout.cpp|#include <windows.h>|pure code includes only the C++ standard library"
  "launcher/core/Placement.h|#include \"servicebar/win32/WideText.h\"|pure code includes Win32 glue"
  "links/core/LinkTable.h|#include \"common/win32/Handles.h\"|pure code includes Win32 glue"
  "links/win32/OpenLink.cpp|#include \"servicebar/win32/ServiceBar.h\"|a subsystem that comes after it"
  "servicebar/core/Content.h|#include \"launcher/core/Placement.h\"|a subsystem that comes after it"
  "servicebar/win32/AccessibleObject.cpp|#include \"servicebar/win32/ServiceBar.h\"|includes run in a circle"
  "servicebar/Loose.h|#pragma once|lies outside a core/ or win32/ folder"
  "servicebar/win32/Painter.cpp|#include \"tests/windows/harness/Harness.h\"|product code includes a test"
  "launcher/core/Startup.cpp|#include \"support/binary/PeImage.h\"|product code includes the support library"
  "bench/Input.cpp|#include \"tests/windows/harness/Harness.h\"|the benchmarks include a test"
  "support/win32/Text.cpp|#include \"servicebar/win32/ServiceBar.h\"|the support library includes only itself"
  "tests/windows/links/OpenLinkTest.cpp|#include \"bench/Clock.h\"|a test includes a benchmark"
  "tests/unit/launcher/PlacementTest.cpp|#include \"launcher/win32/MainWindow.h\"|a test built natively includes Win32 glue"
)

copy_tree() {
  rm -rf "$1"
  mkdir -p "$1/scripts"
  cp -r "$source_dir/launcher" "$source_dir/servicebar" "$source_dir/links" "$source_dir/common" \
        "$source_dir/resources" "$source_dir/tests" "$source_dir/bench" "$source_dir/support" "$1/"
  cp "$source_dir/scripts/check-includes" "$1/scripts/"
}

failures=0
copy_tree "$work/unchanged"
if ! output=$("$work/unchanged/scripts/check-includes" "$work/unchanged" 2>&1); then
  echo "FAIL: the tree as it is does not pass:"
  echo "$output"
  exit 1
fi

index=0
for entry in "${cases[@]}"; do
  IFS='|' read -r file line words <<<"$entry"
  index=$((index + 1))
  dir=$work/case$index
  copy_tree "$dir"
  { printf '%s\n' "$line"; cat "$dir/$file" 2>/dev/null; } >"$dir/$file.new"
  mv "$dir/$file.new" "$dir/$file"
  if output=$("$dir/scripts/check-includes" "$dir" 2>&1); then
    echo "FAIL: $file with '$line': passed"
    failures=$((failures + 1))
  elif ! grep -qF -- "$words" <<<"$output"; then
    echo "FAIL: $file with '$line': stopped, but not for '$words':"
    echo "$output"
    failures=$((failures + 1))
  else
    echo "ok: $file with '$line': $(grep -F -- "$words" <<<"$output" | head -n1)"
  fi
done
[ "$failures" -eq 0 ] && echo "All ${#cases[@]} planted includes were stopped."
exit $((failures > 0))
