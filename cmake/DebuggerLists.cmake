# cmake -DOBJECTS=db/server-objects.tsv -DOUTPUT_DIR=... -P DebuggerLists.cmake
#
# The installation check's lists (the debugger's "Missing SP" and "Missing
# TB"): for each database it checks, SP<database>.ini names every stored
# procedure and tb<database>.ini every table (not the views, which the
# catalogue of tables does not hold) that db/server-objects.tsv,
# the one list of what the program calls, gives that database. Made from
# that list at each build, so that the check never misses an object the
# program calls, nor names one it does not. One name a line, CRLF ended,
# as the hospital's list files are; a file is written only when it changes.

cmake_minimum_required(VERSION 3.25)

# The databases the debugger offers (frmDebug::databases).
set(databases SCHEDULE STATION PATIENT_DATA)

file(STRINGS ${OBJECTS} lines ENCODING UTF-8)
foreach(database IN LISTS databases)
  set(procedures "")
  set(tables "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^${database}\t(procedure|table)\t([^\t]+)\t")
      if(CMAKE_MATCH_1 STREQUAL "procedure")
        string(APPEND procedures "${CMAKE_MATCH_2}\r\n")
      else()
        string(APPEND tables "${CMAKE_MATCH_2}\r\n")
      endif()
    endif()
  endforeach()
  foreach(kind IN ITEMS SP tb)
    if(kind STREQUAL "SP")
      set(content "${procedures}")
    else()
      set(content "${tables}")
    endif()
    if(content STREQUAL "")
      message(FATAL_ERROR "${OBJECTS} names no ${kind} object of ${database}")
    endif()
    set(file ${OUTPUT_DIR}/${kind}${database}.ini)
    set(old "")
    if(EXISTS ${file})
      file(READ ${file} old)
    endif()
    if(NOT old STREQUAL content)
      file(WRITE ${file} "${content}")
    endif()
  endforeach()
endforeach()
