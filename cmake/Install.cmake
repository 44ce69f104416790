# What `cmake --install` puts on a ward's computer, and the Debian package
# CPack builds from it (`cpack -G DEB` in the build folder; scripts/package
# does both). The program in bin; everything it reads at run time in
# share/station, where the program finds it relative to its own folder; the
# computer-wide settings under /etc/xdg.

install(TARGETS station RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The report definitions, the shipped defaults, and beside them (the
# program's folder, as in the build tree) the notification sounds and the
# debugger's lists of what the program calls.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/reports/ DESTINATION ${STATION_DATA_DESTINATION}/reports
        FILES_MATCHING PATTERN "*.json")
install(FILES ${PROJECT_SOURCE_DIR}/settings/defaults.ini DESTINATION ${STATION_DATA_DESTINATION}/settings)
file(GLOB STATION_SOUNDS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sounds/*.wav)
install(FILES ${STATION_SOUNDS} ${STATION_DEBUGGER_LISTS} DESTINATION ${STATION_DATA_DESTINATION})

# The desktop's menu entry, its icon, the software centre's description, the
# manual page, and the copyright and change log Debian keeps with every
# package. The compressed files are made without a name or time stamp
# (gzip -n), so that one commit always makes the same bytes.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/station.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/station.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lan.hospital.station.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/generated/station.1.gz
  COMMAND gzip -9n < ${PROJECT_SOURCE_DIR}/packaging/station.1 > ${PROJECT_BINARY_DIR}/generated/station.1.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/station.1)
add_custom_target(station_manual DEPENDS ${PROJECT_BINARY_DIR}/generated/station.1.gz)
add_dependencies(station station_manual)
install(FILES ${PROJECT_BINARY_DIR}/generated/station.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/generated/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/station)

# The computer-wide settings file (Qt's system scope for the program's
# settings). A program installed under a usr folder (/usr, or CPack's
# staging of it) has it in the etc folder beside that one, /etc/xdg for the
# package, where the program reads it; under any other prefix (/opt/station,
# /usr/local) in <prefix>/etc/xdg. Either way the install writes nothing
# outside its own tree. The prefix is the one of the install itself
# (`cmake --install --prefix`, or CPack's), not the configured one.
set(STATION_CONF ${PROJECT_SOURCE_DIR}/packaging/STATION.conf)
set(station_install_conf [[
  if(CMAKE_INSTALL_PREFIX MATCHES "/usr/*$")
    get_filename_component(station_etc "${CMAKE_INSTALL_PREFIX}/../etc" ABSOLUTE)
  else()
    set(station_etc "${CMAKE_INSTALL_PREFIX}/etc")
  endif()
  file(INSTALL "@STATION_CONF@" DESTINATION "${station_etc}/xdg/STATION")
]])
string(CONFIGURE "${station_install_conf}" station_install_conf @ONLY)
install(CODE "${station_install_conf}")

# The Debian package. Its dependencies are the libraries the program links
# (found by dpkg-shlibdeps) and what Qt loads as plugins or the program
# reaches through ODBC at run time, which no linker sees. Qt's platform
# plug-ins for the desktop (and the headless one the tests use) come with
# libqt6gui6. The sounds play through the desktop's sound server, which a
# computer without one does without (the program is then silent).
set(CPACK_PACKAGE_NAME station)
set(CPACK_PACKAGE_VENDOR "Hospital IT")
set(CPACK_PACKAGE_CONTACT "Hospital IT <it@hospital.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Nursing-station client for the nurses of a hospital ward")
set(CPACK_PACKAGE_DESCRIPTION "The ward's patient list, each patient's workspace, requests, charges,
medicines, nursing records, results and discharges, on the hospital's SQL
Server (through unixODBC and FreeTDS) or on an embedded demo hospital.")
# The version and the time stamp of the commit built, worked out at each build
# (cmake/StationVersion.cmake); CPack reads them when it makes the package.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(STATION_CPACK_PROJECT ${PROJECT_BINARY_DIR}/packaging/CPackProject.cmake)
file(WRITE ${STATION_CPACK_PROJECT} "include(\"${PROJECT_BINARY_DIR}/generated/version.cmake\")
set(ENV{SOURCE_DATE_EPOCH} \"\${STATION_SOURCE_DATE_EPOCH}\")
")
set(CPACK_PROJECT_CONFIG_FILE ${STATION_CPACK_PROJECT})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A ward's computer runs the program, it does not debug it.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-odbc, unixodbc, tdsodbc, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pipewire-pulse | pulseaudio")
# Folders and files as Debian has them, whatever the umask of the computer
# that builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# dpkg keeps a computer's own settings file across upgrades and asks before
# replacing one the IT staff changed.
set(STATION_CONFFILES ${PROJECT_BINARY_DIR}/packaging/conffiles)
file(WRITE ${STATION_CONFFILES} "/etc/xdg/STATION/STATION.conf\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${STATION_CONFFILES})
include(CPack)
