# Fails when the platform's code reaches into the program it runs: a header of
# launcher/ included, or one of the program's folders (menu/, games/) named
# in a string. The program hands the platform what it needs (its entry by
# platform/program.h, its pictures' paths, its icon's), so that the platform
# could run another program.
# Usage: cmake -DPLATFORM_DIR=<source root>/platform -P platform_knows_no_program.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE sources "${PLATFORM_DIR}/*.cpp" "${PLATFORM_DIR}/*.h")
set(faults "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "#include \"launcher/|\"(menu|games)/")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(NOT line MATCHES "^//")
      file(RELATIVE_PATH name "${PLATFORM_DIR}" "${source}")
      string(APPEND faults "platform/${name}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(NOT faults STREQUAL "")
  message(FATAL_ERROR "The platform names the program's headers or folders:\n${faults}")
endif()
