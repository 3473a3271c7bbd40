# The game folders and executables the build stages, read at configure time
# from the catalogue built into the menu (launcher/catalogue.cpp), so that the
# menu and its program folder cannot name different games. It reads only the
# kCatalogue block's values; the menu's own reader is the one that counts.
#
# pocket_read_catalogue(<catalogue.cpp> <games.inc>) sets POCKET_GAME_DIRS
# and POCKET_GAME_EXES (parallel lists, catalogue order) and writes
# <games.inc>, one {"dir", "exe"}, line per game, for test and bench tools
# that do not link the menu. Anything in the block it cannot account for
# stops the configuration with a message that says so.

function(pocket_catalogue_fail message)
  message(FATAL_ERROR "${catalogue_source}: ${message}\n"
    "The build reads the game folders and executables from the kCatalogue block: "
    "I(count), then per game seven values, S(\"title\"), S(\"folder\"), S(\"executable\"), "
    "S(\"blurb 1\"), S(\"blurb 2\"), I(width), I(height), written as plain literals "
    "(no escapes, no other expressions); comments are allowed.")
endfunction()

# The text between "kCatalogue[] = {" and the "};" that closes it, with the
# characters that CMake lists treat specially ( ; [ ] ) made harmless: they
# may stand in titles and blurbs, never in a folder or executable name.
function(pocket_catalogue_block catalogue_source out)
  file(READ ${catalogue_source} source)
  set(opening "constexpr CatalogueValue kCatalogue[] = {")
  string(FIND "${source}" "${opening}" start)
  if(start EQUAL -1)
    pocket_catalogue_fail("no line \"${opening}\"")
  endif()
  string(LENGTH "${opening}" opening_length)
  math(EXPR start "${start} + ${opening_length}")
  string(SUBSTRING "${source}" ${start} -1 rest)
  string(FIND "${rest}" "\n};" end)
  if(end EQUAL -1)
    pocket_catalogue_fail("the kCatalogue block has no closing \"};\" line")
  endif()
  string(SUBSTRING "${rest}" 0 ${end} block)
  string(REPLACE ";" "<semicolon>" block "${block}")
  string(REPLACE "[" "<open>" block "${block}")
  string(REPLACE "]" "<close>" block "${block}")
  set(${out} "${block}" PARENT_SCOPE)
endfunction()

# The block's values in order, each S("text") or I(number); fails when
# anything but values, commas, white space and line comments remains.
function(pocket_catalogue_values block out)
  set(value_pattern "S\\(\"[^\"\\\\]*\"\\)|I\\(-?[0-9]+\\)")
  string(REGEX MATCHALL "${value_pattern}" values "${block}")
  string(REGEX REPLACE "${value_pattern}" "" leftover "${block}")
  string(REGEX REPLACE "//[^\n]*" "" leftover "${leftover}")
  string(REGEX REPLACE "[ \t\r\n,]" "" leftover "${leftover}")
  if(NOT leftover STREQUAL "")
    pocket_catalogue_fail("the kCatalogue block holds something other than values: ${leftover}")
  endif()
  set(${out} "${values}" PARENT_SCOPE)
endfunction()

# The value at `index` of `values`, which must be of `kind` (S or I), as text.
function(pocket_catalogue_value values index kind out)
  list(GET values ${index} value)
  if(kind STREQUAL "S" AND value MATCHES "^S\\(\"(.*)\"\\)$")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(kind STREQUAL "I" AND value MATCHES "^I\\((.*)\\)$")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    pocket_catalogue_fail("value ${index} is ${value}, where the block's layout puts ${kind}(...)")
  endif()
endfunction()

# A folder or executable name the build can stage as a file name.
function(pocket_catalogue_check_name name what)
  if(NOT name MATCHES "^[A-Za-z0-9_. +-]+$" OR name MATCHES "^\\.\\.?$")
    pocket_catalogue_fail("${what} \"${name}\": the build stages only names of letters, \
digits, spaces and . _ + - (and neither . nor ..)")
  endif()
endfunction()

function(pocket_read_catalogue catalogue_source games_inc)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY
      CMAKE_CONFIGURE_DEPENDS ${catalogue_source})
  endif()
  pocket_catalogue_block(${catalogue_source} block)
  pocket_catalogue_values("${block}" values)
  list(LENGTH values value_count)
  if(value_count EQUAL 0)
    pocket_catalogue_fail("the kCatalogue block holds no values")
  endif()
  pocket_catalogue_value("${values}" 0 I count)
  math(EXPR expected "1 + 7 * ${count}")
  if(count LESS 1 OR NOT value_count EQUAL expected)
    pocket_catalogue_fail("the count says ${count} games, so ${expected} values; the block holds ${value_count}")
  endif()

  set(dirs)
  set(exes)
  set(lines)
  math(EXPR last "${count} - 1")
  foreach(game RANGE ${last})
    math(EXPR first "1 + 7 * ${game}")
    set(kinds S S S S S I I)
    foreach(offset RANGE 6)
      list(GET kinds ${offset} kind)
      math(EXPR index "${first} + ${offset}")
      pocket_catalogue_value("${values}" ${index} ${kind} field${offset})
    endforeach()
    pocket_catalogue_check_name("${field1}" "game ${game}'s folder")
    pocket_catalogue_check_name("${field2}" "game ${game}'s executable")
    if("${field1}" IN_LIST dirs)
      pocket_catalogue_fail("two games share the folder \"${field1}\"")
    endif()
    list(APPEND dirs "${field1}")
    list(APPEND exes "${field2}")
    string(APPEND lines "{\"${field1}\", \"${field2}\"},\n")
  endforeach()

  set(POCKET_GAME_DIRS "${dirs}" PARENT_SCOPE)
  set(POCKET_GAME_EXES "${exes}" PARENT_SCOPE)
  file(CONFIGURE OUTPUT ${games_inc}
    CONTENT "// Written by CMake from launcher/catalogue.cpp: each game's folder and\n// executable, in catalogue order.\n${lines}"
    @ONLY)
endfunction()
