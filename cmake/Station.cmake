# station_add_library(<name> PCH NONE|CORE|GUI SOURCES ... DEPS ...)
# One static library of the program (shared with STATION_SHARED_LIBS), with
# our warnings and the src/ include root. The libraries of many forms precompile the Qt headers (GUI); for the
# platform layers, with a handful of files each, building a header of
# 150-200 MB costs more than it saves (measured), so they take NONE.
function(station_add_library name)
  cmake_parse_arguments(ARG "" "PCH" "SOURCES;DEPS" ${ARGN})
  if(STATION_SHARED_LIBS)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${STATION_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  station_use_pch(${name} ${ARG_PCH})
endfunction()

# station_use_pch(<target> CORE|GUI|TEST)
function(station_use_pch target kind)
  if(NOT STATION_PCH OR kind STREQUAL "NONE")
    return()
  endif()
  string(TOLOWER ${kind} lower)
  string(SUBSTRING ${lower} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${lower} 1 -1 rest)
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/Station${first}${rest}Pch.h)
endfunction()
