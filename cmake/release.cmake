# The release's version and date come from the top entry of the Debian
# changelog, which must name the project's version. Sets POCKET_RELEASE_DATE
# (YYYY-MM-DD), shown in the manual page and the AppStream metadata.
file(STRINGS ${POCKET_DEBIAN_DIR}/changelog changelog_top LIMIT_COUNT 1)
file(STRINGS ${POCKET_DEBIAN_DIR}/changelog changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH "^pocket-pastimes \\(([^)]*)\\)" changelog_top "${changelog_top}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "cmake/debian/changelog's top entry is not version ${PROJECT_VERSION}")
endif()
# The trailer's date is in RFC 5322 form: "Tue, 15 Dec 2026 12:00:00 +0000".
if(NOT changelog_trailer MATCHES ", ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "cmake/debian/changelog: no date in \"${changelog_trailer}\"")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month LESS 0)
  message(FATAL_ERROR "cmake/debian/changelog: no month \"${CMAKE_MATCH_2}\"")
endif()
math(EXPR month "${month} + 101")  # the last two digits are the month's number
string(SUBSTRING ${month} 1 2 month)
set(POCKET_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${CMAKE_MATCH_1})
