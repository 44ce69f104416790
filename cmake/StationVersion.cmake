# cmake -DSOURCE_DIR=... -DRELEASE=x.y.z -DOUTPUT_DIR=... [-DCOMMIT=...] [-DVERSION=...] [-DCHECK=ON]
#     -P StationVersion.cmake
#
# The version a build carries, worked out from the source tree's git history
# at each build (so a build folder that moves on to a newer commit says so)
# and written only when it changed, so that nothing rebuilds for an unchanged
# one. One commit has one version, whatever tree it is built from. RELEASE
# is the version CMakeLists.txt sets:
#   x.y.z                            the commit tagged vx.y.z (the release)
#   x.y.z~gitYYYYMMDD.HHMMSS.N.abcdef0 a commit before x.y.z is released (no
#                                    tag vx.y.z yet): the release commit
#                                    built before its tag, ordered before
#                                    x.y.z, so that the release still
#                                    installs over it
#   x.y.z+gitYYYYMMDD.HHMMSS.N.abcdef0 a commit after release x.y.z (the tag
#                                    exists): ordered after x.y.z
# Either way the commit time (UTC), the number of commits in its history (N)
# and the commit follow, ordered after every earlier build of the same line.
#
# A tree that holds less than the whole history cannot count N, nor always
# tell a release's tag: a shallow clone (git clone --depth) and a tree
# exported without its history (git archive, whose packaging/source-commit
# names the commit, its time and the tags on it). Such a tree builds the
# release when it shows that release's tag on its commit; otherwise it takes
# VERSION, the whole version a full clone of the commit prints
# (scripts/package --print-version there), checked against what the tree
# does know: the release line, the commit's time and name, a tag. A bare
# release number is refused for a commit not shown to be that release: a
# package called x.y.z that is not x.y.z would hold back every later build
# as a downgrade and swallow the real release. A full clone takes no other
# version than its own.
#   x.y.z                            a tree that cannot tell and no VERSION
#                                    (a developer's build); CHECK (what
#                                    scripts/package asks) refuses it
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
set(tagged NO)     # the commit carries the tag v<RELEASE>
set(released "")   # the tag v<RELEASE> exists: YES, NO, or "" (cannot tell)
set(count "")
set(refusal "")

find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} log -1 --format=%H%n%ct ${COMMIT}
                  OUTPUT_VARIABLE head RESULT_VARIABLE failed ERROR_VARIABLE git_refusal
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    # git's own words (a clone another user owns: "dubious ownership"): the
    # build then carries the bare release, which it is not.
    message(WARNING "git cannot read the history of ${SOURCE_DIR}; the build carries version ${RELEASE} "
                    "without its commit:\n${git_refusal}")
    set(refusal "git cannot read the history of ${SOURCE_DIR}, which gives the package its version:\n${git_refusal}")
  else()
    string(REPLACE "\n" ";" head "${head}")
    list(GET head 0 commit)
    list(GET head 1 epoch)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --is-shallow-repository
                    OUTPUT_VARIABLE is_shallow ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(is_shallow STREQUAL "true")
      set(tree shallow)
    else()
      set(tree history)
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} tag --points-at ${COMMIT}
                    OUTPUT_VARIABLE tags ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REPLACE "\n" ";" tags "${tags}")
    if("v${RELEASE}" IN_LIST tags)
      set(tagged YES)
    endif()
    # Released already when its tag exists anywhere in the history; a
    # shallow clone may lack a tag of a commit it does not hold.
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse -q --verify "refs/tags/v${RELEASE}"
                    RESULT_VARIABLE unreleased OUTPUT_QUIET ERROR_QUIET)
    if(NOT unreleased)
      set(released YES)
    elseif(tree STREQUAL "history")
      set(released NO)
    endif()
    # Two commits of one second (a merge made just after its branch's
    # last commit) order by their place in the history: a commit has more
    # commits behind it than any of its parents.
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-list --count ${COMMIT}
                    OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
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
      set(tagged YES)
      set(released YES)
    endif()
  endif()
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

set(own "")
if(commit)
  stamp_of(${epoch} stamp)
  string(SUBSTRING ${commit} 0 7 short)
  if(tagged)
    set(own ${RELEASE})
  elseif(tree STREQUAL "history")
    if(released)
      set(own "${RELEASE}+git${stamp}.${count}.${short}")
    else()
      set(own "${RELEASE}~git${stamp}.${count}.${short}")
    endif()
  endif()
