# Run by CPack on the files of each package once they are staged, before they
# are packed (CPACK_PRE_BUILD_SCRIPTS). Strips every ELF file as Debian's
# dh_strip does, in both packages; in the Debian package, turns the menu font
# into a link to the same file of the Debian font package it depends on.
set(staging ${CPACK_TEMPORARY_INSTALL_DIRECTORY})

file(GLOB_RECURSE staged LIST_DIRECTORIES false ${staging}/*)
foreach(file IN LISTS staged)
  if(IS_SYMLINK ${file})
    continue()
  endif()
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(
      COMMAND ${CPACK_POCKET_STRIP} --remove-section=.comment --remove-section=.note ${file}
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "could not strip ${file}")
    endif()
  endif()
endforeach()

if(CPACK_GENERATOR STREQUAL "DEB")
  set(installed_font ${CPACK_POCKET_FONT_IN_PACKAGE})
  if(NOT IS_ABSOLUTE ${installed_font})
    set(installed_font ${CPACK_PACKAGING_INSTALL_PREFIX}/${installed_font})
  endif()
  set(font ${staging}${installed_font})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "the staged package has no ${installed_font}")
  endif()
  # Relative within /usr, absolute from elsewhere, as Debian's policy asks.
  get_filename_component(font_dir ${installed_font} DIRECTORY)
  set(target ${CPACK_POCKET_FONT_SYSTEM_FILE})
  if(font_dir MATCHES "^/usr/")
    file(RELATIVE_PATH target ${font_dir} ${target})
  endif()
  # The font package carries the font's licence; the copyright file says so.
  get_filename_component(font_name ${font} NAME_WE)
  file(REMOVE ${font} ${staging}${font_dir}/${font_name}-LICENSE.txt)
  file(CREATE_LINK ${target} ${font} SYMBOLIC)
endif()
