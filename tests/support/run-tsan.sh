#!/bin/sh
# Runs a test built with ThreadSanitizer. Where the kernel places mappings with more random bits
# than this compiler's sanitizer expects, it stops at once ("unexpected memory mapping"): the test
# then runs again with address randomization off for it, and is skipped (77) where that is refused.
out=$("$@" 2>&1)
rc=$?
case $out in
*"unexpected memory mapping"*)
    if ! setarch "$(uname -m)" -R true 2>/dev/null; then
        echo "ThreadSanitizer cannot run here: address randomization cannot be switched off"
        exit 77
    fi
    out=$(setarch "$(uname -m)" -R "$@" 2>&1)
    rc=$?
    ;;
esac
printf '%s\n' "$out"
exit $rc
