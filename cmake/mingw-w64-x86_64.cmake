# Toolchain for the Windows build: Debian's mingw-w64 for 64-bit Windows, with
# everything linked statically from the libraries scripts/build-windows-deps
# built (POCKET_WINDOWS_DEPS, which the Makefile passes). It builds nothing.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(POCKET_MINGW_HOST x86_64-w64-mingw32)

# The posix thread model: std::thread, std::mutex and std::condition_variable
# exist only there (the win32 model leaves them out).
set(CMAKE_C_COMPILER ${POCKET_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${POCKET_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${POCKET_MINGW_HOST}-windres)

set(POCKET_WINDOWS_DEPS "" CACHE PATH
  "Prefix of the Windows libraries (scripts/build-windows-deps --prefix)")
# try_compile's test projects read this file again without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES POCKET_WINDOWS_DEPS)
if(NOT EXISTS "${POCKET_WINDOWS_DEPS}/include/SDL2/SDL.h")
  message(FATAL_ERROR "POCKET_WINDOWS_DEPS ('${POCKET_WINDOWS_DEPS}') is not a prefix "
    "that scripts/build-windows-deps built; run it and pass its --prefix")
endif()

# Libraries and headers from the prefix and the toolchain's own folder (zlib,
# the system's import libraries), never from the build machine; programs
# (pkg-config, Python) from the build machine.
set(CMAKE_FIND_ROOT_PATH "${POCKET_WINDOWS_DEPS}" /usr/${POCKET_MINGW_HOST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_LIBDIR} "${POCKET_WINDOWS_DEPS}/lib/pkgconfig:${POCKET_WINDOWS_DEPS}/share/pkgconfig:/usr/${POCKET_MINGW_HOST}/lib/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})
unset(ENV{PKG_CONFIG_SYSROOT_DIR})
# A static library's own dependencies (SDL2's Windows libraries) are listed
# only among its private ones.
set(PKG_CONFIG_ARGN --static CACHE STRING "Arguments to supply to pkg-config")

# One .exe that imports only system DLLs: the C and C++ runtimes and
# winpthreads are linked in too.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Static archives only, never an import library (libz.dll.a would tie the
# program to zlib1.dll). Windows-GNU's platform file, which CMake reads after
# this one, prefers import libraries; the rules override has the last word.
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-static-archives.cmake)
