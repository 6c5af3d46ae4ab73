#!/bin/sh
# Runs a test program as an ordinary user: as root, through setpriv as
# nobody, since root may write into folders the tests make read-only.
if [ "$(id -u)" -eq 0 ]; then
  exec setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp "$@"
fi
exec "$@"
