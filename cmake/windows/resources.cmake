# The menu's resources in its .exe, for the Windows build: the icon, made at
# build time from the hicolor PNGs (make_icon.cmake), the version information
# and the manifest. Names and version come from here and project(); nothing
# here is drawn or checked in.
set(POCKET_PRODUCT_NAME "Pocket Pastimes")
set(POCKET_PUBLISHER "Pocket Pastimes")
set(POCKET_FILE_DESCRIPTION "Pocket Pastimes, the menu of ten mini games")
# The sizes Windows asks for across its views and densities; 22 is a size
# only Linux desktops use.
set(POCKET_ICON_SIZES 16 24 32 48 64 128 256)
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE POCKET_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
set(POCKET_VERSION_QUAD
  "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
string(REPLACE "." "," POCKET_VERSION_COMMAS ${POCKET_VERSION_QUAD})

set(POCKET_WINDOWS_DIR ${CMAKE_BINARY_DIR}/windows)
set(POCKET_ICON_FILE ${POCKET_WINDOWS_DIR}/pocket-pastimes.ico)
set(POCKET_MANIFEST_FILE ${POCKET_WINDOWS_DIR}/pocket-pastimes.manifest)
set(icon_pngs)
foreach(size IN LISTS POCKET_ICON_SIZES)
  list(APPEND icon_pngs ${CMAKE_SOURCE_DIR}/assets/icons/hicolor/${size}x${size}/apps/pocket-pastimes.png)
endforeach()
add_custom_command(OUTPUT ${POCKET_ICON_FILE}
  COMMAND ${CMAKE_COMMAND} -DICON_DIR=${CMAKE_SOURCE_DIR}/assets/icons/hicolor
          "-DSIZES=${POCKET_ICON_SIZES}" -DOUT=${POCKET_ICON_FILE}
          -P ${CMAKE_CURRENT_LIST_DIR}/make_icon.cmake
  DEPENDS ${icon_pngs} ${CMAKE_CURRENT_LIST_DIR}/make_icon.cmake
  COMMENT "Making the Windows icon"
  VERBATIM)

configure_file(${CMAKE_CURRENT_LIST_DIR}/pocket-pastimes.manifest.in ${POCKET_MANIFEST_FILE} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/pocket-pastimes.rc.in
  ${POCKET_WINDOWS_DIR}/pocket-pastimes.rc @ONLY)
target_sources(pocket-pastimes PRIVATE ${POCKET_WINDOWS_DIR}/pocket-pastimes.rc)
# windres reads the icon and the manifest, which CMake's scan of the .rc
# does not see; the icon is made before the .rc is compiled.
set_source_files_properties(${POCKET_WINDOWS_DIR}/pocket-pastimes.rc PROPERTIES
  OBJECT_DEPENDS "${POCKET_ICON_FILE};${POCKET_MANIFEST_FILE}")
