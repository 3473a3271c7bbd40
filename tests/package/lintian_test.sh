#!/bin/sh
# The Debian package as Debian's own checker sees it: CPack builds it from
# this build, and lintian must report no error (E:) and no warning (W:).
# A tag that cannot be avoided is overridden in the package itself, with its
# reason. Skipped (exit 77) where lintian is not installed.
#
#   lintian_test.sh CPACK BUILD_DIR
set -eu

cpack=$1
build=$2

if ! command -v lintian >/dev/null 2>&1; then
  echo "lintian is not installed: skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; echo "FAIL: cpack -G DEB failed" >&2; exit 1; }
set -- "$work"/out/pocket-pastimes_*_*.deb
[ -f "$1" ] || { echo "FAIL: no pocket-pastimes_*.deb in the CPack output" >&2; exit 1; }

# Exit status 2 means tags at the --fail-on levels; 1, that lintian itself
# failed.
status=0
lintian --info --fail-on error,warning "$1" >"$work/lintian.txt" 2>&1 || status=$?
cat "$work/lintian.txt"
if [ "$status" -eq 1 ] || [ "$status" -gt 2 ]; then
  echo "FAIL: lintian did not run (status $status)" >&2
  exit 1
fi
if grep -q '^[EW]: ' "$work/lintian.txt" || [ "$status" -ne 0 ]; then
  echo "FAIL: lintian reports errors or warnings" >&2
  exit 1
fi
echo "lintian: no errors, no warnings"
