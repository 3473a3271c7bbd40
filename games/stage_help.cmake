# Writes a game's help page with the menu's keys put in: the page's line
# "@MENU_KEYS@" becomes the shared fragment, so the ten pages cannot drift
# apart. Run as: cmake -DPAGE=... -DKEYS=... -DOUT=... -P stage_help.cmake
file(READ ${PAGE} page)
file(READ ${KEYS} keys)
string(REGEX MATCHALL "    @MENU_KEYS@\n" markers "${page}")
list(LENGTH markers count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${PAGE}: expected one line \"    @MENU_KEYS@\", found ${count}")
endif()
string(REPLACE "    @MENU_KEYS@\n" "${keys}" page "${page}")
file(WRITE ${OUT} "${page}")
