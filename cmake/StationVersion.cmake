# cmake -DSOURCE_DIR=... -DRELEASE=x.y.z -DOUTPUT_DIR=... [-DCOMMIT=...] [-DVERSION=...] [-DCHECK=ON]
#     -P StationVersion.cmake
#
# The version a build carries, worked out from the source tree's git history
# at each build (so a build folder that moves on to a newer commit says so)
# and written only when it changed, so that nothing rebuilds for an unchanged
# one. One commit has one version, whatever tree it is built from. RELEASE
# is the version CMakeLists.txt sets:
#   x.y.z                            the commit tagged vx.y.z (the release)
#   x.y.z~gitYYYYMMDD.HHMMSS.N.abcdef0 a commit the tag vx.y.z does not
#                                    precede (none yet, or the commit comes
#                                    before it or beside it): ordered before
#                                    x.y.z, so that the release still
#                                    installs over it, whenever it is built
#   x.y.z+gitYYYYMMDD.HHMMSS.N.abcdef0 a commit after release x.y.z (the tag
#                                    is one of its ancestors): ordered after
#                                    x.y.z
# Either way the commit time (UTC), the number of commits in its history (N)
# and the commit follow, ordered after every earlier build of the same line.
#
# A tree that holds less than the whole history cannot count N, nor always
# tell whether the release's tag precedes its commit: a shallow clone (git
# clone --depth) cut short of its first commit, and a tree exported without
# its history (git archive, whose packaging/source-commit names the commit,
# its time and the tags on it). Such a tree builds the release when it shows
# that release's tag on its commit; otherwise it takes VERSION, the whole
# version a full clone of the commit prints (scripts/package --print-version
# there), checked against all the tree can prove: the release line, the
# commit's time and name, the least count of its history (the commits a
# shallow clone holds), and whether a release tag can precede it (a shallow
# clone that holds the tag knows; a tree whose packaging/changelog has no
# entry for the release is before it, since the release commit adds that
# entry). A bare release number is refused for a commit not shown to be that
# release: a package called x.y.z that is not x.y.z would hold back every
# later build as a downgrade and swallow the real release. A tree that holds
# the whole history (a shallow clone that reaches the first commit too)
# takes no other version than its own.
#   x.y.z~unknown[.abcdef0]          a tree that cannot tell and no VERSION
#                                    (a developer's build): an unknown build
#                                    of the line, never the release itself;
#                                    CHECK (what scripts/package asks)
#                                    refuses it
# Everything here is taken from the commit, never from the clock, so that two
# builds of one commit are the same package. COMMIT (HEAD by default) names
# another commit, for the tests to compare versions.
#
# Writes into OUTPUT_DIR:
#   StationVersion.h   STATION_VERSION for the program (About, the log)
#   version.cmake      the package's version and time stamp, read by CPack
#   changelog.gz       the package's change log (Debian format): the
#                      releases of packaging/changelog, after a snapshot
#                      entry for a build between releases
#   refusal.txt        with CHECK: why this tree cannot be packaged as it is
#                      given (empty when it can); without CHECK such a
#                      refusal of a given VERSION stops the build

cmake_minimum_required(VERSION 3.25)

if(NOT COMMIT)
  set(COMMIT HEAD)
endif()
set(version ${RELEASE})
set(commit "")
set(epoch "")
# Where the tree stands: "history" (a full clone), "shallow", "exported"
# (git archive's stamp), or "" (nothing tells the commit).
set(tree "")
set(whole NO)      # the tree holds the commit's whole history: N is known
set(count "")      # N, where the whole history is held
set(least "")      # the commits of the history a shallow clone holds: N is no less
# Where the commit stands against the release's tag v<RELEASE>: "release"
# (the tagged commit), "after" (the tag precedes it), "before" (the tag does
# not precede it), or "" (this tree cannot tell).
set(position "")
set(tag_held NO)   # the tree holds the tag v<RELEASE>
set(refusal "")

# The release commit adds the release's entry to packaging/changelog, so a
# tree without that entry comes before the release whatever its history:
# no tag of that release can precede it.
file(READ ${SOURCE_DIR}/packaging/changelog releases)
string(REPLACE "." "\\." release_pattern "${RELEASE}")
if(releases MATCHES "(^|\n)station \\(${release_pattern}\\)")
  set(logged YES)
else()
  set(logged NO)
endif()

# git, with its output and status: git(<out> <result> ARGS...)
macro(git out result)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} ${ARGN}
                  OUTPUT_VARIABLE ${out} RESULT_VARIABLE ${result} ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
endmacro()

