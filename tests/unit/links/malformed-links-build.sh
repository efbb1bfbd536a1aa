#!/usr/bin/env bash
# A malformed value in links/core/LinkValues.h must stop the build, with the
# constant named. For each case the links folder is copied, one value is
# replaced, and the link table is compiled with each compiler given (the
# native one and the cross compiler): it must fail, and every failed check it
# reports must name that constant. The unchanged copy must compile.
#
#   malformed-links-build.sh <source dir> <work dir> <c++ compiler>...
set -uo pipefail
source_dir=$1
work=$2
shift 2
compilers=("$@")
source "$(dirname "${BASH_SOURCE[0]}")/../../support/link-values.sh"

# constant | malformed value | what is wrong
cases=(
  "kHomePageLink|https://www.maker.example.com|https"
  "kWanfangCheckLink|http://wanfang.maker.example.com/|closing slash"
  "kVipCheckLink|http://vip.maker.example.com/check|a path"
  "kCnkiJournalCheckLink|http://qikan.maker .example.com|a space"
  "kCnkiVipCheckLink|http://wanfang.velmora.example|the host of another check page"
  "kHomePageLink|http://vip.velmora.example|the host of a check page"
  "kWanfangBackupLink|http://partner.example/wanfang/|closing slash"
  "kVipBackupLink|http://other.example/gocheck|another host than the other backup pages"
  "kCnkiJournalBackupLink|http://partner.example/journal|another path"
  "kCnkiVipBackupLink|http://partner.example/"$'\xe7\x9f\xa5\xe7\xbd\x91'"|not ASCII"
  "kShopLink|http://maker_shop.tmall.com|not a Taobao shop"
  "kQqChatLink|http://wpa.qq.com/msgrd?v=3&uin=10001&site=qq&menu=no|the query changed"
  "kQqChatLink|http://wpa.qq.com/msgrd?v=3&uin=1000l&site=qq&menu=yes|not a number"
  "kMailLink|mailto:|no address"
  "kMailLink|support@velmora.example|no mailto:"
)

# Copies links/ into $1 with the value of constant $2 replaced by $3 (none if $2 is empty).
make_copy() {
  local dir=$1 name=$2 value=$3
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -r "$source_dir/links" "$dir/"
  [ -z "$name" ] && return 0
  write_link_value "$source_dir/links/core/LinkValues.h" "$dir/links/core/LinkValues.h" "$name" "$value"
}

compile() {
  "$1" -std=c++17 -fsyntax-only -x c++ -I "$2" "$2/links/core/LinkTable.h" 2>&1
}

failures=0
make_copy "$work/unchanged" "" "" || exit 1
for cxx in "${compilers[@]}"; do
  if ! output=$(compile "$cxx" "$work/unchanged"); then
    echo "FAIL: the unchanged links do not compile with $cxx:"
    echo "$output"
    exit 1
  fi
done

index=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name value what <<<"$entry"
  index=$((index + 1))
  dir="$work/case$index"
  make_copy "$dir" "$name" "$value" || { failures=$((failures + 1)); continue; }
  for cxx in "${compilers[@]}"; do
    label="$name = \"$value\" ($what), $(basename "$cxx")"
    if output=$(compile "$cxx" "$dir"); then
      echo "FAIL: $label: the build went on"
      failures=$((failures + 1))
      continue
    fi
    reports=$(grep 'static assertion failed' <<<"$output")
    if [ -z "$reports" ]; then
      echo "FAIL: $label: stopped, but not by a link check:"
      echo "$output"
      failures=$((failures + 1))
    elif grep -v "static assertion failed: $name " <<<"$reports" >/dev/null; then
      echo "FAIL: $label: a check names another constant:"
      echo "$reports"
      failures=$((failures + 1))
    else
      echo "ok: $label: $(head -n1 <<<"$reports" | sed 's/.*static assertion failed: //')"
    fi
  done
done
[ "$failures" -eq 0 ] && echo "All ${#cases[@]} malformed values stopped the build, each naming its constant."
exit $((failures > 0))
