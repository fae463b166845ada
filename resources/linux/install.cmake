# Installing the program the way a Linux desktop expects it, and the Debian
# package made from the same rules (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)

# The program's name towards the desktop: its menu entry, icon and metainfo.
set(ZK_APP_ID io.github.zorkubik.Zorkubik)
# A game goes to the prefix's games/ folder (/usr/games), as Debian has it.
set(ZK_INSTALL_GAMESDIR games CACHE STRING "Where the executable is installed, relative to the prefix")
set(ZK_INSTALL_FULL_GAMESDIR ${CMAKE_INSTALL_PREFIX}/${ZK_INSTALL_GAMESDIR})
set(ZK_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/zorkubik)

if(NOT TARGET zorkubik)
  return()
endif()

target_compile_definitions(zk_qt PRIVATE ZK_APP_ID="${ZK_APP_ID}")
# The installed executable keeps its files in the player's data folder; it
# knows itself by the folder it runs from.
target_compile_definitions(zorkubik PRIVATE ZK_INSTALLED_BINDIR="${ZK_INSTALL_FULL_GAMESDIR}")

set(ZK_LINUX ${CMAKE_SOURCE_DIR}/resources/linux)
set(ZK_DESKTOP_FILE ${CMAKE_BINARY_DIR}/${ZK_APP_ID}.desktop)
set(ZK_METAINFO_FILE ${CMAKE_BINARY_DIR}/${ZK_APP_ID}.metainfo.xml)
configure_file(${ZK_LINUX}/zorkubik.desktop.in ${ZK_DESKTOP_FILE} @ONLY)
configure_file(${ZK_LINUX}/zorkubik.metainfo.xml.in ${ZK_METAINFO_FILE} @ONLY)

# The manual page, with the build's version, and the package's changelog,
# compressed as Debian wants them (no name or time stamp in the gzip header).
configure_file(${ZK_LINUX}/zorkubik.6 ${CMAKE_BINARY_DIR}/zorkubik.6 @ONLY)
set(ZK_MANPAGE ${CMAKE_BINARY_DIR}/zorkubik.6.gz)
# The same page in Russian, the language of the game and of --help.
configure_file(${ZK_LINUX}/zorkubik.ru.6 ${CMAKE_BINARY_DIR}/man-ru/zorkubik.6 @ONLY)
set(ZK_MANPAGE_RU ${CMAKE_BINARY_DIR}/man-ru/zorkubik.6.gz)
set(ZK_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${ZK_MANPAGE}
  COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${CMAKE_BINARY_DIR}/zorkubik.6 ${ZK_MANPAGE}
  DEPENDS ${CMAKE_BINARY_DIR}/zorkubik.6
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_command(OUTPUT ${ZK_MANPAGE_RU}
  COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${CMAKE_BINARY_DIR}/man-ru/zorkubik.6 ${ZK_MANPAGE_RU}
  DEPENDS ${CMAKE_BINARY_DIR}/man-ru/zorkubik.6
  COMMENT "Compressing the Russian manual page"
  VERBATIM)
add_custom_command(OUTPUT ${ZK_CHANGELOG}
  COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${ZK_LINUX}/changelog.Debian ${ZK_CHANGELOG}
  DEPENDS ${ZK_LINUX}/changelog.Debian
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(manpage ALL DEPENDS ${ZK_MANPAGE} ${ZK_MANPAGE_RU} ${ZK_CHANGELOG})

install(TARGETS zorkubik RUNTIME DESTINATION ${ZK_INSTALL_GAMESDIR})
install(FILES ${ZK_LINUX}/copyright ${ZK_CHANGELOG} DESTINATION ${ZK_DOCDIR})
install(FILES ${ZK_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZK_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/zorkubik-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${ZK_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/zorkubik.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${ZK_APP_ID}.svg)
install(FILES ${ZK_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${ZK_MANPAGE_RU} DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man6)

# The installed files as a desktop's tools read them.
find_program(ZK_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(ZK_APPSTREAMCLI appstreamcli)
if(ZK_DESKTOP_FILE_VALIDATE AND ZK_APPSTREAMCLI)
  add_test(NAME installed_files_are_valid
    COMMAND bash ${ZK_LINUX}/check_install.sh ${CMAKE_BINARY_DIR} ${ZK_APP_ID})
else()
  message(STATUS "desktop-file-utils or appstream missing: the installed files are not checked")
endif()

# The Debian package: zorkubik_<version>_amd64.deb, its dependencies
# computed from the libraries the executable uses.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorkubik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The Debian revision of the package, as its changelog names it. The
# changelog's newest entry must be this very version, so that a new version
# of the project cannot ship a package whose changelog says otherwise.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
file(STRINGS ${ZK_LINUX}/changelog.Debian ZK_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT ZK_CHANGELOG_TOP MATCHES "^zorkubik \\(${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}\\) ")
  message(FATAL_ERROR "resources/linux/changelog.Debian begins with '${ZK_CHANGELOG_TOP}', "
                      "not with version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
endif()
set(CPACK_PACKAGE_CONTACT "Zorkubik developers <zorkubik@zorkubik.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memory game: put your cube where the last red cube stood")
set(CPACK_PACKAGE_DESCRIPTION
  "Red cubes appear one per second at random cells of a white field, blue noise\n"
  "wipes it, and the player must put a cube of their own exactly where the last\n"
  "cube stood. The interface is Russian.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
