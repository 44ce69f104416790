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
file(GLOB STATION_SOUNDS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sounds/*.wav ${PROJECT_SOURCE_DIR}/sounds/*.mp3)
file(GLOB STATION_INSTALLED_LISTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/settings/debugger/*.ini)
install(FILES ${STATION_SOUNDS} ${STATION_INSTALLED_LISTS} DESTINATION ${STATION_DATA_DESTINATION})

# The desktop's menu entry and its icon.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/station.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/station.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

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
# reaches through ODBC at run time, which no linker sees.
set(CPACK_PACKAGE_NAME station)
set(CPACK_PACKAGE_VENDOR "Hospital IT")
set(CPACK_PACKAGE_CONTACT "Hospital IT <it@hospital.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Nursing-station client for the nurses of a hospital ward")
set(CPACK_PACKAGE_DESCRIPTION "The ward's patient list, each patient's workspace, requests, charges,
medicines, nursing records, results and discharges, on the hospital's SQL Server
(through unixODBC and FreeTDS) or on an embedded demo hospital.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.0)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A ward's computer runs the program, it does not debug it.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-odbc, qt6-qpa-plugins, libqt6multimedia6, unixodbc, tdsodbc, fonts-dejavu-core")
# dpkg keeps a computer's own settings file across upgrades and asks before
# replacing one the IT staff changed.
set(STATION_CONFFILES ${PROJECT_BINARY_DIR}/packaging/conffiles)
file(WRITE ${STATION_CONFFILES} "/etc/xdg/STATION/STATION.conf\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${STATION_CONFFILES})
include(CPack)
