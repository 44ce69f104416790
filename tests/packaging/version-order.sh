#!/usr/bin/env bash
# Where each build's package version stands among the releases, as dpkg
# orders them: a computer that got any build must take the next release
# with the README's upgrade command, never refuse it as a downgrade.
#   tests/packaging/version-order.sh SOURCE_DIR
# A small history of its own stands for the project's: release 0.1.0
# (tagged), a commit after it, the 0.2.0 release commit built before and
# after its tag, a commit of before the release built after the tag, and
# commits after that. A shallow clone and an exported tree (git archive)
# build the version a full clone builds, or are refused by scripts/package
# in words that say how to get it; a version given for them is checked
# against all the tree can prove (the commit, its time, the release line,
# the commits a shallow clone holds, whether a release tag can precede it),
# a bare release number is refused for a commit that is not that release,
# and a developer's build of such a tree is an unknown build of its line.
set -euo pipefail
source=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "version-order: $*" >&2
  exit 1
}

repo=$tmp/repo
mkdir -p "$repo/packaging" "$repo/scripts" "$repo/cmake"
# What scripts/package reads to work out a version: the release line set in
# CMakeLists.txt, the version rule, the change log, and the stamp git
# archive fills in.
cp "$source/packaging/changelog" "$source/packaging/source-commit" "$repo/packaging/"
cp "$source/.gitattributes" "$repo/"
cp "$source/scripts/package" "$repo/scripts/package"
cp "$source/cmake/StationVersion.cmake" "$repo/cmake/"
echo "project(NursingStation VERSION 0.2.0 LANGUAGES C CXX)" >"$repo/CMakeLists.txt"
g() { git -C "$repo" -c user.name=IT -c user.email=it@hospital.invalid "$@"; }
g init -q
commit() { # commit TIME: a commit of its own at that time (seconds)
  echo "$1" >>"$repo/stamp"
  g add -A
  GIT_COMMITTER_DATE="@$1 +0000" GIT_AUTHOR_DATE="@$1 +0000" g commit -q -m "at $1"
}
version_of() { # version_of RELEASE [VERSION] [SOURCE] [COMMIT]
  local out=$tmp/out-$RANDOM
  cmake -DSOURCE_DIR="${3:-$repo}" -DRELEASE="$1" -DVERSION="${2:-}" -DOUTPUT_DIR="$out" -DCOMMIT="${4:-}" \
        -P "$source/cmake/StationVersion.cmake" >/dev/null 2>&1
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
# The release commit adds the release's entry to the change log.
{ printf 'station (0.2.0) unstable; urgency=medium\n\n  * Release.\n\n'
  printf ' -- Hospital IT <it@hospital.invalid>  Fri, 15 Jan 2027 08:03:20 +0000\n\n'
  cat "$source/packaging/changelog"; } >"$repo/packaging/changelog"
commit 1800000200
release_commit=$(version_of 0.2.0)
# The wards run a build of the 0.1.0 line made when every build after the
# release's version was set carried "+git": the tree heading for 0.2.0 rolls
# out over it.
before 0.1.0+git20261216.095127.4b469d2 "$release_commit" "the 0.2.0 release commit before its tag"
before "$after_01" "$release_commit" "the 0.2.0 release commit before its tag"
before "$release_commit" 0.2.0 "the 0.2.0 release commit before its tag"
[[ "$release_commit" == 0.2.0~git* ]] || fail "the untagged release commit builds as $release_commit"
untagged=$(version_of 0.2.0 "" "$repo" HEAD~1)
g tag v0.2.0
[ "$(version_of 0.2.0)" = 0.2.0 ] || fail "the tagged 0.2.0 release builds as $(version_of 0.2.0)"
# A commit before the release, built once the tag exists: main's head of
# before the release, and a branch's commit made beside the release after
# it was tagged. Both stay before the release, as before the tag.
pre_release=$(g rev-parse HEAD~1)
[ "$(version_of 0.2.0 "" "$repo" "$pre_release")" = "$untagged" ] ||
  fail "the commit before the release, built after tagging, builds as $(version_of 0.2.0 "" "$repo" "$pre_release"), not $untagged"
before "$untagged" 0.2.0 "the commit before the release, built after tagging"
g checkout -q -b beside "$pre_release"
commit 1800000250
beside=$(version_of 0.2.0)
[[ "$beside" == 0.2.0~git20270115.080410.* ]] || fail "a commit beside the tagged release builds as $beside"
before "$beside" 0.2.0 "a commit beside the tagged release"
g checkout -q -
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

# One version per commit from any tree. A full clone prints its own and
# takes no other.
full=$(version_of 0.2.0)
[[ "$full" == 0.2.0+git* ]] || fail "the commit after release 0.2.0 builds as $full"
said=$("$repo/scripts/package" --print-version) || fail "scripts/package --print-version refused a full clone"
[ "$said" = "$full" ] || fail "scripts/package --print-version says $said, not $full"
refused() { # refused WHY WORDS... -- ARGUMENTS: scripts/package refuses with status 2 and says each of WORDS
  local why=$1 words=() status=0
  shift
  while [ "$1" != -- ]; do words+=("$1"); shift; done
  shift
  "$@" >"$tmp/package.log" 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "$why: scripts/package did not refuse (status $status): $(cat "$tmp/package.log")"
  for word in "${words[@]}"; do
    grep -qF -- "$word" "$tmp/package.log" || fail "$why: the refusal does not say \"$word\": $(cat "$tmp/package.log")"
  done
}
refused "a full clone given the bare release" "its history makes it $full" -- \
  "$repo/scripts/package" --version 0.2.0 --print-version
# What a tree builds with the version given: the same version, change log
# and time stamp as the full clone's build of that commit.
same_as_full() { # same_as_full WHY SOURCE_DIR
  local out=$tmp/same-$RANDOM
  cmake -DSOURCE_DIR="$2" -DRELEASE=0.2.0 -DVERSION="$full" -DOUTPUT_DIR="$out" \
        -P "$source/cmake/StationVersion.cmake" >/dev/null 2>&1 || fail "$1: the full clone's version was refused"
  local clone=$tmp/same-full
  cmake -DSOURCE_DIR="$repo" -DRELEASE=0.2.0 -DOUTPUT_DIR="$clone" -P "$source/cmake/StationVersion.cmake" >/dev/null
  cmp -s "$out/version.cmake" "$clone/version.cmake" || fail "$1: another version or time: $(cat "$out/version.cmake")"
  cmp -s "$out/changelog" "$clone/changelog" || fail "$1: another change log: $(head -n 3 "$out/changelog")"
}
head=$(g rev-parse HEAD)
stamp=$(TZ=UTC date -d @1800000500 +%Y%m%d.%H%M%S)
# After the release commit, whose change log has the release's entry: +git.
form="0.2.0+git$stamp.N.${head:0:7}"

# A shallow clone counts only the commits it holds, and lacks the tag of
# the release before its commit: refused, with how to fetch the rest and the
# version it is to carry, its commit's time and name in it.
shallow=$tmp/shallow
git clone -q --depth 1 "file://$repo" "$shallow"
refused "a shallow clone" "git clone --depth" "git fetch --unshallow" "$form" "--print-version" "--version" -- \
  "$shallow/scripts/package" --print-version
said=$("$shallow/scripts/package" --version "$full" --print-version) || fail "a shallow clone refused its full clone's version"
[ "$said" = "$full" ] || fail "a shallow clone given $full says $said"
same_as_full "a shallow clone given the full clone's version" "$shallow"
refused "a shallow clone given the bare release" "not tagged v0.2.0" "$form" -- \
  "$shallow/scripts/package" --version 0.2.0 --print-version
! grep -qF "~git" "$tmp/package.log" || fail "the refusal offers ~git to a commit after the release: $(cat "$tmp/package.log")"
refused "a shallow clone given another commit's version" "is not that of commit $head" -- \
  "$shallow/scripts/package" --version "$after_02" --print-version
# Shallow at the release's tag, the tag fetched with it: the release.
git clone -q --depth 1 --branch v0.2.0 "file://$repo" "$tmp/shallow-release" 2>/dev/null
said=$("$tmp/shallow-release/scripts/package" --print-version) || fail "a shallow clone of the release was refused"
[ "$said" = 0.2.0 ] || fail "a shallow clone of the release says $said"

# An exported tree names its commit (git archive's stamp) but not its
# place in the history.
exported=$tmp/exported
mkdir -p "$exported"
g archive HEAD | tar -x -m -C "$exported"
refused "an exported tree" "git archive" "$form" "--print-version" "--version" -- \
  "$exported/scripts/package" --print-version
said=$("$exported/scripts/package" --version "$full" --print-version) || fail "an exported tree refused its commit's version"
[ "$said" = "$full" ] || fail "an exported tree given $full says $said"
same_as_full "an exported tree given the full clone's version" "$exported"
refused "an exported tree given the bare release" "not tagged v0.2.0" -- \
  "$exported/scripts/package" --version 0.2.0 --print-version
refused "an exported tree given another commit's version" "is not that of commit $head" -- \
  "$exported/scripts/package" --version "$after_02" --print-version
refused "an exported tree given a version of no build" "no version a build of this program carries" -- \
  "$exported/scripts/package" --version 0.2.0-1 --print-version
# A commit after the release commit orders after the release, even where the
# tree cannot see the tag: its version below the release is refused.
for tree in "$shallow" "$exported"; do
  refused "$(basename "$tree") of a commit after the release given ~git" "+git" -- \
    "$tree/scripts/package" --version "${full/+git/\~git}" --print-version
done
# The release exported from its tag says it is the release.
mkdir -p "$tmp/exported-release"
g archive v0.2.0 | tar -x -m -C "$tmp/exported-release"
said=$("$tmp/exported-release/scripts/package" --print-version) || fail "the release exported from its tag was refused"
[ "$said" = 0.2.0 ] || fail "the release exported from its tag says $said"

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

# A developer's build of a tree that cannot tell its version is an unknown
# build of the release line, ordered before the release: never the release.
for tree in "$shallow" "$exported"; do
  dev=$(version_of 0.2.0 "" "$tree")
  [ "$dev" = "0.2.0~unknown.${head:0:7}" ] || fail "a developer's build of $(basename "$tree") carries $dev"
  before "$dev" 0.2.0 "a developer's build of $(basename "$tree")"
done

# Where a shallow clone holds the whole history (cloned as deep as it is),
# it counts it: its own version, no other count.
n=$(g rev-list --count HEAD)
git clone -q --depth "$n" "file://$repo" "$tmp/shallow-whole"
[ "$(git -C "$tmp/shallow-whole" rev-parse --is-shallow-repository)" = true ] ||
  fail "a clone as deep as the history is not shallow: the test misses its case"
said=$("$tmp/shallow-whole/scripts/package" --print-version) || fail "a shallow clone of the whole history was refused"
[ "$said" = "$full" ] || fail "a shallow clone of the whole history says $said, not $full"
refused "a shallow clone of the whole history given another count" "its history makes it $full" -- \
  "$tmp/shallow-whole/scripts/package" --version "${full/.$n./.$((n + 1)).}" --print-version
# Cut short, it holds that many commits of the history at least.
git clone -q --depth 3 "file://$repo" "$tmp/shallow-3"
refused "a shallow clone given fewer commits than it holds" "this clone holds 3 of them" -- \
  "$tmp/shallow-3/scripts/package" --version "${full/.$n./.2.}" --print-version

# A commit before the release, from a shallow clone and an export made once
# the tag exists: its tree has no entry for the release in its change log
# (the release commit adds it), so no tag of the release precedes it. It
# takes its full clone's version, below the release, and +git is refused.
git clone -q --depth 1 --branch beside "file://$repo" "$tmp/shallow-beside"
said=$("$tmp/shallow-beside/scripts/package" --version "$beside" --print-version) ||
  fail "a shallow clone of a commit beside the release refused $beside"
[ "$said" = "$beside" ] || fail "a shallow clone of a commit beside the release given $beside says $said"
refused "a shallow clone of a commit beside the release given +git" "no entry for 0.2.0" "${beside/\~git/+git}" -- \
  "$tmp/shallow-beside/scripts/package" --version "${beside/\~git/+git}" --print-version
mkdir -p "$tmp/exported-before"
g archive "$pre_release" | tar -x -m -C "$tmp/exported-before"
said=$("$tmp/exported-before/scripts/package" --version "$untagged" --print-version) ||
  fail "the commit before the release, exported after tagging, refused $untagged"
[ "$said" = "$untagged" ] || fail "the commit before the release, exported after tagging, given $untagged says $said"
refused "the commit before the release, exported, given +git" "no entry for 0.2.0" -- \
  "$tmp/exported-before/scripts/package" --version "${untagged/\~git/+git}" --print-version
refused "the commit before the release, exported, without a version" "0.2.0~git" -- \
  "$tmp/exported-before/scripts/package" --print-version
! grep -qF "+git" "$tmp/package.log" || fail "the refusal offers +git to a commit no release tag can precede: $(cat "$tmp/package.log")"

# Nothing that names the commit (a tree copied without git's stamp): the
# whole version of a build is taken, its time the version's own; a bare
# release number never, nor nothing.
plain=$tmp/plain
mkdir -p "$plain/packaging" "$plain/scripts" "$plain/cmake"
cp "$repo/packaging/changelog" "$plain/packaging/"
cp "$repo/CMakeLists.txt" "$plain/"
cp "$source/scripts/package" "$plain/scripts/package"
cp "$source/cmake/StationVersion.cmake" "$plain/cmake/"
refused "a tree without history" "no git history" "--print-version" "--version VERSION" -- "$plain/scripts/package"
[ "$(version_of 0.2.0 "" "$plain")" = 0.2.0~unknown ] ||
  fail "a developer's build of a tree without history carries $(version_of 0.2.0 "" "$plain")"
refused "a tree without history given the bare release" "cannot show it is that release" -- \
  "$plain/scripts/package" --version 0.2.0 --print-version
said=$("$plain/scripts/package" --version "$full" --print-version) || fail "a tree without history refused $full"
[ "$said" = "$full" ] || fail "a tree without history given $full says $said"
out=$tmp/plain-out
cmake -DSOURCE_DIR="$plain" -DRELEASE=0.2.0 -DVERSION="$full" -DOUTPUT_DIR="$out" -P "$source/cmake/StationVersion.cmake" >/dev/null
grep -qx 'set(STATION_SOURCE_DATE_EPOCH "1800000500")' "$out/version.cmake" ||
  fail "a tree without history given $full is not stamped with its commit's time: $(cat "$out/version.cmake")"

# A clone whose history git refuses to read (as root in a clone another
# user owns): git's own words, not "no history", and no --version offered.
if [ "$(id -u)" -eq 0 ] && getent passwd nobody >/dev/null && chown -R nobody "$repo" 2>/dev/null; then
  status=0
  env -u GIT_CONFIG_GLOBAL GIT_CONFIG_NOSYSTEM=1 HOME="$tmp" "$repo/scripts/package" >"$tmp/package.log" 2>&1 ||
    status=$?
  chown -R root "$repo"
  [ "$status" -eq 2 ] || fail "scripts/package went on in a clone git refuses (status $status)"
  grep -q "dubious ownership" "$tmp/package.log" || fail "git's own refusal is not shown: $(cat "$tmp/package.log")"
  ! grep -q -- "--version" "$tmp/package.log" || fail "a clone git refuses is taken for a tree without history"
fi
# The tag of a release made without its release commit: the change log has
# no entry for it, and the package is refused, not built without one.
echo "project(NursingStation VERSION 0.3.0 LANGUAGES C CXX)" >"$repo/CMakeLists.txt"
commit 1800000600
g tag v0.3.0
refused "a release tagged without its release commit" "no entry for 0.3.0" -- "$repo/scripts/package" --print-version
echo "version-order: every build orders where it belongs"
