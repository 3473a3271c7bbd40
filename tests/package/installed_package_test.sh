#!/bin/sh
# The packages as a player and a publisher get them. CPack builds the Debian
# package and the archive from this build; the package is unpacked into a
# scratch root (what apt would put under /), its control data, Debian layout,
# copyright and changelog, desktop entry, AppStream metadata and icons are
# checked, every ELF file in both packages must be stripped and hardened, and
# the installed program is started through its command in usr/games under a
# private Xvfb, from a folder that is not its own, drawing with the font its
# link leads to, and ended with Esc. The archive must hold the staged program
# folder and nothing else.
#
#   installed_package_test.sh CPACK BUILD_DIR WINDOW_CHECK hardened|plain
#
# "plain": the build does not use Debian's hardening flags (the sanitizer
# builds), so only stripping is checked of the binaries.
set -eu

cpack=$1
build=$2
window_check=$3
hardened=$4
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
for needed in libc6 libstdc++6 libsdl2-2.0-0 libpng16-16 libfreetype6 xdg-utils fonts-paratype; do
  case ", $depends," in
    *", $needed,"* | *", $needed ("*) ;;
    *) fail "Depends lacks $needed: $depends" ;;
  esac
done
# Everything is drawn through SDL's renderer: no OpenGL loader of our own.
case "$depends" in
  *libepoxy*) fail "Depends names libepoxy: $depends" ;;
