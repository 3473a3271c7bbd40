# The two scripts the build stages the games with, run on edited copies of
# their inputs: the catalogue reader (cmake/catalogue.cmake) on a small
# catalogue with one edit per case, and the help page writer
# (games/stage_help.cmake) on small pages. Each must either give the right
# result or stop with a message that names the fault; never stage quietly
# from something it misread.
# Run as: cmake -DSOURCE_DIR=<source root> -DWORK=<scratch folder> -P staging_scripts_test.cmake
cmake_minimum_required(VERSION 3.25)

# One catalogue case, run in a cmake of its own: prints what the reader found.
if(DEFINED CASE_SOURCE)
  include(${SOURCE_DIR}/cmake/catalogue.cmake)
  pocket_read_catalogue(${CASE_SOURCE} ${CASE_BLOCK} ${CASE_GAMES})
  list(JOIN POCKET_GAME_DIRS "|" dirs)
  list(JOIN POCKET_GAME_EXES "|" exes)
  message("dirs=${dirs}\nexes=${exes}")
  return()
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A catalogue of two games laid out as launcher/catalogue.tsv lays out its own.
set(catalogue "# The games the menu offers.\n"
  "First Game\tfirst\tfirst.exe\tBlurb one\t\t640\t480\n"
  "\n"
  "# A comment between the games.\n"
  "Second Game\tsecond\tsecond.exe\tBlurb\ttwo\t800\t600\n")
string(JOIN "" catalogue ${catalogue})
set(second_block "S(\"Second Game\"), S(\"second\"), S(\"second.exe\"), S(\"Blurb\"), S(\"two\"), I(800), I(600),\n")
set(block "I(2),\nS(\"First Game\"), S(\"first\"), S(\"first.exe\"), S(\"Blurb one\"), S(\"\"), I(640), I(480),\n${second_block}")

# The catalogue above with `from` replaced by `to` (`from` must be there);
# `expect` is a regular expression the reader's output must match, and
# `succeeds` whether it may finish.
function(catalogue_case name from to succeeds expect)
  string(FIND "${catalogue}" "${from}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${name}: the catalogue has no \"${from}\" to edit")
    return()
  endif()
  string(REPLACE "${from}" "${to}" edited "${catalogue}")
  file(WRITE ${WORK}/${name}.tsv "${edited}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DCASE_SOURCE=${WORK}/${name}.tsv
            -DCASE_BLOCK=${WORK}/${name}.block.inc -DCASE_GAMES=${WORK}/${name}.games.inc
            -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \n]+" " " out "${out}")  # CMake wraps its messages
  if(succeeds AND NOT result EQUAL 0)
    message(SEND_ERROR "${name}: the reader stopped:\n${out}")
  elseif(NOT succeeds AND result EQUAL 0)
    message(SEND_ERROR "${name}: the reader went on:\n${out}")
  elseif(NOT succeeds AND EXISTS ${WORK}/${name}.block.inc)
    message(SEND_ERROR "${name}: the reader stopped, but wrote the menu's block")
  elseif(NOT out MATCHES "${expect}")
    message(SEND_ERROR "${name}: expected output matching \"${expect}\", got:\n${out}")
  endif()
endfunction()

# The menu's block that a case wrote, after its opening comment, against
# `expected`.
function(expect_block name expected)
  file(READ ${WORK}/${name}.block.inc block)
  string(REGEX REPLACE "^//[^\n]*\n" "" block "${block}")
  if(NOT block STREQUAL expected)
    message(SEND_ERROR "${name}: the menu's block reads\n${block}\nexpected\n${expected}")
  endif()
endfunction()

set(first "First Game\tfirst\tfirst.exe")
catalogue_case(AsWritten "First" "First" TRUE "dirs=first\\|second exes=first\\.exe\\|second\\.exe")
expect_block(AsWritten "${block}")
catalogue_case(NamesWithSpaces "${first}" "First Game\tlong boat\tLong Boat 2.exe" TRUE
  "dirs=long boat\\|second exes=Long Boat 2\\.exe\\|second\\.exe")
file(STRINGS ${WORK}/NamesWithSpaces.games.inc rows REGEX "^{")
if(NOT rows STREQUAL "{\"long boat\", \"Long Boat 2.exe\"},;{\"second\", \"second.exe\"},")
  message(SEND_ERROR "NamesWithSpaces: the tools' table reads ${rows}")
endif()
# What CMake or C++ would read as something else comes out as written: list
# characters, quotes, backslashes (one before a tab too), an @ pair, and
# spaces at a field's ends.
catalogue_case(TextAsWritten "\tBlurb one\t\t"
  "\t  Axes; [pogo] \"sticks\" \\ @first@ \t\\\t" TRUE "dirs=first\\|second exes")
