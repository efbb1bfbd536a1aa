# How scripts/wine-run makes a Wine prefix for the tests and sets up the
# registry the harness needs (sourced, not run). It uses wine-run's settings:
# $lanes, $mode, $screen, $handler, $wine32_runs, and its stop_wine.

# Wine links the user's Desktop, Documents and the like to $HOME. Every lane
# and every checkout would share those, and a test that looks for files the
# program wrote would see what others write there: make them the prefix's own.
own_user_folders() {
  local link
  find "$1/drive_c/users" -type l | while read -r link; do
    case $(readlink "$link") in /*) rm -f "$link" && mkdir -p "$link" ;; esac
  done
}

# Makes prefix $1 with wineboot; nothing runs in it afterwards.
make_prefix() {
  rm -rf "$1"
  mkdir -p "$(dirname "$1")"
  WINEPREFIX=$1 DISPLAY= wineboot -i </dev/null >/dev/null 2>&1 9>&- 8>&-
  stop_wine "$1"
  own_user_folders "$1"
}

# Whether prefix $1 suits this Wine as it is: made, up to date with this
# Wine's version (else Wine would update it at its next start), and with the
# 32-bit half where 32-bit programs run.
prefix_current() {
  [ -f "$1/system.reg" ] || return 1
  local inf=/usr/share/wine/wine.inf
  if [ -f "$inf" ]; then
    [ "$(tr -cd '0-9' <"$1/.update-timestamp" 2>/dev/null)" = "$(stat -c %Y "$inf")" ] || return 1
  fi
  [ -z "$wine32_runs" ] || [ -f "$1/drive_c/windows/syswow64/kernel32.dll" ]
}

# Where Wine keeps its DLLs, by far the largest part of a prefix (1.2 of
# 1.3 GB). Nothing writes there once the prefix is made (Wine would, to
# update the prefix, and then the template is made anew), so lanes share
# these files, as hard links, with the template.
shared_dirs=(drive_c/windows/system32 drive_c/windows/syswow64 drive_c/windows/winsxs)

# The lane's prefix: a copy of the template, made once for all lanes (and
# again when this Wine would not take it as it is).
ensure_prefix() {
  local prefix=$1 template="$lanes/template"
  if prefix_current "$prefix" && cmp -s "$prefix/.velmora-template" "$template/.velmora-template"; then
    return 0
  fi
  stop_wine "$prefix"
  exec 8>"$lanes/template.lock"
  flock 8
  if ! prefix_current "$template" || [ ! -f "$template/.velmora-template" ]; then
    echo "wine-run: creating the test prefix for all lanes in $template" >&2
    make_prefix "$template.new"
    date +%s%N >"$template.new/.velmora-template"
    rm -rf "$template"
    mv "$template.new" "$template"
  fi
  rm -rf "$prefix" "$prefix.new"
  mkdir -p "$prefix.new"
  local excluded=() dir
  for dir in "${shared_dirs[@]}"; do excluded+=("--exclude=./$dir"); done
  tar -C "$template" -cf - "${excluded[@]}" . | tar -C "$prefix.new" -xf -
  for dir in "${shared_dirs[@]}"; do
    [ -d "$template/$dir" ] && cp -al "$template/$dir" "$prefix.new/$dir"
  done
  exec 8>&-
  mv "$prefix.new" "$prefix"
}

# ---- the registry the harness needs ----

write_registry() {
  if [ "$mode" = user ]; then
    desktop_lines='[-HKEY_CURRENT_USER\Software\Wine\Explorer]'
  else
    desktop_lines="[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
\"Desktop\"=\"Default\"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
\"Default\"=\"$screen\""
  fi
  cat <<REG
Windows Registry Editor Version 5.00

$desktop_lines

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]
"宋体"="WenQuanYi Zen Hei"
"SimSun"="WenQuanYi Zen Hei"
"新宋体"="WenQuanYi Zen Hei"
"NSimSun"="WenQuanYi Zen Hei"

REG
  if [ "$handler" = recorder ]; then
    cat <<REG
[-HKEY_CLASSES_ROOT\\http\\shell\\open\\ddeexec]
[-HKEY_CLASSES_ROOT\\mailto\\shell\\open\\ddeexec]

[HKEY_CLASSES_ROOT\\http]
@="URL:HyperText Transfer Protocol"
"URL Protocol"=""

[HKEY_CLASSES_ROOT\\http\\shell\\open\\command]
@="\\"C:\\\\velmora-harness\\\\recorder.exe\\" \\"%1\\""

[HKEY_CLASSES_ROOT\\mailto]
@="URL:MailTo Protocol"
"URL Protocol"=""

[HKEY_CLASSES_ROOT\\mailto\\shell\\open\\command]
@="\\"C:\\\\velmora-harness\\\\recorder.exe\\" \\"%1\\""
REG
  fi
}

# Writes the harness's registry file into prefix $1 (harness.reg) and
# succeeds when stamp file $2 says that this very file was imported already.
registry_imported() {
  local dir="$1/drive_c/velmora-harness"
  mkdir -p "$dir"
  write_registry | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16 >"$dir/harness.reg"
  [ -f "$2" ] && [ "$(cat "$2")" = "$(sha256sum <"$dir/harness.reg" | cut -d' ' -f1)" ]
}

# Imports the harness.reg that registry_imported wrote into prefix $1,
# records its checksum in stamp file $2, and leaves no Wine running: the
# desktop reads its size from the registry when it starts.
import_registry() {
  rm -f "$2"
  WINEPREFIX=$1 wine regedit /S 'C:\velmora-harness\harness.reg' </dev/null >/dev/null 2>&1 9>&- 8>&-
  stop_wine "$1"
  sha256sum <"$1/drive_c/velmora-harness/harness.reg" | cut -d' ' -f1 >"$2"
}

# The recorder the registry names, from this build.
install_recorder() {
  local dir="$1/drive_c/velmora-harness" recorder=${VELMORA_RECORDER:-}
  if [ -z "$recorder" ] && [ -n "${VELMORA_BUILD_DIR:-}" ]; then
    recorder="$VELMORA_BUILD_DIR/tests/windows/recorder/recorder.exe"
  fi
  mkdir -p "$dir"
  if [ -n "$recorder" ] && [ -f "$recorder" ] && ! cmp -s "$recorder" "$dir/recorder.exe"; then
    cp -f "$recorder" "$dir/recorder.exe"
  fi
}

