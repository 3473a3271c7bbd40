# The licences a Windows program folder carries beyond the Linux one's: its
# .exe files hold their libraries and the compiler's runtime statically, so
# their licences are staged into licenses/, one folder for each. Appends the
# staged files to STAGED_LICENCES; it copies, and writes nothing of its own
# but the README that says which is which.
set(POCKET_LICENCE_DIR ${POCKET_DIST_DIR}/licenses)

# Each library's copyright and licence files, as build-windows-deps kept
# them under the prefix (one folder per Debian source package); and the
# runtime's from the Debian packages of the toolchain: GCC's (libstdc++ and
# libgcc, GPL 3 with the runtime library exception) and mingw-w64's (its C
# runtime start-up code and winpthreads).
set(licence_sources)
foreach(library libsdl2 libpng1.6 freetype zlib)
  file(GLOB files ${POCKET_WINDOWS_DEPS}/share/licenses/${library}/*)
  if(NOT files)
    message(FATAL_ERROR "${POCKET_WINDOWS_DEPS}/share/licenses/${library} holds no licence")
  endif()
  foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME)
    list(APPEND licence_sources "${file}|${library}/${name}")
  endforeach()
endforeach()
list(APPEND licence_sources
  "/usr/share/doc/gcc-mingw-w64-base/copyright|gcc-runtime/copyright"
  "/usr/share/common-licenses/GPL-3|gcc-runtime/GPL-3"
  "/usr/share/doc/mingw-w64-common/copyright|mingw-w64-runtime/copyright"
  "${CMAKE_CURRENT_LIST_DIR}/licenses-README.txt|README.txt")

foreach(entry IN LISTS licence_sources)
  string(REPLACE "|" ";" entry ${entry})
  list(GET entry 0 source)
  list(GET entry 1 staged)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "the licence ${source} is missing (its Debian package is not installed)")
  endif()
  add_custom_command(OUTPUT ${POCKET_LICENCE_DIR}/${staged}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${POCKET_LICENCE_DIR}/${staged}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND STAGED_LICENCES ${POCKET_LICENCE_DIR}/${staged})
endforeach()
