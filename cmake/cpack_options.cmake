# Read by cpack for each generator. The archive is the relocatable program
# folder exactly as the build staged it (executable, menu/, games/), to unpack
# and run anywhere; only the Debian package gets the installed layout with
# its link, desktop entry, icons and manual page.
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_INSTALL_CMAKE_PROJECTS "")
  set(CPACK_INSTALLED_DIRECTORIES "${CPACK_POCKET_DIST_DIR};.")
endif()
