# The Windows packages (make package-windows, target package_windows): the
# staged program folder as a zip, and a 64-bit NSIS installer of the same
# files, both in packages/ of this build. make_packages.cmake does the work
# when the target runs; here it is only told the names, version and tools.
set(POCKET_WINDOWS_PACKAGE_DIR ${CMAKE_BINARY_DIR}/packages)
find_program(POCKET_MAKENSIS makensis)
# Python comes with meson, which the Windows libraries' build needs.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The installer's welcome and finish page picture, drawn from the menu's
# background and the program's icon.
set(POCKET_FINISH_PICTURE ${POCKET_WINDOWS_DIR}/installer-finish.bmp)
set(finish_art ${CMAKE_SOURCE_DIR}/assets/menu/splash1.png
  ${CMAKE_SOURCE_DIR}/assets/icons/hicolor/128x128/apps/pocket-pastimes.png)
add_custom_command(OUTPUT ${POCKET_FINISH_PICTURE}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_finish_picture.py
          ${finish_art} ${POCKET_FINISH_PICTURE}
  DEPENDS ${finish_art} ${CMAKE_CURRENT_LIST_DIR}/make_finish_picture.py
  COMMENT "Drawing the installer's finish page picture"
  VERBATIM)
add_custom_target(installer_finish_picture DEPENDS ${POCKET_FINISH_PICTURE})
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
          -DFINISH_PICTURE=${POCKET_FINISH_PICTURE}
          -DSTRIP=${CMAKE_STRIP}
          -DMAKENSIS=${POCKET_MAKENSIS}
          -DNSI=${CMAKE_CURRENT_LIST_DIR}/installer.nsi
          -DCATALOGUE=${CMAKE_SOURCE_DIR}/launcher/catalogue.tsv
          -P ${CMAKE_CURRENT_LIST_DIR}/make_packages.cmake
  COMMENT "Making the Windows zip and installer in ${POCKET_WINDOWS_PACKAGE_DIR}"
  VERBATIM)
add_dependencies(package_windows pocket-pastimes stage_menu stage_games stage_licences
  installer_finish_picture)
