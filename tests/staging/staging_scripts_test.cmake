# The two scripts the build stages the games with, run on edited copies of
# their inputs: the catalogue reader (cmake/catalogue_names.cmake) on the
# menu's catalogue with one edit per case, and the help page writer
# (games/stage_help.cmake) on small pages. Each must either give the right
# result or stop with a message that names the fault; never stage quietly
# from something it misread.
# Run as: cmake -DSOURCE_DIR=<source root> -DWORK=<scratch folder> -P staging_scripts_test.cmake
cmake_minimum_required(VERSION 3.25)

# One catalogue case, run in a cmake of its own: prints what the reader found.
if(DEFINED CASE_SOURCE)
  include(${SOURCE_DIR}/cmake/catalogue_names.cmake)
  pocket_read_catalogue(${CASE_SOURCE} ${CASE_INC})
  list(JOIN POCKET_GAME_DIRS "|" dirs)
  list(JOIN POCKET_GAME_EXES "|" exes)
  message("dirs=${dirs}\nexes=${exes}")
  return()
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A catalogue of two games laid out as launcher/catalogue.cpp lays out its own.
set(catalogue [=[
// The games the menu offers.
constexpr CatalogueValue kCatalogue[] = {
    I(2),
    S("First Game"), S("first"), S("first.exe"),
    S("Blurb one"), S(""), I(640), I(480),
    // A comment among the values.
    S("Second Game"), S("second"), S("second.exe"),
    S("Blurb"), S("two"), I(800), I(600),
};

std::span<const CatalogueValue> BuiltInCatalogue() { return kCatalogue; }
]=])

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
  file(WRITE ${WORK}/${name}.cpp "${edited}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DCASE_SOURCE=${WORK}/${name}.cpp
            -DCASE_INC=${WORK}/${name}.inc -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \n]+" " " out "${out}")  # CMake wraps its messages
  if(succeeds AND NOT result EQUAL 0)
    message(SEND_ERROR "${name}: the reader stopped:\n${out}")
  elseif(NOT succeeds AND result EQUAL 0)
    message(SEND_ERROR "${name}: the reader went on:\n${out}")
  elseif(NOT out MATCHES "${expect}")
    message(SEND_ERROR "${name}: expected output matching \"${expect}\", got:\n${out}")
  endif()
endfunction()

set(first "S(\"first\"), S(\"first.exe\")")
catalogue_case(AsWritten "I(2)" "I(2)" TRUE "dirs=first\\|second exes=first\\.exe\\|second\\.exe")
catalogue_case(NamesWithSpaces "${first}" "S(\"long boat\"), S(\"Long Boat 2.exe\")" TRUE
  "dirs=long boat\\|second exes=Long Boat 2\\.exe\\|second\\.exe")
file(STRINGS ${WORK}/NamesWithSpaces.inc rows REGEX "^{")
if(NOT rows STREQUAL "{\"long boat\", \"Long Boat 2.exe\"},;{\"second\", \"second.exe\"},")
  message(SEND_ERROR "NamesWithSpaces: the tools' table reads ${rows}")
endif()
catalogue_case(ListCharactersInText "S(\"Blurb one\")" "S(\"Axes; [pogo] sticks;\")" TRUE
  "dirs=first\\|second exes")
catalogue_case(CountDisagrees "I(2)" "I(3)" FALSE "the count says 3 games, so 22 values; the block holds 15")
catalogue_case(AValueMissing "S(\"first.exe\")," "" FALSE "the count says 2 games, so 15 values; the block holds 14")
catalogue_case(ValuesOutOfOrder "I(640), I(480)," "I(640), S(\"x\")," FALSE
  "value 7 is S\\(\"x\"\\), where the block's layout puts I")
catalogue_case(NameFromAnExpression "${first}" "S(kFirstDir), S(\"first.exe\")" FALSE
  "something other than values: S\\(kFirstDir\\)")
catalogue_case(EscapeInAName "${first}" "S(\"first\"), S(\"fir\\\"st.exe\")" FALSE
  "something other than values")
catalogue_case(FolderOutsideGames "${first}" "S(\"..\"), S(\"first.exe\")" FALSE
  "game 0's folder \"\\.\\.\"")
catalogue_case(SlashInAnExecutable "${first}" "S(\"first\"), S(\"bin/first.exe\")" FALSE
  "game 0's executable \"bin/first\\.exe\": the build stages only names of letters, digits")
catalogue_case(SharedFolder "S(\"second\")" "S(\"first\")" FALSE "two games share the folder \"first\"")
catalogue_case(NoBlock "kCatalogue[] = {" "kGames[] = {" FALSE "no line")
catalogue_case(NoBlockEnd "\n};" "\n}" FALSE "no closing")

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