endif()

# What IT is told where the tree cannot tell its version: the version a full
# clone builds, as far as this tree knows it, and where to get the rest.
if(commit)
  if(released)
    set(form "${RELEASE}+git${stamp}.N.${short}")
  else()
    set(form "${RELEASE}~git${stamp}.N.${short} (+git in place of ~git once v${RELEASE} is tagged)")
  endif()
  string(CONCAT whole "The version a full clone of commit ${commit} builds is ${form}, N the number of commits in its history; "
            "a full clone prints it whole: scripts/package --print-version. Give that: scripts/package --version VERSION")
else()
  string(CONCAT whole "The version is the one a full clone of the commit builds, ${RELEASE}~gitYYYYMMDD.HHMMSS.N.abcdef0 "
            "(+git once v${RELEASE} is tagged, ${RELEASE} for the tagged commit); a full clone prints it: "
            "scripts/package --print-version. Give that: scripts/package --version VERSION")
endif()
if(tree STREQUAL "shallow")
  string(CONCAT cannot "this clone is shallow (git clone --depth): it holds only part of the history, which gives the package its "
             "version. Fetch the rest, git fetch --unshallow --tags, or give the version. ${whole}")
elseif(tree STREQUAL "exported")
  string(CONCAT cannot "this source tree was exported without its history (git archive), which gives the package its version. "
             "Build from a clone, or give the version. ${whole}")
else()
  string(CONCAT cannot "this source tree has no git history to take the version from. Build from a clone, or give the version. "
             "${whole}")
endif()

if(VERSION AND NOT refusal)
  if(own)
    if(VERSION STREQUAL own)
      set(version ${own})
    elseif(tree STREQUAL "history")
      set(refusal "version ${VERSION} is not this commit's: its history makes it ${own}, which it carries without --version")
    else()
      set(refusal "version ${VERSION} is not this commit's: it is the release ${own}, tagged v${own}")
    endif()
  elseif(VERSION STREQUAL RELEASE)
    # A bare release number for a tree not shown to be that release.
    if(commit)
      set(refusal "version ${VERSION} is the release ${RELEASE}, and commit ${commit} is not tagged v${RELEASE}. ${whole}")
    else()
      string(CONCAT refusal "version ${VERSION} is the release ${RELEASE}, and this tree cannot show it is that release: export "
                  "the release from its tag (git archive v${RELEASE}), whose tree says so, or build it from a clone. ${whole}")
    endif()
  elseif(VERSION MATCHES "^([0-9.]+)([~+])git([0-9]+\\.[0-9]+)\\.([0-9]+)\\.([0-9a-f]+)$")
    set(given_release ${CMAKE_MATCH_1})
    set(given_sign ${CMAKE_MATCH_2})
    set(given_stamp ${CMAKE_MATCH_3})
    set(given_short ${CMAKE_MATCH_5})
    if(NOT given_release STREQUAL RELEASE)
      set(refusal "version ${VERSION} is a build of ${given_release}, and this tree heads for ${RELEASE}. ${whole}")
    elseif(NOT given_stamp MATCHES "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]\\.[0-9][0-9][0-9][0-9][0-9][0-9]$")
      set(refusal "version ${VERSION} is no version a build carries. ${whole}")
    elseif(commit AND NOT (given_stamp STREQUAL stamp AND given_short STREQUAL short))
      set(refusal "version ${VERSION} is not that of commit ${commit} (made ${stamp} UTC). ${whole}")
    elseif(released AND given_sign STREQUAL "~")
      string(CONCAT refusal "version ${VERSION} is of a commit before the release ${RELEASE}, whose tag v${RELEASE} this tree "
                  "holds: a later commit's version has +git. ${whole}")
    else()
      set(version ${VERSION})
      if(NOT commit)
        seconds_of(${given_stamp} epoch)
      endif()
    endif()
  else()
    set(refusal "${VERSION} is no version a build of this program carries. ${whole}")
  endif()
elseif(own)
  set(version ${own})
elseif(NOT refusal)
  set(refusal ${cannot})
  if(tree STREQUAL "shallow")
    message(WARNING "This build carries version ${RELEASE}, not the one a full clone builds: ${cannot}")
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
file(READ ${SOURCE_DIR}/packaging/changelog releases)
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
