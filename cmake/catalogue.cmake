# The catalogue of games (launcher/catalogue.tsv), read at configure time: the
# one list of the games, which the menu embeds and whose folders the build
# stages, so that the menu and its program folder cannot name different games.
#
# pocket_read_catalogue(<catalogue.tsv> <block.inc> <games.inc>) sets
# POCKET_GAME_DIRS, POCKET_GAME_EXES and POCKET_GAME_TITLES (parallel lists,
# catalogue order; a title's ; \ [ ] as the words <semicolon> and so on, which
# pocket_catalogue_stand_ins(show ...) turns back) and
# writes two files: <block.inc>, the menu's catalogue block as C++ values
# (the count, then per game S("title"), S("folder"), S("executable"),
# S("blurb 1"), S("blurb 2"), I(width), I(height)), and <games.inc>, one
# {"dir", "exe"}, line per game, for test and bench tools that do not link
# the menu. Anything in the file it cannot account for stops the
# configuration with a message that says so.

# Scripts include this file too (make_packages.cmake), where CMake's old
# policies would otherwise hold for these functions: among them, an empty
# field (Viking Pogo Derby's second blurb) dropped from its line's list.
cmake_policy(VERSION 3.25)

function(pocket_catalogue_fail message)
  set(where "${catalogue_file}")
  if(line_number)
    string(APPEND where ":${line_number}")
  endif()
  message(FATAL_ERROR "${where}: ${message}\n"
    "The catalogue holds one game a line: title, folder, executable, blurb 1, blurb 2, "
    "width, height, separated by single tabs; lines starting with # and empty lines are "
    "passed over.")
endfunction()

# The characters that CMake lists treat specially ( \ ; [ ] ) stand in for
# themselves as these words while the text is taken apart (`direction` hide),
# and come back in the C++ text (`direction` show). They may stand in titles
# and blurbs, never in a name.
function(pocket_catalogue_stand_ins direction text out)
  set(codes 92 59 91 93)
  set(words backslash semicolon open close)
  foreach(code word IN ZIP_LISTS codes words)
    string(ASCII ${code} character)
    if(direction STREQUAL "hide")
      string(REPLACE "${character}" "<${word}>" text "${text}")
    else()
      string(REPLACE "<${word}>" "${character}" text "${text}")
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A field as a C++ string literal. A control character (a tab or line end
# is a separator, never part of a field) stops the configuration.
function(pocket_catalogue_literal field out)
  string(ASCII 1 first_control)
  string(ASCII 31 last_control)
  string(ASCII 127 delete)
  if(field MATCHES "[${first_control}-${last_control}${delete}]")
    pocket_catalogue_fail("a field holds a control character")
  endif()
  pocket_catalogue_stand_ins(show "${field}" field)
  string(REPLACE "\\" "\\\\" field "${field}")
  string(REPLACE "\"" "\\\"" field "${field}")
  set(${out} "S(\"${field}\")" PARENT_SCOPE)
endfunction()

# A folder or executable name the build can stage as a file name.
function(pocket_catalogue_check_name name what)
  if(NOT name MATCHES "^[A-Za-z0-9_. +-]+$" OR name MATCHES "^\\.\\.?$")
    pocket_catalogue_stand_ins(show "${name}" name)
    pocket_catalogue_fail("the ${what} \"${name}\": the build stages only names of letters, \
digits, spaces and . _ + - (and neither . nor ..)")
  endif()
endfunction()

# A width or height: a whole number, written plainly, that fits the menu's
# 32-bit field.
function(pocket_catalogue_check_size size what)
  if(NOT size MATCHES "^(0|[1-9][0-9]*)$" OR size GREATER 2147483647)
    pocket_catalogue_fail("the ${what} \"${size}\" is not a whole number of pixels")
  endif()
endfunction()

# Written only when it changes, so that configuring again rebuilds nothing.
function(pocket_catalogue_write path content)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${path} "${content}")
endfunction()

# One game's line: its folder and executable, checked, and its values in
# the menu's block. `dirs` are the folders of the games before it.
function(pocket_catalogue_game line dirs dir_out exe_out title_out values_out)
  string(REPLACE "\t" ";" fields "${line}")
  list(LENGTH fields field_count)
  if(NOT field_count EQUAL 7)
    pocket_catalogue_fail("${field_count} fields where a game has 7")
  endif()
  list(GET fields 0 title)
  list(GET fields 1 dir)
  list(GET fields 2 exe)
  list(GET fields 5 width)
  list(GET fields 6 height)
  pocket_catalogue_check_name("${dir}" "folder")
  pocket_catalogue_check_name("${exe}" "executable")
  pocket_catalogue_check_size("${width}" "width")
  pocket_catalogue_check_size("${height}" "height")
  if(dir IN_LIST dirs)
    pocket_catalogue_fail("two games share the folder \"${dir}\"")
  endif()
  set(values)
  foreach(index RANGE 4)
    list(GET fields ${index} field)
    pocket_catalogue_literal("${field}" literal)
    string(APPEND values "${literal}, ")
  endforeach()
  set(${dir_out} "${dir}" PARENT_SCOPE)
  set(${exe_out} "${exe}" PARENT_SCOPE)
  set(${title_out} "${title}" PARENT_SCOPE)
  set(${values_out} "${values}I(${width}), I(${height}),\n" PARENT_SCOPE)
endfunction()

function(pocket_read_catalogue catalogue_file block_inc games_inc)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY
      CMAKE_CONFIGURE_DEPENDS ${catalogue_file})
  endif()
  file(READ ${catalogue_file} text)
  pocket_catalogue_stand_ins(hide "${text}" text)
  string(REPLACE "\n" ";" lines "${text}")
  set(line_number 0)
  set(dirs)
  set(exes)
  set(titles)
  set(block)
  set(games)
  set(count 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    pocket_catalogue_game("${line}" "${dirs}" dir exe title values)
    list(APPEND dirs "${dir}")
    list(APPEND exes "${exe}")
    list(APPEND titles "${title}")
    string(APPEND block "${values}")
    string(APPEND games "{\"${dir}\", \"${exe}\"},\n")
    math(EXPR count "${count} + 1")
  endforeach()
  set(line_number "")
  if(count EQUAL 0)
    pocket_catalogue_fail("the catalogue names no game")
  endif()

  set(POCKET_GAME_DIRS "${dirs}" PARENT_SCOPE)
  set(POCKET_GAME_EXES "${exes}" PARENT_SCOPE)
  set(POCKET_GAME_TITLES "${titles}" PARENT_SCOPE)
  set(origin "// Written by CMake from launcher/catalogue.tsv")
  pocket_catalogue_write(${block_inc}
    "${origin}: the game count, then each game's values.\nI(${count}),\n${block}")
  pocket_catalogue_write(${games_inc}
    "${origin}: each game's folder and\n// executable, in catalogue order.\n${games}")
endfunction()
