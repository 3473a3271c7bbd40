# Read by CMake after its Windows-GNU platform file (mingw-w64-x86_64.cmake
# names it as the rules override): find_library takes static archives only,
# where the platform file would prefer import libraries (.dll.a).
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
