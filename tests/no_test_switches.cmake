# Fails when the program file names one of the test switches: the shipped
# program reads no setting of ours from its environment, only the test build
# of the menu does (tests/e2e/tools/test_switches.cpp).
# Usage: cmake -DPROGRAM=<file> -P no_test_switches.cmake
file(STRINGS "${PROGRAM}" switches REGEX "POCKET_(FULL_REDRAW|GL_CHECK)")
if(switches)
  message(FATAL_ERROR "${PROGRAM} reads test switches: ${switches}")
endif()
