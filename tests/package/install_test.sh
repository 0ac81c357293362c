#!/usr/bin/env bash
# The Debian package as Debian and an administrator meet it: checked by lintian, installed into
# this system with dpkg -i, a whole session run with the installed programs (the end-to-end
# session tests of the debug build, pointed at them), and removed again, also when a step fails.
# /usr/bin/daro is a valid login shell from install to purge. Needs root.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
if [ "$(id -u)" -ne 0 ]; then
  echo "package test: skipped, it installs the package into the system and needs root"
  exit 0
fi
if dpkg-query -W -f='${Status}' daro 2>/dev/null | grep -q 'ok installed'; then
  echo "package test: skipped, a daro package is installed already; it is left alone"
  exit 0
fi
fail() { echo "package test: $*" >&2; exit 1; }

deb=$(scripts/package)
echo "package test: $deb"
# Errors fail the test; warnings and notes are shown.
lintian --fail-on error "$deb" ||
  fail "lintian finds errors in the package"
scratch=$(mktemp -d)
account="daro-test-$$"  # an operator's account, whose login shell is DARO
cleanUp() {
  rm -rf "$scratch"
  userdel "$account" 2>/dev/null || true
  if dpkg-query -W daro >/dev/null 2>&1; then dpkg --purge daro >/dev/null; fi
}
trap cleanUp EXIT
dpkg -i "$deb" >/dev/null
grep -qx /usr/bin/daro /etc/shells || fail "installing does not add /usr/bin/daro to /etc/shells"

depends=$(dpkg-query -W -f='${Depends}' daro)
recommends=$(dpkg-query -W -f='${Recommends}' daro)
echo "package test: Depends: $depends; Recommends: $recommends"
# The system's libraries are shared, so that their security updates reach the programs.
for library in libc6 libstdc++6 libncursesw6 libtinfo6 libtomlplusplus; do
  [[ $depends == *"$library"* ]] || fail "Depends does not name $library"
done
[[ $depends != *libasound* ]] || fail "ALSA, loaded only for sound, is in Depends"
[[ $recommends == *libasound* ]] || fail "Recommends does not name ALSA"

mapfile -t files < <(dpkg -L daro)
for wanted in /usr/bin/daro /usr/bin/daro-command /usr/bin/kipa /usr/bin/telo \
              /usr/share/daro/menus/main.txt /usr/share/man/man1/daro.1.gz \
              /usr/share/man/man1/daro-command.1.gz /usr/share/man/man1/kipa.1.gz \
              /usr/share/man/man1/telo.1.gz /usr/share/man/man5/machine.toml.5.gz \
              /usr/share/bash-completion/completions/daro /usr/share/doc/daro/copyright \
              /usr/share/doc/daro/changelog.Debian.gz; do
  printf '%s\n' "${files[@]}" | grep -qx "$wanted" || fail "the package lacks $wanted"
done
# A home made by the installed programs must not need the tree they were built in.
for file in "${files[@]}"; do
  if [ -f "$file" ] && grep -qF "$root" "$file"; then fail "$file names the tree $root"; fi
done
env -u DARO_HOME -u DARO_SESSION /usr/bin/daro menu build /usr/share/daro/menus/main.txt \
  "$scratch/MAIN.MNU" || fail "the installed menu text does not build"
man -w daro >/dev/null 2>&1 || fail "man does not find daro(1)"

DARO_TEST_BIN_DIR=/usr/bin build/debug/tests/e2e_tests --gtest_brief=1 \
  --gtest_filter='SessionTest.SignOnRunAJobFromTheMenuAndExit:SessionTest.AHomeWorksWithItsProgramsMovedElsewhere:Starts/LoginTest.*:Starts/HostCommandTest.*'

# Removed while an account's login shell is DARO: the administrator is told which account; the
# shell stays valid until the package is purged.
if command -v useradd >/dev/null; then
  useradd --no-create-home --shell /usr/bin/daro "$account"
  removal=$(dpkg -r daro 2>&1)
  userdel "$account"
  [[ $removal == *"these accounts is /usr/bin/daro"*"$account"* ]] ||
    fail "removing does not name the account $account whose shell is DARO: $removal"
else
  echo "package test: no useradd, removal with an account whose shell is DARO not tried"
  dpkg -r daro >/dev/null
fi
grep -qx /usr/bin/daro /etc/shells || fail "removing takes /usr/bin/daro from /etc/shells before purge"
dpkg --purge daro >/dev/null
if grep -qx /usr/bin/daro /etc/shells; then fail "purging leaves /usr/bin/daro in /etc/shells"; fi
echo "package test: passed"
