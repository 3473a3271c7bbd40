#!/bin/sh
# The Windows packages as a player gets them, under Wine in a throw-away
# prefix on a private Xvfb. The installer, run silently, must put the program
# in Program Files with a Start-menu link and an entry in Apps & features;
# the menu must start from that link and show its screen; the zip must hold
# the very files installed; and the uninstall key's quiet command, run as it
# stands, must take away every file, link and registry key of ours and
# nothing else before it ends with 0. Twice: plain /S (no desktop shortcut,
# and a stranger's shortcut of the same name survives) and /S /DESKTOP (the
# shortcut made, then removed; a player's file in the program folder
# survives with its folders). Then, as an administrator meets them, a table
# of scenarios: upgrades and removals while the menu or a game runs, a
# folder in use and the restart that finishes its removal, an install after
# a removal left a file for the next start, folders that cannot be used or
# are too long, a second folder, the folders the installer made, an upgrade
# from an older version. Then an install only for the current user, and
# last the pages, at the keyboard, with the menu started from the finish
# page, and the uninstaller's pages as Apps & features starts them.
#
#   POCKET_WINDOWS_PACKAGES=DIR POCKET_WINDOWS_BUILD=BUILD \
#     windows_installer_test.sh CMAKE WINDOW_CHECK PACKAGING_DIR PAGE_STEP
#
# DIR holds pocket-pastimes-<version>-setup.exe and -win64.zip, as
# `make package-windows` writes them (build-windows-release/packages). BUILD
# is the Windows build they came from: the older version's installer is made
# from its program folder by PACKAGING_DIR/make_packages.cmake. PAGE_STEP
# goes one page on (page_step.cpp). Without DIR the test is skipped (exit 77).
set -eu

cmake=$1
window_check=$2
packaging=$3
page_step=$4
title="Festival of Pocket Pastimes!"
product="Pocket Pastimes"
# A point of the background that nothing on the menu covers.
probe_x=20
probe_y=580
window_timeout=600     # tenths of a second

packages=${POCKET_WINDOWS_PACKAGES:-}
if [ -z "$packages" ]; then
  echo "SKIP: POCKET_WINDOWS_PACKAGES is not set; run make package-windows and set it to" \
    "the folder it names (build-windows-release/packages)"
  exit 77
fi

