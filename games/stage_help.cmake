# Writes a game's help page with the menu's keys put in: the page's line
# "@MENU_KEYS@" (indented as the page likes) becomes the shared fragment, so
# the pages cannot drift apart. A page without that line, or with it twice,
# stops the build: every page the menu opens with H lists the menu's keys.
# Run as: cmake -DPAGE=... -DKEYS=... -DOUT=... -P stage_help.cmake
file(READ ${PAGE} page)
file(READ ${KEYS} keys)
string(REGEX MATCHALL "@MENU_KEYS@" markers "${page}")
string(REGEX MATCHALL "\n[ \t]*@MENU_KEYS@[ \t]*\n" marker_lines "${page}")
list(LENGTH markers count)
list(LENGTH marker_lines line_count)
if(NOT count EQUAL 1 OR NOT line_count EQUAL 1)
  message(FATAL_ERROR "${PAGE}: a game's help page needs the line @MENU_KEYS@ exactly once, "
    "on a line of its own, where the table of the menu's keys goes (games/README.md, "
    "\"The help page\"); found @MENU_KEYS@ ${count} times, ${line_count} on a line of its own")
endif()
string(REPLACE "${marker_lines}" "\n${keys}" page "${page}")
file(WRITE ${OUT} "${page}")