find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} log -1 --format=%H%n%ct ${COMMIT}
                  OUTPUT_VARIABLE head RESULT_VARIABLE failed ERROR_VARIABLE git_refusal
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    # git's own words (a clone another user owns: "dubious ownership"): the
    # build then carries an unknown build of the release line.
    message(WARNING "git cannot read the history of ${SOURCE_DIR}; the build carries version ${RELEASE}~unknown "
                    "without its commit:\n${git_refusal}")
    set(refusal "git cannot read the history of ${SOURCE_DIR}, which gives the package its version:\n${git_refusal}")
  else()
    string(REPLACE "\n" ";" head "${head}")
    list(GET head 0 commit)
    list(GET head 1 epoch)
    git(is_shallow ignored rev-parse --is-shallow-repository)
    set(whole YES)
    if(is_shallow STREQUAL "true")
      set(tree shallow)
      # The history stops at the commits git lists as the clone's edge; the
      # commit's history is whole only when each edge it reaches is a first
      # commit (its object names no parent).
      git(edge_file ignored rev-parse --path-format=absolute --git-path shallow)
      set(edges "")
      if(EXISTS "${edge_file}")
        file(STRINGS "${edge_file}" edges)
      endif()
      foreach(edge IN LISTS edges)
        git(ignored outside merge-base --is-ancestor ${edge} ${commit})
        if(NOT outside)
          git(object ignored cat-file commit ${edge})
          if(object MATCHES "(^|\n)parent ")
            set(whole NO)
          endif()
        endif()
      endforeach()
    else()
      set(tree history)
    endif()
    # Two commits of one second (a merge made just after its branch's
    # last commit) order by their place in the history: a commit has more
    # commits behind it than any of its parents.
    git(held ignored rev-list --count ${commit})
    if(whole)
      set(count ${held})
    else()
      set(least ${held})
    endif()
    git(tags ignored tag --points-at ${commit})
    string(REPLACE "\n" ";" tags "${tags}")
    git(tag_commit untagged rev-parse -q --verify "refs/tags/v${RELEASE}^{commit}")
    if(NOT untagged)
      set(tag_held YES)
    endif()
    if("v${RELEASE}" IN_LIST tags)
      set(position release)
    elseif(tag_held)
      # After the release only where the tag is one of the commit's
      # ancestors: a commit of before the tag, built once the tag exists,
      # is still before the release.
      git(ignored not_after merge-base --is-ancestor ${tag_commit} ${commit})
      git(ignored not_before merge-base --is-ancestor ${commit} ${tag_commit})
      if(NOT not_after)
        set(position after)
      elseif(whole OR NOT not_before)
        set(position before)
      endif()
    elseif(whole OR NOT logged)
      # No tag: a clone without it builds as before the release (the README
      # has the tag pushed with the commit).
      set(position before)
    endif()
  endif()
elseif(EXISTS ${SOURCE_DIR}/packaging/source-commit)
  # git archive writes the commit, its time and the names on it into this
  # file (export-subst, .gitattributes); in a clone it holds the bare
  # placeholder.
  file(READ ${SOURCE_DIR}/packaging/source-commit stamp_line)
  if(stamp_line MATCHES "^([0-9a-f]+) ([0-9]+) ?([^\n]*)")
    set(tree exported)
    set(commit ${CMAKE_MATCH_1})
    set(epoch ${CMAKE_MATCH_2})
    string(REPLACE ", " ";" names "${CMAKE_MATCH_3}")
    if("tag: v${RELEASE}" IN_LIST names)
      set(position release)
    endif()
  endif()
endif()
if(position STREQUAL "" AND NOT logged)
  set(position before)
endif()
# The release commit adds the release's entry to packaging/changelog and is
# tagged as it is pushed (README): a tree that holds the entry and is not
# the tagged release comes after the tag, though a shallow clone or an
# export of it cannot see the tag.
if(position STREQUAL "" AND logged)
  set(position after)
endif()

