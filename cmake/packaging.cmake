# Installing and packaging. The program folder (executable, menu/, games/)
# is installed whole under one directory, because the menu finds its art next
# to itself; a link in games/ starts it, and a desktop entry with its AppStream
# metadata, icons and a manual page make it a program like any other. CPack
# turns that into a Debian package, and the staged program folder itself into
# a .tar.gz.
include(GNUInstallDirs)

# Debian's layout for games: the command in /usr/games, and the program
# folder, which holds executables, under /usr/lib/games (see the README).
set(POCKET_INSTALL_DIR "lib/games/pocket-pastimes" CACHE STRING
  "Where the program folder is installed; relative paths are under the prefix")
set(POCKET_COMMAND_DIR "games" CACHE STRING
  "Where the command (a link to the program) is installed, under the prefix")
set(POCKET_PACKAGE_MAINTAINER "Pocket Pastimes <packages@pocketpastimes.example>" CACHE STRING
  "Maintainer named in the Debian package")

set(POCKET_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/assets/desktop)
set(POCKET_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)
# The application's id: the project's domain reversed. The desktop entry and
# the AppStream metadata are named after it.
set(POCKET_APP_ID example.pocketpastimes.PocketPastimes)
# The menu font is PT Sans Bold, which Debian packages: the Debian package
# links to that file rather than carrying a copy (see finish_package.cmake).
set(POCKET_FONT_PACKAGE fonts-paratype)
set(POCKET_FONT_SYSTEM_FILE /usr/share/fonts/truetype/paratype/PTS75F.ttf)
set(POCKET_LINK_DIR ${CMAKE_BINARY_DIR}/install-link)

install(TARGETS pocket-pastimes RUNTIME DESTINATION ${POCKET_INSTALL_DIR})
install(DIRECTORY ${POCKET_DIST_DIR}/menu ${POCKET_DIST_DIR}/games
  DESTINATION ${POCKET_INSTALL_DIR} USE_SOURCE_PERMISSIONS)

# A relative link keeps the installed tree movable: it works the same in a
# staging root, an extracted package and the real /usr. The program resolves
# the link to find its folder.
if(IS_ABSOLUTE ${POCKET_INSTALL_DIR})
  set(link_target ${POCKET_INSTALL_DIR}/pocket-pastimes)
else()
  file(RELATIVE_PATH link_target /${POCKET_COMMAND_DIR} /${POCKET_INSTALL_DIR}/pocket-pastimes)
endif()
file(MAKE_DIRECTORY ${POCKET_LINK_DIR})
file(CREATE_LINK ${link_target} ${POCKET_LINK_DIR}/pocket-pastimes SYMBOLIC)
install(FILES ${POCKET_LINK_DIR}/pocket-pastimes DESTINATION ${POCKET_COMMAND_DIR})

install(FILES ${POCKET_DESKTOP_DIR}/${POCKET_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/icons/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)

configure_file(${POCKET_DESKTOP_DIR}/${POCKET_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${POCKET_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${POCKET_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The copyright file in Debian's machine-readable format, and the changelog,
# compressed as Debian expects.
set(POCKET_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pocket-pastimes)
configure_file(${POCKET_DEBIAN_DIR}/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
configure_file(${POCKET_DEBIAN_DIR}/changelog ${CMAKE_BINARY_DIR}/changelog COPYONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
  DESTINATION ${POCKET_DOC_DIR})

# Manual pages of games live in section 6. It and the changelog are
# compressed as Debian expects.
configure_file(${POCKET_DESKTOP_DIR}/pocket-pastimes.6.in ${CMAKE_BINARY_DIR}/pocket-pastimes.6 @ONLY)
foreach(page pocket-pastimes.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${page}.gz
    COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/${page}
    DEPENDS ${CMAKE_BINARY_DIR}/${page}
    VERBATIM)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/pocket-pastimes.6.gz
  ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/pocket-pastimes.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME pocket-pastimes)
set(CPACK_PACKAGE_VENDOR "Pocket Pastimes")
set(CPACK_PACKAGE_CONTACT ${POCKET_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "festival menu of ten mini games")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_GENERATOR DEB TGZ)
# Both packages are stripped and the Debian one gets its font link in
# finish_package.cmake, on the staged files.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/finish_package.cmake)
set(CPACK_POCKET_STRIP ${CMAKE_STRIP})
set(CPACK_POCKET_FONT_IN_PACKAGE ${POCKET_INSTALL_DIR}/menu/trebucbd.ttf)
set(CPACK_POCKET_FONT_SYSTEM_FILE ${POCKET_FONT_SYSTEM_FILE})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${POCKET_WEB_PAGE})
set(CPACK_PACKAGE_DESCRIPTION "Festival of Pocket Pastimes! opens a fairground window with a column
of ten mini games. Choosing one shows its preview and description;
Launch Game! starts it from its own folder, and H opens its help page.")
# The library dependencies are read off the binaries by dpkg-shlibdeps; the
# menu also hands help pages and the share address to xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, ${POCKET_FONT_PACKAGE}")
# SDL draws the box for a failed start with X core fonts: without them a
# person who started the menu from the desktop would see nothing. Debian's
# policy lets a package recommend X fonts but not depend on them (they are
# the X server's, which may be another machine's); apt installs what is
# recommended unless told not to.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xfonts-base)

# The .tar.gz is the ready-to-run program folder as staged by the build,
# not the installed tree: see cpack_options.cmake.
set(CPACK_POCKET_DIST_DIR ${POCKET_DIST_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_options.cmake)

include(CPack)
