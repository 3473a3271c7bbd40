# Installing and packaging. The program folder (executable, menu/, games/)
# is installed whole under one directory, because the menu finds its art next
# to itself; a link in bin/ starts it, and a desktop entry, icons and a manual
# page make it a program like any other. CPack turns that into a Debian
# package, and the staged program folder itself into a .tar.gz.
include(GNUInstallDirs)

set(POCKET_INSTALL_DIR "lib/pocket-pastimes" CACHE STRING
  "Where the program folder is installed; relative paths are under the prefix")
set(POCKET_PACKAGE_MAINTAINER "Pocket Pastimes <packages@pocketpastimes.example>" CACHE STRING
  "Maintainer named in the Debian package")

set(POCKET_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/assets/desktop)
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
  file(RELATIVE_PATH link_target /${CMAKE_INSTALL_BINDIR} /${POCKET_INSTALL_DIR}/pocket-pastimes)
endif()
file(MAKE_DIRECTORY ${POCKET_LINK_DIR})
file(CREATE_LINK ${link_target} ${POCKET_LINK_DIR}/pocket-pastimes SYMBOLIC)
install(FILES ${POCKET_LINK_DIR}/pocket-pastimes DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${POCKET_DESKTOP_DIR}/pocket-pastimes.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/icons/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Manual pages of games live in section 6, compressed as Debian expects.
configure_file(${POCKET_DESKTOP_DIR}/pocket-pastimes.6.in ${CMAKE_BINARY_DIR}/pocket-pastimes.6 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/pocket-pastimes.6.gz
  COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/pocket-pastimes.6
  DEPENDS ${CMAKE_BINARY_DIR}/pocket-pastimes.6
  VERBATIM)
add_custom_target(manual_page ALL DEPENDS ${CMAKE_BINARY_DIR}/pocket-pastimes.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/pocket-pastimes.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME pocket-pastimes)
set(CPACK_PACKAGE_VENDOR "Pocket Pastimes")
set(CPACK_PACKAGE_CONTACT ${POCKET_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "festival menu of ten mini games")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES TRUE)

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
set(CPACK_DEBIAN_PACKAGE_DEPENDS xdg-utils)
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
