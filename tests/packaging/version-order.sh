#!/usr/bin/env bash
# Where each build's package version stands among the releases, as dpkg
# orders them: a computer that got any build must take the next release
# with the README's upgrade command, never refuse it as a downgrade.
#   tests/packaging/version-order.sh SOURCE_DIR
# A small history of its own stands for the project's: release 0.1.0
# (tagged), a commit after it, the 0.2.0 release commit built before and
# after its tag, and a commit after that. A tree without history must be
# refused by scripts/package unless the version is given.
set -euo pipefail
source=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "version-order: $*" >&2
  exit 1
}

repo=$tmp/repo
mkdir -p "$repo/packaging"
cp "$source/packaging/changelog" "$repo/packaging/changelog"
g() { git -C "$repo" -c user.name=IT -c user.email=it@hospital.invalid "$@"; }
g init -q
commit() { # commit TIME: a commit of its own at that time (seconds)
  echo "$1" >>"$repo/stamp"
  g add -A
  GIT_COMMITTER_DATE="@$1 +0000" GIT_AUTHOR_DATE="@$1 +0000" g commit -q -m "at $1"
}
version_of() { # version_of RELEASE [VERSION] [SOURCE]
  local out=$tmp/out-$RANDOM
  cmake -DSOURCE_DIR="${3:-$repo}" -DRELEASE="$1" -DVERSION="${2:-}" -DOUTPUT_DIR="$out" \
        -P "$source/cmake/StationVersion.cmake" >/dev/null
  sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$out/version.cmake"
}
before() { dpkg --compare-versions "$1" lt "$2" || fail "$3: $1 is not before $2"; }

commit 1800000000
g tag v0.1.0
released_01=$(version_of 0.1.0)
[ "$released_01" = 0.1.0 ] || fail "the tagged release builds as $released_01, not 0.1.0"
commit 1800000100
after_01=$(version_of 0.1.0)
before 0.1.0 "$after_01" "a commit after release 0.1.0"
commit 1800000200
release_commit=$(version_of 0.2.0)
# The wards run a build of the 0.1.0 line made when every build after the
# release's version was set carried "+git": the tree heading for 0.2.0 rolls
# out over it.
before 0.1.0+git20261216.095127.4b469d2 "$release_commit" "the 0.2.0 release commit before its tag"
before "$after_01" "$release_commit" "the 0.2.0 release commit before its tag"
before "$release_commit" 0.2.0 "the 0.2.0 release commit before its tag"
[[ "$release_commit" == 0.2.0~git* ]] || fail "the untagged release commit builds as $release_commit"
g tag v0.2.0
[ "$(version_of 0.2.0)" = 0.2.0 ] || fail "the tagged 0.2.0 release builds as $(version_of 0.2.0)"
commit 1800000300
after_02=$(version_of 0.2.0)
before 0.2.0 "$after_02" "a commit after release 0.2.0"
before "$after_02" 0.2.1 "a commit after release 0.2.0"
before "$after_02" 0.2.1~git0 "a commit after release 0.2.0"
# The time stamp orders the builds of one line, whatever their hashes.
commit 1800000400
before "$after_02" "$(version_of 0.2.0)" "the later of two commits after 0.2.0"
# Two commits of one second (a merge made just after its branch's last
# commit) order by their place in the history, whatever their hashes.
for n in 1 2 3 4 5 6; do
  same=$(version_of 0.2.0)
  commit 1800000500
  before "$same" "$(version_of 0.2.0)" "the later of two commits of one second"
done

# This tree: the release it heads for orders after every package already
# out (the wards run 4b469d28's), the menu's metainfo names that release
# first, and the change log's newest entry is that release (a release
# commit) or one before it.
heading=$(sed -n 's/^project(NursingStation VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
[ -n "$heading" ] || fail "CMakeLists.txt sets no version"
before 0.1.0+git20261216.095127.4b469d2 "$(version_of "$heading" "" "$source")" "a build of this tree"
listed=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$source/packaging/lan.hospital.station.metainfo.xml" | head -n 1)
[ "$listed" = "$heading" ] || fail "the metainfo's newest release is $listed, not $heading"
logged=$(sed -n '1s/^station (\([^)]*\)).*/\1/p' "$source/packaging/changelog")
dpkg --compare-versions "$logged" le "$heading" || fail "packaging/changelog's newest entry $logged is after $heading"

# Without history: the version the person building gives, as given.
plain=$tmp/plain
mkdir -p "$plain/packaging" "$plain/scripts"
cp "$source/packaging/changelog" "$plain/packaging/"
[ "$(version_of 0.2.0 0.2.0 "$plain")" = 0.2.0 ] || fail "a given version is not the one built"
cp "$source/scripts/package" "$plain/scripts/package"
status=0
"$plain/scripts/package" >"$tmp/package.log" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "scripts/package took a tree without history (status $status)"
grep -q -- "--version X.Y.Z" "$tmp/package.log" || fail "the refusal does not say how to give the version: $(cat "$tmp/package.log")"

# A clone whose history git refuses to read (as root in a clone another
# user owns): git's own words, not "no history", and no --version offered.
mkdir -p "$repo/scripts"
cp "$source/scripts/package" "$repo/scripts/package"
if [ "$(id -u)" -eq 0 ] && getent passwd nobody >/dev/null && chown -R nobody "$repo" 2>/dev/null; then
  status=0
  env -u GIT_CONFIG_GLOBAL GIT_CONFIG_NOSYSTEM=1 HOME="$tmp" "$repo/scripts/package" >"$tmp/package.log" 2>&1 ||
    status=$?
  chown -R root "$repo"
  [ "$status" -eq 2 ] || fail "scripts/package went on in a clone git refuses (status $status)"
  grep -q "dubious ownership" "$tmp/package.log" || fail "git's own refusal is not shown: $(cat "$tmp/package.log")"
  ! grep -q -- "--version" "$tmp/package.log" || fail "a clone git refuses is taken for a tree without history"
fi
echo "version-order: every build orders where it belongs"
