#!/bin/sh
# The packages as a player and a publisher get them. CPack builds the Debian
# package and the archive from this build; the package is unpacked into a
# scratch root (what apt would put under /), its desktop entry, icons and
# control data are checked, and the installed program is started through its
# bin link under a private Xvfb, from a folder that is not its own, and ended
# with Esc. The archive must hold the staged program folder and nothing else.
#
#   installed_package_test.sh CPACK BUILD_DIR WINDOW_CHECK
set -eu

cpack=$1
build=$2
window_check=$3
title="Festival of Pocket Pastimes!"
# A point of the background that nothing on the menu covers.
probe_x=20
probe_y=580

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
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

# ---- Building both packages -------------------------------------------------

for generator in DEB TGZ; do
  "$cpack" -G "$generator" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; die "cpack -G $generator failed"; }
done
set -- "$work"/out/pocket-pastimes_*_*.deb
[ -f "$1" ] || die "no pocket-pastimes_*.deb in the CPack output: $(ls "$work/out")"
deb=$1
set -- "$work"/out/pocket-pastimes-*.tar.gz
[ -f "$1" ] || die "no pocket-pastimes-*.tar.gz in the CPack output: $(ls "$work/out")"
archive=$1

# ---- Control data -----------------------------------------------------------

[ "$(dpkg-deb -f "$deb" Package)" = "pocket-pastimes" ] || fail "package name is $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Section)" = "games" ] || fail "section is $(dpkg-deb -f "$deb" Section)"
depends=$(dpkg-deb -f "$deb" Depends)
# What dpkg-shlibdeps must have found from the binaries, and the opener.
for needed in libc6 libstdc++6 libsdl2-2.0-0 libepoxy0 libpng16-16 libfreetype6 xdg-utils; do
  case ", $depends," in
    *", $needed,"* | *", $needed ("*) ;;
    *) fail "Depends lacks $needed: $depends" ;;
  esac
done
# The X core fonts SDL's box for a failed start is drawn with.
recommends=$(dpkg-deb -f "$deb" Recommends)
case ", $recommends," in
  *", xfonts-base,"*) ;;
  *) fail "Recommends lacks xfonts-base: $recommends" ;;
esac
# Removal is dpkg deleting the files it unpacked; no script may add to that.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -v -x -e './' -e './control' -e './md5sums' || true)
[ -z "$scripts" ] || fail "the package has maintainer files: $scripts"

# ---- Installed files ----------------------------------------------------------

root=$work/root
dpkg-deb -x "$deb" "$root"
program_dir=$root/usr/lib/pocket-pastimes
link=$root/usr/bin/pocket-pastimes
[ -L "$link" ] || die "usr/bin/pocket-pastimes is not a symbolic link"
case "$(readlink "$link")" in
  /*) fail "usr/bin/pocket-pastimes points to an absolute path: $(readlink "$link")" ;;
esac
[ "$(readlink -f "$link")" = "$(readlink -f "$program_dir/pocket-pastimes")" ] ||
  die "usr/bin/pocket-pastimes leads to $(readlink -f "$link")"
for file in menu/splash1.png menu/icon.png menu/trebucbd.ttf games/viking/viking.exe games/viking/about.html; do
  [ -f "$program_dir/$file" ] || fail "usr/lib/pocket-pastimes/$file is missing"
done
[ -f "$root/usr/share/man/man6/pocket-pastimes.6.gz" ] || fail "the manual page is missing"

entry=$root/usr/share/applications/pocket-pastimes.desktop
[ -f "$entry" ] || die "usr/share/applications/pocket-pastimes.desktop is missing"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Name)" = "$title" ] || fail "the entry's Name is \"$(key Name)\""
[ -x "$root/usr/bin/$(key Exec)" ] || fail "the entry's Exec \"$(key Exec)\" is not in usr/bin"
icon_name=$(key Icon)
wm_class=$(key StartupWMClass)

# PNG width and height, big-endian at bytes 16 to 23.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
  icon=$root/usr/share/icons/hicolor/$size/apps/$icon_name.png
  if [ ! -f "$icon" ]; then
    fail "no $size icon named \"$icon_name\""
  elif [ "$(png_size "$icon")" != "$size" ]; then
    fail "the $size icon is $(png_size "$icon")"
  fi
done

# ---- The archive --------------------------------------------------------------

top=$(basename "$archive" .tar.gz)
(cd "$build/dist" && find . -mindepth 1 | sed "s|^\./|$top/|" | sort) >"$work/staged.txt"
tar -tzf "$archive" | sed 's|/$||' | sort >"$work/archived.txt"
diff "$work/staged.txt" "$work/archived.txt" >&2 || fail "the archive is not the staged program folder"
mkdir "$work/unpacked"
tar -xzf "$archive" -C "$work/unpacked"
for program in "$top/pocket-pastimes" "$top/games/viking/viking.exe"; do
  [ -x "$work/unpacked/$program" ] || fail "$program in the archive is not executable"
done

# ---- The installed program on a display ---------------------------------------

Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
tries=0
while [ ! -s "$work/display" ]; do
  tries=$((tries + 1))
  [ "$tries" -le 100 ] || { cat "$work/xvfb.log" >&2; die "Xvfb did not start"; }
  sleep 0.05
done
DISPLAY=:$(cat "$work/display")
export DISPLAY

mkdir "$work/elsewhere"
(cd "$work/elsewhere" && exec "$link") >"$work/program.log" 2>&1 &
program_pid=$!
"$window_check" "$title" "$wm_class" "$root/usr/share/icons/hicolor/64x64/apps/$icon_name.png" \
  "$program_dir/menu/splash1.png" "$probe_x" "$probe_y" || fail "the installed program's window"

tries=0
while kill -0 "$program_pid" 2>/dev/null; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ]; then
    fail "the program did not end after Esc"
    kill -KILL "$program_pid"
    break
  fi
  sleep 0.05
done
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
if [ "$failed" -ne 0 ] && [ -s "$work/program.log" ]; then
  echo "--- program output" >&2
  cat "$work/program.log" >&2
fi

exit "$failed"
