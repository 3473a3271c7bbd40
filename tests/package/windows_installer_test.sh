#!/bin/sh
# The Windows packages as a player gets them, under Wine in a throw-away
# prefix on a private Xvfb. The installer, run silently, must put the program
# in Program Files with a Start-menu link and an entry in Apps & features;
# the menu must start from that link and show its screen; the zip must hold
# the very files installed; and the silent uninstaller must take away every
# file, link and registry key of ours and nothing else. Twice: plain /S (no
# desktop shortcut, and a stranger's shortcut of the same name survives) and
# /S /DESKTOP (the shortcut made, then removed; a player's file in the
# program folder survives with its folders).
#
#   POCKET_WINDOWS_PACKAGES=DIR windows_installer_test.sh CMAKE WINDOW_CHECK
#
# DIR holds pocket-pastimes-<version>-setup.exe and -win64.zip, as
# `make package-windows` writes them (build-windows-release/packages). Without
# it the test is skipped (exit 77).
set -eu

cmake=$1
window_check=$2
title="Festival of Pocket Pastimes!"
product="Pocket Pastimes"
# A point of the background that nothing on the menu covers.
probe_x=20
probe_y=580
uninstall_timeout=120  # half-seconds

packages=${POCKET_WINDOWS_PACKAGES:-}
if [ -z "$packages" ]; then
  echo "SKIP: POCKET_WINDOWS_PACKAGES is not set; run make package-windows and set it to" \
    "the folder it names (build-windows-release/packages)"
  exit 77
fi

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -z "${WINEPREFIX:-}" ] || [ ! -d "$WINEPREFIX" ] || wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
die() {
  echo "FAIL: $*" >&2
  exit 1
}

set -- "$packages"/pocket-pastimes-*-setup.exe
[ "$#" -eq 1 ] && [ -f "$1" ] || die "not one pocket-pastimes-*-setup.exe in $packages: $*"
installer=$1
version=${installer##*/pocket-pastimes-}
version=${version%-setup.exe}
top=pocket-pastimes-$version-win64
zip=$packages/$top.zip
[ -f "$zip" ] || die "$zip is missing"

# ---- Wine, on its own display, in its own prefix and home ------------------

Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
tries=0
while [ ! -s "$work/display" ]; do
  tries=$((tries + 1))
  [ "$tries" -le 100 ] || { cat "$work/xvfb.log" >&2; die "Xvfb did not start"; }
  sleep 0.05
done
DISPLAY=:$(cat "$work/display")
# Wine links the user's folders (Desktop, Documents) into a new prefix from
# HOME, and winemenubuilder would copy shortcuts into the host's menus: a
# scratch home and no menu builder keep the test off the user's desktop. No
# Mono or Gecko either: the installer needs neither. Wine names the host's
# files in the locale's character set, which must be UTF-8 for any name
# beyond ASCII.
HOME=$work/home
WINEPREFIX=$work/prefix
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
LC_ALL=C.UTF-8
export DISPLAY HOME WINEPREFIX WINEDEBUG WINEDLLOVERRIDES LC_ALL
mkdir "$HOME"
wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; die "wineboot failed"; }

drive_c=$WINEPREFIX/drive_c
program_dir="$drive_c/Program Files/$product"
windows_program_dir="C:\\Program Files\\$product"
start_link="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$product.lnk"
windows_start_link="C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\$product.lnk"
desktop_link="$drive_c/users/Public/Desktop/$product.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\PocketPastimes'

# ---- Helpers -------------------------------------------------------------------

run_installer() { # arguments for the installer
  wine "$installer" "$@" >"$work/install.log" 2>&1 || die "the installer ($*) ended with $?"
  [ -f "$program_dir/pocket-pastimes.exe" ] || die "the installer ($*) put no pocket-pastimes.exe in Program Files"
}

key_present() { wine reg query "$key" >"$work/key.txt" 2>&1; }

# One value of the uninstall key as `reg query` prints it (0x... for a DWORD).
key_value() {
  tr -d '\r' <"$work/key.txt" | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}

check_key() {
  key_present || { fail "no uninstall key $key"; return; }
  # The size of what the installer put there, the uninstaller aside, in KiB.
  size=$(find "$program_dir" -type f ! -path "$program_dir/uninstall.exe" -printf '%s\n' |
    awk '{ bytes += $1 } END { printf "0x%x", (bytes + 1023) / 1024 }')
  while IFS='|' read -r name expected; do
    [ "$(key_value "$name")" = "$expected" ] ||
      fail "the uninstall key's $name is \"$(key_value "$name")\", not \"$expected\""
  done <<EOF
DisplayName|$product
DisplayVersion|$version
Publisher|$product
DisplayIcon|$windows_program_dir\\pocket-pastimes.exe,0
InstallLocation|$windows_program_dir
UninstallString|"$windows_program_dir\\uninstall.exe"
QuietUninstallString|"$windows_program_dir\\uninstall.exe" /S
EstimatedSize|$size
NoModify|0x1
NoRepair|0x1
EOF
}

# The link must lead to the installed menu.
check_link() { # link, what it is
  if [ ! -f "$1" ]; then
    fail "no $2 ($1)"
  elif ! strings "$1" | grep -qxF "$windows_program_dir\\pocket-pastimes.exe"; then
    fail "the $2 does not lead to $windows_program_dir\\pocket-pastimes.exe"
  fi
}

