#!/bin/sh
# Runs a test program as an ordinary user: as root, through setpriv as
# nobody, since root may write into folders the tests make read-only.
# The program is copied to a scratch folder first, so that nobody can reach
# it wherever the build folder lies (/root is closed to others).
# Usage: run_as_user.sh PROGRAM [ARGS...]
set -eu
if [ "$(id -u)" -ne 0 ]; then exec "$@"; fi
prog=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$prog" "$dir/"
chmod 755 "$dir" "$dir/$(basename "$prog")"
cd "$dir"
setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$dir" TMPDIR=/tmp \
  "$dir/$(basename "$prog")" "$@"
