# The Debian packages of `make package`: kestrova (the console, a launcher that
# gives each user a data folder of his own, a desktop entry and icon, the
# documents) and kestrova-sim (the instrument simulator, for demonstrations and
# training).
#
# CPack's DEB generator rather than debhelper: the build already knows every
# installed file and its place, dpkg-shlibdeps still derives the dependencies
# from the libraries the programs link, and there is no debian/ source tree to
# keep in step with the CMake files.
include(GNUInstallDirs)
set(kestrova_packaging ${PROJECT_SOURCE_DIR}/packaging/debian)
set(kestrova_package_staging ${PROJECT_BINARY_DIR}/debian-package)
set(kestrova_documents ${PROJECT_SOURCE_DIR}/assets/readme.txt ${PROJECT_SOURCE_DIR}/assets/produkt.txt
    ${PROJECT_SOURCE_DIR}/assets/licence.rtf)

# The program itself is not on the PATH: the launcher in bin/ starts it in
# the user's data folder, which it has to be started in.
install(TARGETS kestrova RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kestrova COMPONENT console)
install(PROGRAMS ${kestrova_packaging}/kestrova DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT console)
install(FILES ${kestrova_packaging}/kestrova.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT console)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.png RENAME kestrova.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps COMPONENT console)
# The launcher copies the documents from here: /usr/share/doc may be left out
# of an installation (dpkg's path-exclude), so a program never reads from it.
install(FILES ${kestrova_documents} DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrova COMPONENT console)
install(FILES ${kestrova_documents} ${kestrova_packaging}/README.Debian
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrova COMPONENT console)

install(TARGETS kestrova-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT simulator)

# Every package carries its manual page, its copyright file and the changelog,
# compressed the way Debian expects (gzip -9n: no name or time stamp inside).
file(READ ${PROJECT_SOURCE_DIR}/LICENSE kestrova_mit_text)
string(REGEX REPLACE "^MIT License\n\nCopyright[^\n]*\n\n" "" kestrova_mit_text "${kestrova_mit_text}")
string(REGEX REPLACE "\n\n" "\n.\n" kestrova_mit_text "${kestrova_mit_text}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" kestrova_mit_text " ${kestrova_mit_text}")
file(READ ${kestrova_packaging}/qt-notice.txt kestrova_qt_notice)
configure_file(${kestrova_packaging}/changelog ${kestrova_package_staging}/changelog @ONLY)
execute_process(COMMAND gzip -9nc INPUT_FILE ${kestrova_package_staging}/changelog
                OUTPUT_FILE ${kestrova_package_staging}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
foreach(package_and_component "kestrova;console" "kestrova-sim;simulator")
  list(GET package_and_component 0 package)
  list(GET package_and_component 1 component)
  configure_file(${kestrova_packaging}/${package}.1 ${kestrova_package_staging}/${package}.1 @ONLY)
  execute_process(COMMAND gzip -9nc INPUT_FILE ${kestrova_package_staging}/${package}.1
                  OUTPUT_FILE ${kestrova_package_staging}/${package}.1.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${kestrova_package_staging}/${package}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT ${component})
  set(notice "")
  if(package STREQUAL "kestrova")
    set(notice "${kestrova_qt_notice}")
  endif()
  file(WRITE ${kestrova_package_staging}/${package}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: kestrova
Upstream-Contact: Kestrova developers <kestrova@example.org>
Source: kestrova-${PROJECT_VERSION}.tar.gz, delivered beside this package
${notice}
Files: *
Copyright: 2026 The Kestrova developers
License: Expat

License: Expat
${kestrova_mit_text}")
  install(FILES ${kestrova_package_staging}/${package}/copyright ${kestrova_package_staging}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL console simulator)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kestrova developers <kestrova@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_CONSOLE_PACKAGE_NAME kestrova)
# What the linked libraries do not name: the X11 platform plugin that shows
# the windows, and the SQLite driver of the test archive on the desk.
set(CPACK_DEBIAN_CONSOLE_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
# A station's shared archive server, Qt's own dialogs in Russian, the
# documents opened in the desktop's viewer, and the fonts the reports are laid
# out with.
set(CPACK_DEBIAN_CONSOLE_PACKAGE_RECOMMENDS
    "libqt6sql6-psql, qt6-translations-l10n, xdg-utils, fonts-dejavu-core, fonts-liberation2")
set(CPACK_DEBIAN_CONSOLE_PACKAGE_CONTROL_EXTRA ${kestrova_packaging}/postinst)
set(CPACK_COMPONENT_CONSOLE_DESCRIPTION
    "operator console for a diesel-exhaust smoke opacity meter
Finds the opacity meter on a serial port, shows its live readings, runs the
zero setting and the free-acceleration and maximum-speed tests with live
traces, and writes, saves and prints the report and the chart. Every finished
test is kept in a tamper-evident archive.")

set(CPACK_DEBIAN_SIMULATOR_PACKAGE_NAME kestrova-sim)
set(CPACK_COMPONENT_SIMULATOR_DESCRIPTION
    "smoke opacity meter simulator for the Kestrova console
Answers like the opacity meter on a pseudo-terminal, so that the console can be
shown and learnt without an instrument: live readings, zero setting, both test
cycles with chosen results, and faults of the line on request.")

# cpack packs at a time of its own: each package's members carry the build's
# moment instead (cmake/Reproducible.cmake), unless the environment names one.
if(KESTROVA_SOURCE_DATE_EPOCH)
  file(WRITE ${kestrova_package_staging}/cpack-project-config.cmake
       "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
       "  set(ENV{SOURCE_DATE_EPOCH} ${KESTROVA_SOURCE_DATE_EPOCH})\n"
       "endif()\n")
  set(CPACK_PROJECT_CONFIG_FILE ${kestrova_package_staging}/cpack-project-config.cmake)
endif()
include(CPack)
