#!/usr/bin/env bash
# scripts/release refuses while links/core/LinkValues.h holds placeholder links,
# names each one, links/core/LinkValues.h and the page "Your own links", and goes ahead
# with a maker's own links or with --allow-placeholders. It runs with
# --check, which stops after the guards, in small copies of what it reads.
#
#   placeholder-guard-check.sh <source dir> <work dir>
set -uo pipefail
source_dir=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failures=0
source "$(dirname "${BASH_SOURCE[0]}")/../support/link-values.sh"

# A maker's own links: none of them is a placeholder.
own_links=(
  "kHomePageLink=http://www.lunwen-demo.cn"
  "kWanfangCheckLink=http://wanfang.lunwen-demo.cn"
  "kVipCheckLink=http://vip.lunwen-demo.cn"
  "kCnkiJournalCheckLink=http://qikan.lunwen-demo.cn"
  "kCnkiVipCheckLink=http://cnkivip.lunwen-demo.cn"
  "kWanfangBackupLink=http://beiyong-demo.cn/wanfang"
  "kVipBackupLink=http://beiyong-demo.cn/gocheck"
  "kCnkiJournalBackupLink=http://beiyong-demo.cn/qikan"
  "kCnkiVipBackupLink=http://beiyong-demo.cn/cnki"
  "kShopLink=http://lunwendemo.taobao.com"
  "kQqChatLink=http://wpa.qq.com/msgrd?v=3&uin=800012345&site=qq&menu=yes"
  "kMailLink=mailto:kefu@lunwen-demo.cn"
)

# Rewrites links/core/LinkValues.h in $1 with each "name=value" that follows.
set_links() {
  local dir=$1 pair
  shift
  local file=$dir/links/core/LinkValues.h
  for pair in "$@"; do
    write_link_value "$file" "$file.new" "${pair%%=*}" "${pair#*=}" || return 1
    mv "$file.new" "$file"
  done
}

# check <what> <expect: refused|accepted> <listed constants, space-separated> <release args> -- <name=value>...
index=0
check() {
  local what=$1 expect=$2 listed=$3 args=$4
  shift 5
  index=$((index + 1))
  local dir=$work/case$index
  mkdir -p "$dir/scripts" "$dir/links/core" "$dir/resources"
  cp "$source_dir/scripts/release" "$dir/scripts/"
  cp "$source_dir/links/core/LinkValues.h" "$dir/links/core/"
  cp "$source_dir/resources/version.h" "$dir/resources/"
  set_links "$dir" "$@" || { failures=$((failures + 1)); return; }
  local output status=0
  # shellcheck disable=SC2086
  output=$("$dir/scripts/release" --check $args 2>&1) || status=$?
  local named
  named=$(grep -o '^  k[A-Za-z]*' <<<"$output" | sed 's/^  //' | sort -u | tr '\n' ' ')
  local wanted
  wanted=$(tr ' ' '\n' <<<"$listed" | sed '/^$/d' | sort -u | tr '\n' ' ')
  local problem=
  if [ "$expect" = refused ]; then
    [ "$status" -ne 0 ] || problem="it was not refused"
    grep -q 'links/core/LinkValues.h' <<<"$output" || problem="$problem; links/core/LinkValues.h is not named"
    grep -q 'Your own links' <<<"$output" || problem="$problem; the page "Your own links" is not named"
  else
    [ "$status" -eq 0 ] || problem="it was refused"
  fi
  [ "$named" = "$wanted" ] || problem="$problem; named [$named], not [$wanted]"
  if [ -n "$problem" ]; then
    echo "FAIL: $what: ${problem#; }"
    echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok: $what: $expect${listed:+ (named: $listed)}"
  fi
}

all="kHomePageLink kWanfangCheckLink kVipCheckLink kCnkiJournalCheckLink kCnkiVipCheckLink"
all+=" kWanfangBackupLink kVipBackupLink kCnkiJournalBackupLink kCnkiVipBackupLink kShopLink kQqChatLink kMailLink"
check "this repository's links" refused "$all" "" --
check "this repository's links, --allow-placeholders" accepted "$all" "--allow-placeholders" --
check "a maker's own links" accepted "" "" -- "${own_links[@]}"
check "own links but a mailbox under .example" refused "kMailLink" "" -- "${own_links[@]}" \
  "kMailLink=mailto:support@velmora.example"
check "own links but the placeholder backup host" refused \
  "kWanfangBackupLink kVipBackupLink kCnkiJournalBackupLink kCnkiVipBackupLink" "" -- "${own_links[@]}" \
  "kWanfangBackupLink=http://partner.example/wanfang" "kVipBackupLink=http://partner.example/gocheck" \
  "kCnkiJournalBackupLink=http://partner.example/qikan" "kCnkiVipBackupLink=http://partner.example/cnki"
check "own links but a check page under .EXAMPLE" refused "kVipCheckLink" "" -- "${own_links[@]}" \
  "kVipCheckLink=http://vip.Velmora.EXAMPLE"
check "own links but the placeholder shop" refused "kShopLink" "" -- "${own_links[@]}" \
  "kShopLink=http://maker_shop.taobao.com"
check "own links but QQ number 0" refused "kQqChatLink" "" -- "${own_links[@]}" \
  "kQqChatLink=http://wpa.qq.com/msgrd?v=3&uin=0&site=qq&menu=yes"
check "own links but the example mailbox of docs/links.md" refused "kMailLink" "" -- "${own_links[@]}" \
  "kMailLink=mailto:service@example.com"

# A value the guard cannot read is not waved through.
index=$((index + 1))
dir=$work/case$index
mkdir -p "$dir/scripts" "$dir/links/core" "$dir/resources"
cp "$source_dir/scripts/release" "$dir/scripts/"
cp "$source_dir/resources/version.h" "$dir/resources/"
cp "$source_dir/links/core/LinkValues.h" "$dir/links/core/"
set_links "$dir" "${own_links[@]}"
sed -i 's|^inline constexpr const char\* kQqChatLink = |inline constexpr const char* kQqChatLink =\n    |' "$dir/links/core/LinkValues.h"
if output=$("$dir/scripts/release" --check 2>&1); then
  echo "FAIL: a value split over two lines was not refused"
  failures=$((failures + 1))
elif grep -q 'kQqChatLink: not found' <<<"$output"; then
  echo "ok: a value split over two lines: refused (kQqChatLink not found)"
else
  echo "FAIL: a value split over two lines: refused without naming kQqChatLink:"
  echo "$output" | sed 's/^/    /'
  failures=$((failures + 1))
fi
exit $((failures > 0))