# The commit's time stamp and name, as its version carries them.
function(stamp_of seconds out)
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${seconds})
  string(TIMESTAMP text "%Y%m%d.%H%M%S" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  set(${out} ${text} PARENT_SCOPE)
endfunction()
# The seconds of a version's time stamp YYYYMMDD.HHMMSS (UTC): the time a
# tree without any commit gives its files, as a clone's build does.
function(seconds_of stamp out)
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])([0-9][0-9])([0-9][0-9])\\.([0-9][0-9])([0-9][0-9])([0-9][0-9])$" parts ${stamp})
  set(y ${CMAKE_MATCH_1})
  set(m ${CMAKE_MATCH_2})
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
  endif()
  # Days since 1970-01-01 of the proleptic Gregorian calendar.
  math(EXPR days "(${y} / 400) * 146097 + (${y} % 400) * 365 + (${y} % 400) / 4 - (${y} % 400) / 100 + (153 * ((${m} + 9) % 12) + 2) / 5 + ${CMAKE_MATCH_3} - 1 - 719468")
  math(EXPR seconds "${days} * 86400 + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# A release tag put on a commit whose change log has no entry for the
# release (the tag made without the release commit): its package would carry
# the release with no word of it in its change log.
if(position STREQUAL "release" AND NOT logged)
  string(CONCAT unlogged "commit ${commit} is tagged v${RELEASE}, and packaging/changelog has no entry for ${RELEASE}, "
         "which the release commit adds: make the release commit and tag it, not a commit before it")
  if(NOT refusal)
    set(refusal ${unlogged})
  endif()
  message(WARNING "${unlogged}")
endif()

set(own "")
if(commit)
  stamp_of(${epoch} stamp)
  string(SUBSTRING ${commit} 0 7 short)
  if(position STREQUAL "release")
    set(own ${RELEASE})
  elseif(whole AND position STREQUAL "after")
    set(own "${RELEASE}+git${stamp}.${count}.${short}")
  elseif(whole)
    set(own "${RELEASE}~git${stamp}.${count}.${short}")
  endif()
endif()

# What IT is told where the tree cannot tell its version: the version a full
# clone builds, as far as this tree knows it, and where to get the rest.
if(least)
  set(n_is "N the number of commits in its history (at least ${least})")
else()
  set(n_is "N the number of commits in its history")
endif()
if(commit)
  if(position STREQUAL "after")
    set(form "${RELEASE}+git${stamp}.N.${short}")
  elseif(position STREQUAL "before")
    set(form "${RELEASE}~git${stamp}.N.${short}")
  else()
    set(form "${RELEASE}~git${stamp}.N.${short} (+git in place of ~git where the tag v${RELEASE} precedes it)")
  endif()
  string(CONCAT whole_words "The version a full clone of commit ${commit} builds is ${form}, ${n_is}; "
            "a full clone prints it whole: scripts/package --print-version. Give that: scripts/package --version VERSION")
elseif(position STREQUAL "before")
  string(CONCAT whole_words "The version is the one a full clone of the commit builds, ${RELEASE}~gitYYYYMMDD.HHMMSS.N.abcdef0; "
            "a full clone prints it: scripts/package --print-version. Give that: scripts/package --version VERSION")
else()
  string(CONCAT whole_words "The version is the one a full clone of the commit builds, ${RELEASE}~gitYYYYMMDD.HHMMSS.N.abcdef0 "
            "(+git where the tag v${RELEASE} precedes the commit, ${RELEASE} for the tagged commit); a full clone prints it: "
            "scripts/package --print-version. Give that: scripts/package --version VERSION")
endif()
if(tree STREQUAL "shallow")
  string(CONCAT cannot "this clone is shallow (git clone --depth): it holds only part of the history, which gives the package its "
             "version. Fetch the rest, git fetch --unshallow --tags, or give the version. ${whole_words}")
elseif(tree STREQUAL "exported")
  string(CONCAT cannot "this source tree was exported without its history (git archive), which gives the package its version. "
             "Build from a clone, or give the version. ${whole_words}")
else()
  string(CONCAT cannot "this source tree has no git history to take the version from. Build from a clone, or give the version. "
             "${whole_words}")
endif()

if(VERSION AND NOT refusal)
  if(own)
    if(VERSION STREQUAL own)
      set(version ${own})
    elseif(whole)
      set(refusal "version ${VERSION} is not this commit's: its history makes it ${own}, which it carries without --version")
    else()
      set(refusal "version ${VERSION} is not this commit's: it is the release ${own}, tagged v${own}")
    endif()
  elseif(VERSION STREQUAL RELEASE)
    # A bare release number for a tree not shown to be that release.
    if(commit)
      set(refusal "version ${VERSION} is the release ${RELEASE}, and commit ${commit} is not tagged v${RELEASE}. ${whole_words}")
    else()
      string(CONCAT refusal "version ${VERSION} is the release ${RELEASE}, and this tree cannot show it is that release: export "
                  "the release from its tag (git archive v${RELEASE}), whose tree says so, or build it from a clone. ${whole_words}")
    endif()
  elseif(VERSION MATCHES "^([0-9.]+)([~+])git([0-9]+\\.[0-9]+)\\.([0-9]+)\\.([0-9a-f]+)$")
    set(given_release ${CMAKE_MATCH_1})
    set(given_sign ${CMAKE_MATCH_2})
    set(given_stamp ${CMAKE_MATCH_3})
    set(given_count ${CMAKE_MATCH_4})
    set(given_short ${CMAKE_MATCH_5})
    if(NOT given_release STREQUAL RELEASE)
      set(refusal "version ${VERSION} is a build of ${given_release}, and this tree heads for ${RELEASE}. ${whole_words}")
    elseif(NOT given_stamp MATCHES "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]\\.[0-9][0-9][0-9][0-9][0-9][0-9]$")
      set(refusal "version ${VERSION} is no version a build carries. ${whole_words}")
    elseif(commit AND NOT (given_stamp STREQUAL stamp AND given_short STREQUAL short))
      set(refusal "version ${VERSION} is not that of commit ${commit} (made ${stamp} UTC). ${whole_words}")
    elseif(least AND given_count LESS least)
      string(CONCAT refusal "version ${VERSION} counts ${given_count} commits in the history of commit ${commit}, and this "
                  "clone holds ${least} of them. ${whole_words}")
    elseif(position STREQUAL "after" AND given_sign STREQUAL "~")
      string(CONCAT refusal "version ${VERSION} is of a commit before the release ${RELEASE}, and the tag v${RELEASE} "
                  "precedes this commit: its version has +git. ${whole_words}")
    elseif(position STREQUAL "before" AND given_sign STREQUAL "+")
      if(tag_held)
        set(why "this commit comes before the tag v${RELEASE}, or beside it")
      else()
        set(why "packaging/changelog has no entry for ${RELEASE}, which the release commit adds, so no tag v${RELEASE} can precede this commit")
      endif()
      string(CONCAT refusal "version ${VERSION} is of a commit after the release ${RELEASE}, and ${why}: its version has ~git, "
                  "ordered before the release. ${whole_words}")
    else()
      set(version ${VERSION})
      if(NOT commit)
        seconds_of(${given_stamp} epoch)
      endif()
    endif()
  else()
    set(refusal "${VERSION} is no version a build of this program carries. ${whole_words}")
  endif()
elseif(own)
  set(version ${own})
else()
  # A build whose version this tree cannot prove says so: an unknown build
  # of the release line, ordered before the release, never the release.
  if(commit)
    set(version "${RELEASE}~unknown.${short}")
  else()
    set(version "${RELEASE}~unknown")
  endif()
  if(NOT refusal)
    set(refusal ${cannot})
    message(WARNING "This build carries version ${version}, an unknown build of ${RELEASE}, not the version a full clone "
                    "builds: ${cannot}")
  endif()
endif()

if(CHECK)
  file(WRITE ${OUTPUT_DIR}/refusal.txt "${refusal}")
elseif(VERSION AND refusal)
  message(FATAL_ERROR "${refusal}")
endif()

if(epoch STREQUAL "")
  # No commit: the time the person building sets for reproducible builds,
  # else the start of 1970, which is at least the same for every build.
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
  else()
    set(epoch 0)
  endif()
endif()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})

