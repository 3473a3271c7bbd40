# Makes the Windows packages from the staged program folder (run by the
# package_windows target, see packaging.cmake): a copy of the folder with its
# .exe files stripped, zipped as pocket-pastimes-<version>-win64.zip, and
# the NSIS installer pocket-pastimes-<version>-setup.exe built from the same
# copy. The installer script (installer.nsi) gets the lists of what to
# install and what to remove, written here from the copy, so that its
# uninstaller deletes exactly the files it put there.
foreach(variable DIST WORK OUT VERSION VERSION_QUAD PRODUCT PUBLISHER COPYRIGHT ICON FINISH_PICTURE STRIP
    MAKENSIS NSI CATALOGUE)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "make_packages.cmake needs -D${variable}=...")
  endif()
endforeach()
if(NOT EXISTS ${MAKENSIS})
  message(FATAL_ERROR "makensis is not installed (scripts/install-deps --windows installs NSIS)")
endif()

# The games' titles, as the menu shows them.
include(${CMAKE_CURRENT_LIST_DIR}/../catalogue.cmake)
pocket_read_catalogue(${CATALOGUE} ${WORK}-catalogue_block.inc ${WORK}-catalogue_games.inc)

set(top pocket-pastimes-${VERSION}-win64)
set(folder ${WORK}/${top})
set(zip ${OUT}/${top}.zip)
set(installer ${OUT}/pocket-pastimes-${VERSION}-setup.exe)

# The program folder as staged, its PE files (MZ) stripped of symbols and
# debugging sections as a Debian package's are.
function(copy_and_strip)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${folder} ${OUT})
  file(COPY ${DIST}/ DESTINATION ${folder})
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${folder}/*)
  foreach(file IN LISTS files)
    file(READ ${file} magic LIMIT 2 HEX)
    if(magic STREQUAL "4d5a")
      execute_process(COMMAND ${STRIP} --strip-all ${file} RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "could not strip ${file}")
      endif()
    endif()
  endforeach()
endfunction()

function(make_zip)
  file(REMOVE ${zip})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${top}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not write ${zip}")
  endif()
endfunction()

# A path below the program folder as NSIS spells it under $INSTDIR. Names
# with NSIS's quote or variable characters would need escaping; ours have
# none, and a new one that does stops the build rather than install wrongly.
function(nsis_path relative out)
  if(relative MATCHES "[\"$`]")
    message(FATAL_ERROR "\"${relative}\" has a character the installer script would misread")
  endif()
  string(REPLACE "/" "\\" relative "${relative}")
  set(${out} "$INSTDIR\\${relative}" PARENT_SCOPE)
endfunction()

# The name a player knows a program of the package by, for the installer's
# "... is running" message: the menu's is the product's, a game's its title
# in the catalogue the menu shows (games/<dir>/<exe>), else its file name.
function(program_name relative out)
  get_filename_component(name "${relative}" NAME)
  if(relative STREQUAL "pocket-pastimes.exe")
    set(name "${PRODUCT}")
  elseif(relative MATCHES "^games/([^/]+)/([^/]+)$")
    list(FIND POCKET_GAME_DIRS "${CMAKE_MATCH_1}" game)
    if(game GREATER_EQUAL 0)
      list(GET POCKET_GAME_TITLES ${game} title)
      pocket_catalogue_stand_ins(show "${title}" name)
    endif()
  endif()
  if(name MATCHES "[\"$`]")
    message(FATAL_ERROR "the name \"${name}\" of ${relative} has a character the installer script would misread")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# install.nsh: each folder's SetOutPath and its File lines; uninstall.nsh:
# a Delete for every file (left for the next start when it is in use), then
# installer.nsi's REMOVE_FOLDER (an RMDir, never /r) for every folder, the
# deepest first; in_use.nsh: installer.nsi's CHECK_FILE for every file (the
# uninstaller's check for what is in use); program_names.nsh: the name of
# each program (.exe) below the folder, for the message. Sets size_kb, the
# installed size for Apps & features, and longest_path, how many characters
# the longest path in the package (the uninstaller's among them) adds to the
# folder's: "\\licenses\\...".
function(write_file_lists)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${folder} ${folder}/*)
  file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
  list(REMOVE_ITEM folders ${files})
  list(SORT files)
  list(SORT folders)
  set(install "SetOutPath \"$INSTDIR\"\n")
  set(uninstall "")
  set(in_use "")
  set(names "")
  set(bytes 0)
  string(LENGTH "\\uninstall.exe" longest)
  foreach(directory "" ${folders})
    if(directory)
      nsis_path("${directory}" target)
      string(APPEND install "SetOutPath \"${target}\"\n")
    endif()
    foreach(file IN LISTS files)
      get_filename_component(parent "${file}" DIRECTORY)
      if(parent STREQUAL directory)
        nsis_path("${file}" target)
        string(APPEND install "File \"${folder}/${file}\"\n")
        string(APPEND uninstall "Delete /REBOOTOK \"${target}\"\n")
        string(APPEND in_use "!insertmacro CHECK_FILE \"${target}\"\n")
        if(file MATCHES "\\.exe$")
          program_name("${file}" name)
          string(REPLACE "/" "\\" windows_relative "${file}")
          string(APPEND names "!insertmacro PROGRAM_NAME \"${windows_relative}\" \"${name}\"\n")
        endif()
        string(LENGTH "/${file}" length)
        if(length GREATER longest)
          set(longest ${length})
        endif()
        file(SIZE ${folder}/${file} size)
        math(EXPR bytes "${bytes} + ${size}")
      endif()
    endforeach()
  endforeach()
  list(REVERSE folders)  # in sorted order a folder comes before its own folders
  foreach(directory IN LISTS folders)
    nsis_path("${directory}" target)
    string(APPEND uninstall "!insertmacro REMOVE_FOLDER \"${target}\"\n")
  endforeach()
  file(WRITE ${WORK}/install.nsh "${install}")
  file(WRITE ${WORK}/uninstall.nsh "${uninstall}")
  file(WRITE ${WORK}/in_use.nsh "${in_use}")
  file(WRITE ${WORK}/program_names.nsh "${names}")
  math(EXPR kb "(${bytes} + 1023) / 1024")
  set(size_kb ${kb} PARENT_SCOPE)
  set(longest_path ${longest} PARENT_SCOPE)
endfunction()

function(make_installer)
  file(REMOVE ${installer})
  execute_process(COMMAND ${MAKENSIS} -V2 -NOCD
      -DVERSION=${VERSION} -DVERSION_QUAD=${VERSION_QUAD} "-DPRODUCT=${PRODUCT}"
      "-DPUBLISHER=${PUBLISHER}" "-DCOPYRIGHT=${COPYRIGHT}" -DICON=${ICON}
      -DFINISH_PICTURE=${FINISH_PICTURE}
      -DFOLDER=${folder} -DLISTS=${WORK} -DSIZE_KB=${size_kb} -DLONGEST_PATH=${longest_path} -DOUTFILE=${installer}
      ${NSI}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "makensis could not build ${installer}")
  endif()
endfunction()

copy_and_strip()
make_zip()
write_file_lists()
make_installer()
message(STATUS "Wrote ${zip}")
message(STATUS "Wrote ${installer}")
