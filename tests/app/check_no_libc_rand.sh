#!/usr/bin/env bash
# The program's random sequence must come from the Windows-runtime generator:
# no binary of ours may reference the C library's rand family.
set -u
status=0
for binary in "$@"; do
  hits=$(nm -u --demangle "$binary" | grep -wE '(rand|srand|random|srandom|rand_r|drand48|srand48)(@.*)?$' || true)
  if [ -n "$hits" ]; then
    echo "$binary uses the C library's generator:" >&2
    echo "$hits" >&2
    status=1
  fi
done
exit $status
