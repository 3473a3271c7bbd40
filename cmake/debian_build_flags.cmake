# Debian's build flags with every hardening feature on (dpkg-buildflags with
# hardening=+all): stack protector, fortified string and memory functions,
# read-only relocations with immediate binding, and position-independent
# executables. Optimised GCC builds use them by default, so the binaries the
# tests run are built as the packaged ones are; sanitizer (Debug) and clang
# fuzz builds keep their own flags, and so does the Windows build (its linker
# knows none of the ELF hardening options).
set(default_flags OFF)
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    set(default_flags ON)
  endif()
endif()
option(POCKET_DEBIAN_BUILD_FLAGS "Compile and link with Debian's hardening build flags" ${default_flags})

if(POCKET_DEBIAN_BUILD_FLAGS)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    # Run from the source folder, so that -ffile-prefix-map maps it to ".".
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE debian_${kind}
      OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  # Ahead of the build type's flags, which keep their optimisation level.
  string(PREPEND CMAKE_C_FLAGS "${debian_CPPFLAGS} ${debian_CFLAGS} ")
  string(PREPEND CMAKE_CXX_FLAGS "${debian_CPPFLAGS} ${debian_CXXFLAGS} ")
  string(PREPEND CMAKE_EXE_LINKER_FLAGS "${debian_LDFLAGS} ")
  string(PREPEND CMAKE_SHARED_LINKER_FLAGS "${debian_LDFLAGS} ")
  message(STATUS "Debian build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS} ${debian_LDFLAGS}")
endif()