windows_build=${POCKET_WINDOWS_BUILD:-}
[ -n "$windows_build" ] && [ -d "$windows_build/dist" ] ||
  { echo "FAIL: POCKET_WINDOWS_BUILD does not name the Windows build the packages came from" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
said=0
# A command that fails outside a check stops the script (set -e) without a
# word: that end is said, with the end of each log the run wrote, so that a
# failure that comes once in many runs can be read from its one run.
report_silent_end() {
  status=$1
  [ "$status" -eq 0 ] || [ "$said" -eq 1 ] || {
    echo "FAIL: the test stopped with $status at a command that failed outside a check; its logs:" >&2
    for log in "$work"/*.log; do
      [ -f "$log" ] || continue
      echo "== ${log##*/}" >&2
      tail -n 20 "$log" >&2
    done
  }
}
cleanup() {
  report_silent_end $?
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
  said=1
}
die() {
  echo "FAIL: $*" >&2
  said=1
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
# One server for the whole run: a server ending between two steps while the
# next one starts could give that step a new server that has not yet read
# what the last one wrote (an uninstall key looked for and not found). The
# server wineboot started must end first: a second one would not start.
wineserver -w && wineserver -p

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
UninstallString|"$windows_program_dir\\uninstall.exe" _?=$windows_program_dir
QuietUninstallString|"$windows_program_dir\\uninstall.exe" /S _?=$windows_program_dir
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

# The uninstall key's command, run as Apps & features, winget or a
# deployment tool runs it (the command line as it stands, through cmd), for
# its exit code: once it has ended, everything it says it removed is gone.
run_registered() { # value of the uninstall key
  status=255
  key_present || { echo "nothing is installed to uninstall" >&2; return 0; }
  command=$(key_value "$1")
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$command" >"$drive_c/pp-uninstall.bat"
  status=0
  wine cmd /c 'C:\pp-uninstall.bat' >"$work/uninstall.log" 2>&1 || status=$?
}

run_uninstaller() {
  run_registered QuietUninstallString
  [ "$status" -eq 0 ] || fail "the uninstaller ended with $status"
  [ ! -e "$program_dir/uninstall.exe" ] || fail "the uninstaller did not remove itself"
  ! key_present || fail "the uninstall key is still there"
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

rm -rf "$program_dir"

# ---- An administrator's scenarios ------------------------------------------------

# The older version: this tree's installer at a lower version, from a program
# folder that also holds a file the newer version no longer ships.
older_version=0.9.0
mkdir "$work/older" "$work/older-dist"
cp -R "$windows_build/dist/." "$work/older-dist/"
echo "retired" >"$work/older-dist/menu/retired.txt"
"$cmake" -DDIST="$work/older-dist" -DWORK="$work/older/work" -DOUT="$work/older" \
  -DVERSION=$older_version -DVERSION_QUAD=$older_version.0 "-DPRODUCT=$product" \
  "-DPUBLISHER=$product" "-DCOPYRIGHT=Copyright the test" \
  -DICON="$windows_build/windows/pocket-pastimes.ico" \
  -DFINISH_PICTURE="$windows_build/windows/installer-finish.bmp" \
  -DSTRIP="$(command -v x86_64-w64-mingw32-strip)" -DMAKENSIS="$(command -v makensis)" \
  -DNSI="$packaging/installer.nsi" -DCATALOGUE="$packaging/../../launcher/catalogue.tsv" \
  -P "$packaging/make_packages.cmake" >"$work/older.log" 2>&1 ||
  { cat "$work/older.log" >&2; die "could not make the older version's installer"; }
older_installer=$work/older/pocket-pastimes-$older_version-setup.exe

games_dir="$drive_c/Games"
windows_games_program='C:\Games\Pocket'
kept_dir="$drive_c/Kept"
windows_kept_program='C:\Kept\Pocket'
echo "not a folder" >"$drive_c/a-file"
# A drive Wine cannot write to: /proc takes no new folder, even from root.
ln -s /proc "$WINEPREFIX/dosdevices/r:"

# A folder as long as asked: the program's longest path (the uninstaller's
# among them) then has that length plus what the package's longest adds.
longest=$(cd "$work/zip/$top" && { find . -type f; echo ./uninstall.exe; } |
  awk '{ n = length($0) - 1; if (n > max) max = n } END { print max }')
long_folder() { # characters
  folder='C:\Long'
  while [ "${#folder}" -lt "$1" ]; do
    part=$(($1 - ${#folder} - 1))
    [ "$part" -le 100 ] || part=100
    # Never one character left over: that would be a bare separator.
    [ $(($1 - ${#folder} - 1 - part)) -ne 1 ] || part=$((part - 1))
    folder="$folder\\$(printf '%*s' "$part" '' | tr ' ' l)"
  done
  printf '%s\n' "$folder"
}
too_long=$(long_folder $((260 - longest)))
long_enough=$(long_folder $((259 - longest)))
long_dir=$drive_c/$(printf '%s' "${long_enough#C:\\}" | tr '\\' /)

status=0
game_pid=""
stand_in_pid=""
setup() { status=0; wine "$installer" "$@" >"$work/setup.log" 2>&1 || status=$?; }
setup_older() { status=0; wine "$older_installer" /S >"$work/setup.log" 2>&1 || status=$?; }

installed_folder() { # the folder the uninstall key names, as Windows spells it
  key_present && key_value InstallLocation
}

wait_for_window() { # what xwininfo's line for the window holds
  tries=0
  until xwininfo -root -tree 2>/dev/null | grep -qF "$1"; do
    tries=$((tries + 1))
    [ "$tries" -le "$window_timeout" ] || { fail "no window with $1"; return 1; }
    sleep 0.1
  done
}

# The menu holds its mutex before it makes its window: once the window is
# there, the installer must see it running.
start_menu() {
  wine "$program_dir/pocket-pastimes.exe" >"$work/menu.log" 2>&1 &
  menu_pid=$!
  wait_for_window "\"$title\""
}
end_menu() {
  if "$window_check" "$title" pocket-pastimes.exe - "$program_dir/menu/splash1.png" "$probe_x" "$probe_y"; then
    wait "$menu_pid" || fail "the menu ended with status $?"
  else
    fail "the menu's window while ending it"
    kill "$menu_pid"
    wait "$menu_pid" 2>/dev/null || true
  fi
}
start_game() {
  wine "$program_dir/games/viking/viking.exe" >"$work/game.log" 2>&1 &
  game_pid=$!
  wait_for_window '("viking.exe"'
}
# Ended as Task Manager would; Wine's taskkill finds no such program (and
# fails) only once its server has let go of it, and with it of its file.
end_program() { # image name, pid of its wine
  tries=0
  while wine taskkill /F /IM "$1" >"$work/taskkill.log" 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { fail "$1 does not end"; break; }
  done
  wait "$2" 2>/dev/null || true
}
end_game() { end_program viking.exe "$game_pid"; }
# A program from elsewhere working in a folder of the installation, as a
# command prompt opened there would: the folder cannot go while it runs.
start_in_folder() { # folder below the program folder
  mkdir -p "$drive_c/stand-in"
  cp "$program_dir/games/viking/viking.exe" "$drive_c/stand-in/stand-in.exe"
  (cd "$program_dir/$1" && exec wine 'C:\stand-in\stand-in.exe' >"$work/stand-in.log" 2>&1) &
  stand_in_pid=$!
  wait_for_window '("stand-in.exe"'
}

# What an install or an uninstall could have touched: the drive beside
# Windows' and the users' own folders (Wine writes there itself), the Start
# menu, and our key.
snapshot() {
  { find "$drive_c" -mindepth 1 -path "$drive_c/windows" -prune -o -path "$drive_c/users" -prune -o \
      -path "$drive_c/pp-uninstall*" -prune -o -printf '%P %s %T@\n' | sort
    ! key_present || tr -d '\r' <"$work/key.txt"; } >"$work/$1.snapshot"
}
unchanged() {
  snapshot now
  diff "$work/before.snapshot" "$work/now.snapshot" >"$work/changes.txt" && return
  head -n 12 "$work/changes.txt" >&2
  echo "files or key changed ($(grep -c '^[<>]' "$work/changes.txt") lines of the listing differ)" >&2
  return 1
}

# Exactly the new version's files (with a player's own file, if any) in the
# folder the key names, and nowhere else.
only_new_files_in() { # host folder, Windows folder
  [ "$(installed_folder)" = "$2" ] || { echo "the key names \"$(installed_folder)\", not $2" >&2; return 1; }
  [ "$(key_value DisplayVersion)" = "$version" ] || { echo "the key names version $(key_value DisplayVersion)" >&2; return 1; }
  diff -r -x uninstall.exe -x scores.txt "$work/zip/$top" "$1" >&2 || return 1
  for other in "$program_dir" "$games_dir/Pocket" "$kept_dir/Pocket" "$long_dir"; do
    [ "$other" = "$1" ] || [ ! -e "$other" ] || { echo "a second copy in $other" >&2; return 1; }
  done
}

# Windows' list of renames and deletes for its next start, which Wine's
# wineboot carries out as a restart would.
pending() {
  wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations \
    >"$work/pending.txt" 2>&1 || true
  tr -d '\r' <"$work/pending.txt" | grep -F PendingFileRenameOperations
}
pending_has() { # what below the program folder
  pending | grep -qF "$product\\$1" || { echo "$1 is not scheduled for the next start" >&2; return 1; }
}
restart() {
  wineserver -k && wineboot >"$work/restart.log" 2>&1 && wineserver -w && wineserver -p
  wait "$stand_in_pid" "$game_pid" 2>/dev/null || true
}

# What an uninstaller of the version before this one left when a game ran
# during its removal: the game's file on that list (MoveFileEx, through
# NSIS's Delete /REBOOTOK, as that uninstaller did).
schedule_removal() { # file below the program folder, in use
  cat >"$work/schedule.nsi" <<SCRIPT
Unicode true
Target amd64-unicode
RequestExecutionLevel user
OutFile "$work/schedule.exe"
Section
  Delete /REBOOTOK "$windows_program_dir\\$1"
SectionEnd
SCRIPT
  makensis -V1 "$work/schedule.nsi" >"$work/schedule.log" 2>&1 &&
    wine "$work/schedule.exe" /S >>"$work/schedule.log" 2>&1 && pending_has "$1"
}

# Nothing of the program folder is left on the list, and after a restart
# the installation is whole.
whole_after_restart() {
  ! pending | grep -F "$product" >&2 || { echo "the program folder is still on the list" >&2; return 1; }
  restart
  only_new_files_in "$program_dir" "$windows_program_dir"
}

# Removed but for what is in use, which is scheduled for the next start;
# the player's file and its folders stay.
scheduled_then_gone() { # what is in use, below the program folder
  ! key_present || { echo "the uninstall key is still there" >&2; return 1; }
  pending_has "$1" || return 1
  restart
  left=$(cd "$program_dir" && find . | sort | tr '\n' ' ')
  [ "$left" = ". ./games ./games/viking ./games/viking/scores.txt " ] ||
    { echo "after the next start, the program folder holds $left" >&2; return 1; }
  rm -rf "$program_dir"
}

uninstalled_from() { # host folder the install made, host folders that must stay
  gone=$1
  shift
  ! key_present && [ ! -e "$gone" ] || { echo "$gone or the key is still there" >&2; return 1; }
  for kept in "$@"; do
    [ -d "$kept" ] || { echo "$kept, there before the install, was removed" >&2; return 1; }
  done
}

# Each row: what it is | what comes first (continuing from the row above) |
# what the administrator runs | its exit code | what must hold after.
while IFS='|' read -r scenario prepare run expected check; do
  eval "$prepare" || fail "$scenario: what comes first failed"
  snapshot before
  eval "$run"
  [ "$status" -eq "$expected" ] || fail "$scenario: exit code $status, not $expected"
  eval "$check" || fail "$scenario"
done <<'EOF'
upgrade while the older menu runs|setup_older; echo "high score" >"$program_dir/games/viking/scores.txt"; start_menu|setup /S|3|unchanged
upgrade while an older game runs|end_menu; start_game|setup /S|3|unchanged
upgrade once the game has ended|end_game|setup /S|0|only_new_files_in "$program_dir" "$windows_program_dir"
uninstall while the menu runs|start_menu|run_registered QuietUninstallString|3|unchanged
uninstall while a game runs|end_menu; start_game|run_registered QuietUninstallString|3|unchanged
uninstall while a folder of it is in use|end_game; start_in_folder games/rocket|run_registered QuietUninstallString|6|scheduled_then_gone 'games\rocket'
install after a removal that waits for the next start|setup /S && start_game && schedule_removal 'games\viking\viking.exe' && end_game && run_registered QuietUninstallString|setup /S|0|whole_after_restart
/D= on a drive that does not exist|:|setup /S '/D=Q:\Pocket'|4|unchanged
/D= through a file|:|setup /S '/D=C:\a-file\Pocket'|4|unchanged
/D= not a full path|:|setup /S /D=Pocket|4|unchanged
/D= on a drive that takes no folder|:|setup /S '/D=R:\Pocket'|4|unchanged
/D= so long a path in it would reach 260 characters|:|setup /S "/D=$too_long"|4|unchanged
/D= one character shorter|:|setup /S "/D=$long_enough"|0|only_new_files_in "$long_dir" "$long_enough"
install into a second folder|setup /S|setup /S "/D=$windows_games_program"|0|only_new_files_in "$games_dir/Pocket" "$windows_games_program"
reinstall without /D=|:|setup /S|0|only_new_files_in "$games_dir/Pocket" "$windows_games_program"
uninstall removes the parent it made|:|run_registered QuietUninstallString|0|uninstalled_from "$games_dir"
into a folder that was there|mkdir -p "$kept_dir"; echo mine >"$kept_dir/notes.txt"; setup /S "/D=$windows_kept_program"|run_registered QuietUninstallString|0|uninstalled_from "$kept_dir/Pocket" "$kept_dir"
EOF

# ---- Only for me -----------------------------------------------------------------

# The same program for one person: in their own folders and uninstall key,
# with nothing for everyone touched. An upgrade that makes no choice keeps
# the kind installed; one for everyone then replaces it. The helpers above
# work on the kind the variables below name.
machine_key=$key
machine_program_dir=$program_dir
machine_windows_program_dir=$windows_program_dir
machine_start_link=$start_link
user=$(id -un)
user_programs="$drive_c/users/$user/AppData/Local/Programs"
for_one_person() {
  key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\PocketPastimes'
  program_dir="$user_programs/$product"
  windows_program_dir="C:\\users\\$user\\AppData\\Local\\Programs\\$product"
  start_link="$drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$product.lnk"
}
for_everyone() {
  key=$machine_key
  program_dir=$machine_program_dir
  windows_program_dir=$machine_windows_program_dir
  start_link=$machine_start_link
}
nothing_for_everyone() { # what was run
  [ ! -e "$machine_program_dir" ] || fail "$1: it wrote into Program Files"
  [ ! -e "$machine_start_link" ] || fail "$1: it made a Start-menu link for everyone"
  ! wine reg query "$machine_key" >"$work/machine-key.txt" 2>&1 || fail "$1: it made the uninstall key for everyone"
}
installed_for_one_person() { # what was run
  [ "$status" -eq 0 ] || fail "$1: exit code $status"
  key_present || { fail "$1: no uninstall key $key"; return; }
  [ "$(key_value DisplayVersion)" = "$version" ] || fail "$1: the key names version $(key_value DisplayVersion)"
  check_key
  check_link "$start_link" "per-user Start-menu link"
  diff -r -x uninstall.exe "$work/zip/$top" "$program_dir" >&2 || fail "$1: not the package's files in $program_dir"
  nothing_for_everyone "$1"
}
[ -e "$user_programs" ] && programs_there=1 || programs_there=0

for_one_person
setup /S /CurrentUser
installed_for_one_person "setup /S /CurrentUser"
run_uninstaller
[ ! -e "$program_dir" ] || fail "the per-user uninstaller left $program_dir"
[ "$programs_there" -eq 1 ] || [ ! -e "$user_programs" ] ||
  fail "the per-user uninstaller left $user_programs, which the install made"

status=0
wine "$older_installer" /S /CurrentUser >"$work/setup.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the older installer with /CurrentUser ended with $status"
setup /S
installed_for_one_person "an upgrade by setup /S of an install only for me"

setup /S /AllUsers
[ "$status" -eq 0 ] || fail "setup /S /AllUsers over an install only for me: exit code $status"
! key_present || fail "setup /S /AllUsers left the per-user uninstall key"
[ ! -e "$program_dir" ] || fail "setup /S /AllUsers left the per-user install in $program_dir"
[ ! -e "$start_link" ] || fail "setup /S /AllUsers left the per-user Start-menu link"
for_everyone
only_new_files_in "$program_dir" "$windows_program_dir" || fail "setup /S /AllUsers over an install only for me"
check_link "$start_link" "Start-menu link"
run_uninstaller

# ---- The pages, at the keyboard ------------------------------------------------------

# As a player goes through them, pressing Return: the welcome page, for whom
# (anyone, as proposed to an administrator), the components, the folder,
# and the finish page with "Start Pocket Pastimes" ticked, which starts the
# menu, through Explorer, once the setup has gone. The titles carry no
# subcaption (MUI's pages would append one of a space).
page() { # window title, then page_step's arguments
  "$page_step" "$@" || fail "the pages of \"$1\": no step $*"
}
status=0
wine "$installer" >"$work/pages.log" 2>&1 &
pages_pid=$!
wait_for_window "\"$product Setup\":" || xwininfo -root -tree | grep -F "$product" >&2
page "$product Setup" --picture Return  # welcome
page "$product Setup" Return            # for whom
page "$product Setup" Return            # components
page "$product Setup" Return            # folder: Install
page "$product Setup" --picture Return  # finish
wait "$pages_pid" || status=$?
[ "$status" -eq 0 ] || fail "the setup through its pages ended with $status"
only_new_files_in "$program_dir" "$windows_program_dir" || fail "the setup through its pages"
check_link "$desktop_link" "desktop shortcut"
"$window_check" "$title" pocket-pastimes.exe - "$program_dir/menu/splash1.png" "$probe_x" "$probe_y" ||
  fail "the menu started from the finish page"

# The uninstall key's UninstallString, as Apps & features runs it: its
# pages, and its exit code once all is gone.
( run_registered UninstallString; exit "$status" ) &
uninstall_pid=$!
wait_for_window "\"$product Uninstall\":" || xwininfo -root -tree | grep -F "$product" >&2
page "$product Uninstall" Return            # confirm: Uninstall
page "$product Uninstall" --picture Return  # finish
status=0
wait "$uninstall_pid" || status=$?
[ "$status" -eq 0 ] || fail "the uninstaller through its pages ended with $status"
! key_present || fail "the uninstall key is still there after the uninstaller's pages"
[ ! -e "$program_dir" ] || fail "left in Program Files after the uninstaller's pages: $(cd "$program_dir" && find . | sort)"
[ ! -e "$start_link" ] && [ ! -e "$desktop_link" ] || fail "a shortcut is still there after the uninstaller's pages"
wineserver -k

exit "$failed"