esac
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
# Debian's layout for games: the command in usr/games, the program folder
# (executables and their data) in usr/lib/games.
program_dir=$root/usr/lib/games/pocket-pastimes
link=$root/usr/games/pocket-pastimes
[ -L "$link" ] || die "usr/games/pocket-pastimes is not a symbolic link"
case "$(readlink "$link")" in
  /*) fail "usr/games/pocket-pastimes points to an absolute path: $(readlink "$link")" ;;
esac
[ "$(readlink -f "$link")" = "$(readlink -f "$program_dir/pocket-pastimes")" ] ||
  die "usr/games/pocket-pastimes leads to $(readlink -f "$link")"
[ ! -e "$root/usr/bin" ] || fail "the package installs into usr/bin: $(ls "$root/usr/bin")"
for file in menu/splash1.png menu/2x/splash1.png menu/2x/previews/blurb.png menu/icon.png \
  games/viking/viking.exe games/viking/about.html; do
  [ -f "$program_dir/$file" ] || fail "usr/lib/games/pocket-pastimes/$file is missing"
done
manual=$root/usr/share/man/man6/pocket-pastimes.6.gz
if [ ! -f "$manual" ]; then
  fail "the manual page is missing"
else
  gzip -dc "$manual" | head -n 1 | grep -q '^\.TH POCKET-PASTIMES 6 "[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]"' ||
    fail "the manual page has no date: $(gzip -dc "$manual" | head -n 1)"
fi

# The copyright file in Debian's machine-readable format, with a licence
# paragraph for every licence its files name; the changelog's top entry is
# this version.
doc=$root/usr/share/doc/pocket-pastimes
copyright=$doc/copyright
if [ ! -f "$copyright" ]; then
  fail "usr/share/doc/pocket-pastimes/copyright is missing"
else
  head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
  for licence in Expat OFL-1.1 ParaType-Free-Font-License; do
    grep -qx "License: $licence" "$copyright" || fail "the copyright file has no $licence paragraph"
  done
fi
if [ ! -f "$doc/changelog.gz" ]; then
  fail "usr/share/doc/pocket-pastimes/changelog.gz is missing"
else
  gzip -dc "$doc/changelog.gz" >"$work/changelog"
  logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version) || fail "the changelog does not parse"
  [ "$logged" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "the changelog's version $logged is not the package's $(dpkg-deb -f "$deb" Version)"
fi

# The AppStream metadata names the application; the desktop entry is named
# after it.
set -- "$root"/usr/share/metainfo/*.metainfo.xml
[ -f "$1" ] || die "no usr/share/metainfo/*.metainfo.xml"
metainfo=$1
app_id=$(basename "$metainfo" .metainfo.xml)
grep -q "<id>$app_id</id>" "$metainfo" || fail "$(basename "$metainfo") does not hold the id $app_id"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli rejects the metadata"; }
appstreamcli validate-tree --no-net "$root" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli rejects the installed tree"; }

entry=$root/usr/share/applications/$app_id.desktop
[ -f "$entry" ] || die "usr/share/applications/$app_id.desktop is missing"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Name)" = "$title" ] || fail "the entry's Name is \"$(key Name)\""
[ -x "$root/usr/games/$(key Exec)" ] || fail "the entry's Exec \"$(key Exec)\" is not in usr/games"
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
svg=$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg
grep -q '<svg[^>]* viewBox="0 0 64 64"' "$svg" 2>/dev/null || fail "no scalable icon named \"$icon_name\""

# The menu font is a relative link to the file of a package the package
# depends on, the very file the build staged and measured. Here the package
# stands in for it by linking to this system's copy, as installing the
# dependency would provide it.
font_link=$program_dir/menu/trebucbd.ttf
if [ ! -L "$font_link" ]; then
  fail "usr/lib/games/pocket-pastimes/menu/trebucbd.ttf is not a link"
else
  case "$(readlink "$font_link")" in
    /*) fail "the font link is absolute: $(readlink "$font_link")" ;;
  esac
  font_target=$(realpath -m "$program_dir/menu/$(readlink "$font_link")")
  system_font=${font_target#"$root"}
  owner=$(dpkg-query -S "$system_font" 2>/dev/null | cut -d: -f1)
  if [ -z "$owner" ]; then
    fail "no installed package has $system_font"
  else
    case ", $depends," in
      *", $owner,"* | *", $owner ("*) ;;
      *) fail "$system_font belongs to $owner, which the package does not depend on" ;;
    esac
  fi
  cmp -s "$system_font" "$build/dist/menu/trebucbd.ttf" ||
    fail "$system_font is not the font the build staged (dist/menu/trebucbd.ttf)"
  mkdir -p "$(dirname "$font_target")"
  ln -s "$system_font" "$font_target"
fi

# ---- Every ELF file stripped and hardened -------------------------------------

# Stripped: no symbol table, no debugging sections. Hardened: position
# independent, read-only relocations bound at start-up, stack protector.
check_elf_files() {
  find "$1" -type f | while read -r file; do
    [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' ')" = "7f454c46" ] || continue
    name=${file#"$1"/}
    echo "ELF $name"
    sections=$(readelf -S -W "$file")
    ! echo "$sections" | grep -qE ' \.(symtab|debug_[a-z]*) ' || echo "FAIL: $2 $name is not stripped"
    [ "$hardened" = hardened ] || continue
    readelf -h "$file" | grep -q 'Type: *DYN' || echo "FAIL: $2 $name is not position independent"
    readelf -l -W "$file" | grep -q GNU_RELRO || echo "FAIL: $2 $name has no read-only relocations"
    readelf -d "$file" | grep -q 'BIND_NOW' || echo "FAIL: $2 $name does not bind at start-up"
    readelf --dyn-syms -W "$file" | grep -q ' __stack_chk_fail' || echo "FAIL: $2 $name has no stack protector"
  done
}
check_elf_files "$root" "the package's" >"$work/elf.txt"
[ "$(grep -c '^ELF ' "$work/elf.txt")" -eq 11 ] ||
  fail "the package holds $(grep -c '^ELF ' "$work/elf.txt") ELF files, not the menu and ten games"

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
# The archive carries the font itself, with its licence and the others.
[ -f "$work/unpacked/$top/menu/trebucbd.ttf" ] && [ ! -L "$work/unpacked/$top/menu/trebucbd.ttf" ] ||
  fail "the archive's menu/trebucbd.ttf is not a file"
for licence in LICENSE fallback-font-LICENSE.txt menu/trebucbd-LICENSE.txt; do
  [ -s "$work/unpacked/$top/$licence" ] || fail "the archive has no $licence"
done
check_elf_files "$work/unpacked/$top" "the archive's" >>"$work/elf.txt"
[ "$(grep -c '^ELF ' "$work/elf.txt")" -eq 22 ] || fail "the archive does not hold the menu and ten games as ELF files"
if grep '^FAIL' "$work/elf.txt" >&2; then failed=1; fi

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
  "$program_dir/menu/splash1.png" "$probe_x" "$probe_y" "$program_dir/menu/trebucbd.ttf" ||
  fail "the installed program's window"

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