# file(CONFIGURE) rewrites a file only when its content changes.
file(CONFIGURE OUTPUT ${OUTPUT_DIR}/StationVersion.h @ONLY CONTENT [[
#pragma once

// Generated at each build from the source tree's history: only the files
// that include this header rebuild when the version changes.

/// The program's version, as the About line and the program log show it.
#define STATION_VERSION "@version@"
]])
file(CONFIGURE OUTPUT ${OUTPUT_DIR}/version.cmake @ONLY CONTENT [[
set(CPACK_PACKAGE_VERSION "@version@")
set(STATION_SOURCE_DATE_EPOCH "@epoch@")
]])

# The change log: a snapshot entry first when this is no release, stamped
# with the commit's time, then the releases as packaging/changelog keeps them.
set(log "")
if(NOT version STREQUAL RELEASE)
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  if(commit STREQUAL "")
    set(what "a source tree without history")
  else()
    set(what "commit ${commit}")
  endif()
  set(log "station (${version}) unstable; urgency=medium\n\n  * Build of ${what}.\n\n -- Hospital IT <it@hospital.invalid>  ${date}\n\n")
endif()
string(APPEND log "${releases}")
set(plain ${OUTPUT_DIR}/changelog)
set(old "")
if(EXISTS ${plain})
  file(READ ${plain} old)
endif()
if(NOT old STREQUAL log OR NOT EXISTS ${plain}.gz)
  file(WRITE ${plain} "${log}")
  # -n: no name and no time stamp in the compressed file, so one commit
  # always compresses to the same bytes.
  execute_process(COMMAND gzip -9nkf ${plain} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${plain}")
  endif()
endif()
