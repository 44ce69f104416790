# cmake -DSOURCE_DIR=... -DRELEASE=x.y.z -DOUTPUT_DIR=... [-DCOMMIT=...] [-DVERSION=...] -P StationVersion.cmake
#
# The version a build carries, worked out from the source tree's git history
# at each build (so a build folder that moves on to a newer commit says so)
# and written only when it changed, so that nothing rebuilds for an unchanged
# one. RELEASE is the version CMakeLists.txt sets:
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
#   VERSION                          given by the person building (a tree
#                                    without git history, which has no
#                                    commit to tell its place; scripts/package
#                                    refuses one without it); the time stamp
#                                    is then SOURCE_DATE_EPOCH's
#   x.y.z                            a tree without git history and no
#                                    VERSION (a developer's build)
# Everything here is taken from the commit, never from the clock, so that two
# builds of one commit are the same package. COMMIT (HEAD by default) names
# another commit, for scripts/test-installed to compare versions.
#
# Writes into OUTPUT_DIR:
#   StationVersion.h   STATION_VERSION for the program (About, the log)
#   version.cmake      the package's version and time stamp, read by CPack
#   changelog.gz       the package's change log (Debian format): the
#                      releases of packaging/changelog, after a snapshot
#                      entry for a build between releases

cmake_minimum_required(VERSION 3.25)

if(NOT COMMIT)
  set(COMMIT HEAD)
endif()
set(version ${RELEASE})
set(commit "")
set(epoch "")
find_package(Git QUIET)
if(VERSION)
  set(version ${VERSION})
elseif(GIT_FOUND AND EXISTS ${SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} log -1 --format=%H%n%ct ${COMMIT}
                  OUTPUT_VARIABLE head RESULT_VARIABLE failed ERROR_VARIABLE refusal
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    # git's own words (a clone another user owns: "dubious ownership"): the
    # build then carries the bare release, which it is not.
    message(WARNING "git cannot read the history of ${SOURCE_DIR}; the build carries version ${RELEASE} "
                    "without its commit:\n${refusal}")
  else()
    string(REPLACE "\n" ";" head "${head}")
    list(GET head 0 commit)
    list(GET head 1 epoch)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} tag --points-at ${COMMIT}
                    OUTPUT_VARIABLE tags ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REPLACE "\n" ";" tags "${tags}")
    if(NOT "v${RELEASE}" IN_LIST tags)
      # Released already when its tag exists anywhere in the history.
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse -q --verify "refs/tags/v${RELEASE}"
                      RESULT_VARIABLE unreleased OUTPUT_QUIET ERROR_QUIET)
      if(unreleased)
        set(after "~")
      else()
        set(after "+")
      endif()
      set(ENV{SOURCE_DATE_EPOCH} ${epoch})
      string(TIMESTAMP stamp "%Y%m%d.%H%M%S" UTC)
      string(SUBSTRING ${commit} 0 7 short)
      # Two commits of one second (a merge made just after its branch's
      # last commit) order by their place in the history: a commit has more
      # commits behind it than any of its parents.
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-list --count ${COMMIT}
                      OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      set(version "${RELEASE}${after}git${stamp}.${count}.${short}")
    endif()
  endif()
endif()
if(epoch STREQUAL "")
  # No history: the time the person building sets for reproducible builds,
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