# The uninstaller copies itself away and returns at once; its last steps
# are deleting itself and the uninstall key, so those say it has finished.
run_uninstaller() {
  wine "$program_dir/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller ended with $?"
  tries=0
  while [ -e "$program_dir/uninstall.exe" ]; do
    tries=$((tries + 1))
    [ "$tries" -le "$uninstall_timeout" ] || { fail "the uninstaller did not remove itself"; break; }
    sleep 0.5
  done
  tries=0
  while key_present; do
    tries=$((tries + 1))
    [ "$tries" -le 10 ] || { fail "the uninstall key is still there"; break; }
    sleep 0.5
  done
  [ ! -e "$start_link" ] || fail "the Start-menu link is still there after uninstalling"
}

# ---- Silent install: no desktop shortcut --------------------------------------

run_installer /S
check_key
check_link "$start_link" "Start-menu link"
[ ! -e "$desktop_link" ] || fail "a silent install without /DESKTOP made a desktop shortcut"

# The licences travel with the program.
for licence in LICENSE fallback-font-LICENSE.txt menu/trebucbd-LICENSE.txt \
  licenses/libsdl2 licenses/libpng1.6 licenses/freetype licenses/zlib \
  licenses/gcc-runtime licenses/mingw-w64-runtime; do
  if [ -d "$program_dir/$licence" ]; then
    [ -n "$(ls -A "$program_dir/$licence")" ] || fail "the installed $licence is empty"
  else
    [ -s "$program_dir/$licence" ] || fail "the installed program has no $licence"
  fi
done

# Every program imports Windows' own DLLs only (its libraries are inside it).
system_dlls=" advapi32 cfgmgr32 comctl32 comdlg32 dwmapi gdi32 hid imm32 kernel32 msvcrt ole32 "
system_dlls="$system_dlls oleaut32 opengl32 setupapi shell32 shlwapi user32 uxtheme version winmm ws2_32 "
find "$program_dir" -name '*.exe' ! -name uninstall.exe | while read -r program; do
  x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r' |
    tr '[:upper:]' '[:lower:]' | sed 's/\.dll$//' | while read -r dll; do
    case "$system_dlls" in
      *" $dll "*) ;;
      *) echo "FAIL: ${program#"$program_dir"/} imports $dll.dll, not part of Windows" ;;
    esac
  done
done >"$work/imports.txt"
if grep FAIL "$work/imports.txt" >&2; then failed=1; fi

# The menu's resources: the icon in its seven sizes, the version and the
# manifest (each monitor's density, UTF-8 narrow calls, Common Controls 6).
x86_64-w64-mingw32-windres -i "$program_dir/pocket-pastimes.exe" -O rc -o "$work/resources.rc" ||
  fail "windres cannot read the menu's resources"
for resource in '3 /\* RT_ICON \*/|7' '1 14 /\* RT_GROUP_ICON \*/|1' '1 24 /\* RT_MANIFEST \*/|1' \
  "VALUE \"ProductName\", \"$product\"|1" "VALUE \"ProductVersion\", \"$version\"|1" \
  'VALUE "OriginalFilename", "pocket-pastimes.exe"|1' '>PerMonitorV2, PerMonitor<|1' \
  '>UTF-8</activeCodePage>|1' 'Microsoft.Windows.Common-Controls|1'; do
  pattern=${resource%|*}
  [ "$(grep -c -e "$pattern" "$work/resources.rc")" -eq "${resource##*|}" ] ||
    fail "the menu's resources hold $(grep -c -e "$pattern" "$work/resources.rc") of \"$pattern\", not ${resource##*|}"
done

# The zip: one folder holding exactly the installed files, byte for byte.
mkdir "$work/zip"
(cd "$work/zip" && "$cmake" -E tar xf "$zip") || die "cannot unpack $zip"
[ "$(ls -A "$work/zip")" = "$top" ] || fail "the zip does not hold the one folder $top: $(ls -A "$work/zip")"
diff -r -x uninstall.exe "$work/zip/$top" "$program_dir" >&2 || fail "the zip's files are not the installed ones"

# The menu started from its Start-menu link, as a player would.
wine start /wait "$windows_start_link" >"$work/program.log" 2>&1 &
program_pid=$!
"$window_check" "$title" pocket-pastimes.exe - "$program_dir/menu/splash1.png" "$probe_x" "$probe_y" \
  "$program_dir/menu/trebucbd.ttf" || fail "the installed menu's window"
tries=0
while kill -0 "$program_pid" 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -le 400 ] || { fail "the menu did not end after Esc"; kill "$program_pid"; break; }
  sleep 0.05
done
status=0
wait "$program_pid" || status=$?
[ "$status" -eq 0 ] || fail "the menu ended with status $status"

# Someone else's shortcut of the same name: not ours to remove.
mkdir -p "$(dirname "$desktop_link")"
cp "$start_link" "$desktop_link"
run_uninstaller
[ ! -e "$program_dir" ] || fail "left in Program Files: $(cd "$program_dir" && find . | sort)"
[ -f "$desktop_link" ] || fail "the uninstaller removed a desktop shortcut it had not made"
rm -f "$desktop_link"

# ---- Silent install with the desktop shortcut ---------------------------------

run_installer /S /DESKTOP
check_link "$desktop_link" "desktop shortcut"
key_present && [ "$(key_value DesktopShortcut)" = 0x1 ] || fail "the key does not record the desktop shortcut"
# A player's own file in the program folder: it stays, with the folders it is in.
echo "high score" >"$program_dir/games/viking/scores.txt"
run_uninstaller
[ ! -e "$desktop_link" ] || fail "the desktop shortcut is still there after uninstalling"
if [ ! -d "$program_dir" ]; then
  fail "the uninstaller removed the player's scores.txt with the program folder"
else
  left=$(cd "$program_dir" && find . | sort | tr '\n' ' ')
  [ "$left" = ". ./games ./games/viking ./games/viking/scores.txt " ] ||
    fail "after uninstalling, Program Files holds $left (only the player's scores.txt and its folders should stay)"
fi

exit "$failed"
