#!/usr/bin/env bash
# scripts/package's command line: --help and -h print the usage and end with
# status 0, an unknown option or a second folder ends with status 2, the
# usage and what was wrong on standard error; none of them installs, builds
# or writes anything. The script runs from a copy of its own whose cmake and
# install-deps only mark that they ran.
#   tests/packaging/package-options.sh SOURCE_DIR
set -euo pipefail
source=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "package-options: $*" >&2
  exit 1
}

tree=$tmp/tree
mkdir -p "$tree/scripts" "$tmp/bin"
cp "$source/scripts/package" "$tree/scripts/package"
printf '#!/bin/sh\ntouch "%s/ran"\nexit 1\n' "$tmp" >"$tree/scripts/install-deps"
cp "$tree/scripts/install-deps" "$tmp/bin/cmake"
chmod +x "$tree/scripts/install-deps" "$tmp/bin/cmake"

# arguments | status | what standard output says | what standard error says
cases=(
  "--help|0|scripts/package --print-version|"
  "-h|0|scripts/package --help|"
  "some/folder --help|0|scripts/package FOLDER|"
  "--hlep|2||unknown option --hlep"
  "-x some/folder|2||unknown option -x"
  "--print-verison|2||unknown option --print-verison"
  "one two|2||one folder only: one and two"
  "--version|2||--version needs the version a full clone prints"
  "--print-version extra|2||--print-version builds nothing: no folder (extra)"
  "extra --print-version|2||--print-version builds nothing: no folder (extra)"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r arguments want out err <<<"$entry"
  read -ra words <<<"$arguments"
  status=0
  (cd "$tmp" && PATH="$tmp/bin:$PATH" "$tree/scripts/package" "${words[@]}") >"$tmp/out" 2>"$tmp/err" || status=$?
  [ "$status" -eq "$want" ] || fail "$arguments: status $status, not $want: $(cat "$tmp/err")"
  [ -z "$out" ] || grep -qF -- "$out" "$tmp/out" || fail "$arguments: the output does not say \"$out\": $(cat "$tmp/out")"
  if [ "$want" -eq 0 ]; then
    [ ! -s "$tmp/err" ] || fail "$arguments: says on standard error: $(cat "$tmp/err")"
  else
    [ ! -s "$tmp/out" ] || fail "$arguments: says on standard output: $(cat "$tmp/out")"
    grep -qF -- "$err" "$tmp/err" || fail "$arguments: the error does not say \"$err\": $(cat "$tmp/err")"
    # The usage follows what was wrong (--version's own words stand alone).
    [[ "$arguments" == --version ]] || grep -qF "scripts/package --print-version" "$tmp/err" ||
      fail "$arguments: no usage on standard error: $(cat "$tmp/err")"
  fi
  [ ! -e "$tmp/ran" ] || fail "$arguments: something was installed or built"
  [ ! -e "$tmp/some" ] && [ ! -e "$tmp/one" ] && [ ! -e "$tree/build-package" ] ||
    fail "$arguments: a folder was made"
done
echo "package-options: every command line is answered before anything is built"
