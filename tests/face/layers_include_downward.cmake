# Fails when a layer of the platform includes a header of a layer above it:
# the rules nothing of core/ or sdl/, core/ nothing of sdl/, the faces
# (include/, backend/) none of the three. Each layer's library could then be
# linked, and its tests run, without those above.
# Usage: cmake -DPLATFORM_DIR=<source root>/platform -P layers_include_downward.cmake
cmake_minimum_required(VERSION 3.25)
set(faults "")
foreach(layer include backend rules core)
  if(layer STREQUAL "core")
    set(above "sdl")
  elseif(layer STREQUAL "rules")
    set(above "core|sdl")
  else()
    set(above "rules|core|sdl")
  endif()
  file(GLOB_RECURSE sources "${PLATFORM_DIR}/${layer}/*.cpp" "${PLATFORM_DIR}/${layer}/*.h"
    "${PLATFORM_DIR}/${layer}/*.inc")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${above})/")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name "${PLATFORM_DIR}" "${source}")
      string(APPEND faults "platform/${name}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(NOT faults STREQUAL "")
  message(FATAL_ERROR "A layer of the platform includes one above it:\n${faults}")
endif()
