#!/usr/bin/env bash
# scripts/run as a newcomer meets it in a fresh tree: the build's programs are not on PATH, and
# what it says afterwards, typed as it stands, makes kipa, telo and daro-command of the build
# the ones the shell finds; with them on PATH it says nothing more.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
fail() { echo "run test: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

PATH=/usr/sbin:/usr/bin:/sbin:/bin "$root/scripts/run" --version >"$scratch/out" 2>"$scratch/err" ||
  fail "scripts/run --version failed: $(cat "$scratch/err")"
grep -q '^daro ' "$scratch/out" || fail "no version from daro: $(cat "$scratch/out")"
line=$(grep '^  export PATH=' "$scratch/err") || fail "no PATH line: $(cat "$scratch/err")"
eval "$line"
for program in kipa telo daro-command; do
  [ "$(command -v "$program")" = "$root/build/release/$program" ] ||
    fail "$program is not the build's after: $line"
  "$program" --version >/dev/null || fail "$program --version failed"
done
"$root/scripts/run" --version >/dev/null 2>"$scratch/err" || fail "scripts/run failed again"
if grep -q 'export PATH' "$scratch/err"; then fail "a PATH line although the programs are on it"; fi
echo "run test: passed"