expect_block(TextAsWritten "I(2),\nS(\"First Game\"), S(\"first\"), S(\"first.exe\"), \
S(\"  Axes; [pogo] \\\"sticks\\\" \\\\ @first@ \"), S(\"\\\\\"), I(640), I(480),\n${second_block}")
# A file saved with Windows line ends reads the same.
string(REPLACE "\n" "\r\n" crlf "${catalogue}")
catalogue_case(WindowsLineEnds "${catalogue}" "${crlf}" TRUE "dirs=first\\|second exes")
expect_block(WindowsLineEnds "${block}")
# What the reader must refuse, four arguments a case: its name, the edit
# (from, to), and what its message must say. (A ; would split a case here.)
function(catalogue_refusals)
  list(LENGTH ARGN length)
  math(EXPR last "${length} - 1")
  foreach(at RANGE 0 ${last} 4)
    math(EXPR from "${at} + 1")
    math(EXPR to "${at} + 2")
    math(EXPR expect "${at} + 3")
    list(GET ARGN ${at} ${from} ${to} ${expect} refusal)
    list(GET refusal 0 name)
    list(GET refusal 1 from)
    list(GET refusal 2 to)
    list(GET refusal 3 expect)
    catalogue_case(${name} "${from}" "${to}" FALSE "${expect}")
  endforeach()
endfunction()

string(ASCII 11 vertical_tab)
catalogue_refusals(
  AFieldMissing "\tBlurb\ttwo\t" "\tBlurb two\t" "AFieldMissing.tsv:5: 6 fields where a game has 7"
  AFieldTooMany "\t640\t480" "\t640\t480\t32" ":2: 8 fields where a game has 7"
  SpacesForTabs "${first}" "First Game    first    first.exe" ":2: 5 fields where a game has 7"
  SizeNotANumber "\t800\t600" "\t800\t600px" ":5: the height \"600px\" is not a whole number of pixels"
  SizeTooLarge "\t640\t" "\t4294967296\t" "the width \"4294967296\" is not a whole"
  ControlCharacter "Blurb one" "Blurb${vertical_tab}one" ":2: a field holds a control character"
  FolderOutsideGames "${first}" "First Game\t..\tfirst.exe" "the folder \"\\.\\.\""
  SlashInAnExecutable "${first}" "First Game\tfirst\tbin/first.exe"
    "the executable \"bin/first\\.exe\": the build stages only names of letters, digits"
  SharedFolder "\tsecond\t" "\tfirst\t" ":5: two games share the folder \"first\""
  NoGames "${catalogue}" "# Nothing yet.\n" "NoGames.tsv: the catalogue names no game")
# The message names a folder as written, though the reader stands words in
# for CMake's list characters while it works.
catalogue_case(ListCharacterInAName "${first}" "First Game\tfi;rst\tfirst.exe" FALSE
  "the folder \"fi;rst\"")

# One help page case: `page` written out and staged with a small keys
# fragment; `expect` is the staged page, or for a failure a regular
# expression the message must match.
set(keys "<h2>keys</h2>\n")
file(WRITE ${WORK}/keys.html "${keys}")
function(help_case name page succeeds expect)
  file(WRITE ${WORK}/${name}.html "${page}")
  file(REMOVE ${WORK}/${name}.out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DPAGE=${WORK}/${name}.html -DKEYS=${WORK}/keys.html
            -DOUT=${WORK}/${name}.out -P ${SOURCE_DIR}/games/stage_help.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \n]+" " " out "${out}")  # CMake wraps its messages
  if(succeeds AND NOT result EQUAL 0)
    message(SEND_ERROR "${name}: staging stopped:\n${out}")
  elseif(succeeds)
    file(READ ${WORK}/${name}.out staged)
    if(NOT staged STREQUAL expect)
      message(SEND_ERROR "${name}: staged\n${staged}\nexpected\n${expect}")
    endif()
  elseif(result EQUAL 0 OR EXISTS ${WORK}/${name}.out)
    message(SEND_ERROR "${name}: a page was staged")
  elseif(NOT out MATCHES "${expect}")
    message(SEND_ERROR "${name}: expected a message matching \"${expect}\", got:\n${out}")
  endif()
endfunction()

help_case(OurIndentation "<main>\n    @MENU_KEYS@\n</main>\n" TRUE "<main>\n${keys}</main>\n")
help_case(OtherIndentation "<main>\n\t @MENU_KEYS@  \n</main>\n" TRUE "<main>\n${keys}</main>\n")
# CMake reads a file's line ends as \n, and writes them so.
help_case(WindowsLineEnds "<main>\r\n  @MENU_KEYS@\r\n</main>\r\n" TRUE "<main>\n${keys}</main>\n")
help_case(NoMarker "<main>\n</main>\n" FALSE "found @MENU_KEYS@ 0 times")
help_case(TwoMarkers "<main>\n    @MENU_KEYS@\n    @MENU_KEYS@\n</main>\n" FALSE
  "found @MENU_KEYS@ 2 times")
help_case(MarkerInsideText "<p>See @MENU_KEYS@ here</p>\n" FALSE
  "found @MENU_KEYS@ 1 times, 0 on a line of its own")
