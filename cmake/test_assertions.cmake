# The tests run with the program's asserts compiled in: a programmer error
# (a broken invariant, a misuse of a platform call) then stops the test that
# makes it, where an optimised build would carry on and fail later, or not at
# all. Only the build type's flags change, so the optimisation level and the
# hardening flags stay those the package is built with. Release trees (the
# package, the bench's figures) keep -DNDEBUG.
set(default_asserts OFF)
if(POCKET_BUILD_TESTS AND NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  set(default_asserts ON)
endif()
option(POCKET_TEST_ASSERTS "Compile asserts in (drop -DNDEBUG from the build type's flags)"
  ${default_asserts})

if(POCKET_TEST_ASSERTS)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  foreach(language C CXX)
    string(REGEX REPLACE "(^| )-DNDEBUG( |$)" " "
      CMAKE_${language}_FLAGS_${build_type} "${CMAKE_${language}_FLAGS_${build_type}}")
  endforeach()
endif()
