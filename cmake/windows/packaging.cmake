# The Windows packages (make package-windows, target package_windows): the
# staged program folder as a zip, and a 64-bit NSIS installer of the same
# files, both in packages/ of this build. make_packages.cmake does the work
# when the target runs; here it is only told the names, version and tools.
set(POCKET_WINDOWS_PACKAGE_DIR ${CMAKE_BINARY_DIR}/packages)
find_program(POCKET_MAKENSIS makensis)
if(NOT POCKET_MAKENSIS)
  message(STATUS "makensis not found: package_windows will fail (scripts/install-deps --windows installs NSIS)")
endif()

add_custom_target(package_windows
  COMMAND ${CMAKE_COMMAND}
          -DDIST=${POCKET_DIST_DIR}
          -DWORK=${CMAKE_BINARY_DIR}/package-windows
          -DOUT=${POCKET_WINDOWS_PACKAGE_DIR}
          -DVERSION=${PROJECT_VERSION}
          -DVERSION_QUAD=${POCKET_VERSION_QUAD}
          -DPRODUCT=${POCKET_PRODUCT_NAME}
          -DPUBLISHER=${POCKET_PUBLISHER}
          -DCOPYRIGHT=${POCKET_COPYRIGHT}
          -DICON=${POCKET_ICON_FILE}
          -DSTRIP=${CMAKE_STRIP}
          -DMAKENSIS=${POCKET_MAKENSIS}
          -DNSI=${CMAKE_CURRENT_LIST_DIR}/installer.nsi
          -P ${CMAKE_CURRENT_LIST_DIR}/make_packages.cmake
  COMMENT "Making the Windows zip and installer in ${POCKET_WINDOWS_PACKAGE_DIR}"
  VERBATIM)
add_dependencies(package_windows pocket-pastimes stage_menu stage_games stage_licences)
