# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE in package.cmake): the time every
# file of the package carries, SOURCE_DATE_EPOCH, is the last commit's, unless the caller
# gave one (as Debian's own package builds do, from the changelog).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C ${CPACK_TROMML_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_failed)
  if(git_failed OR NOT commit_time MATCHES "^[0-9]+$")
    message(WARNING "No commit to take the package's time from, so it carries the time it is "
      "built; set SOURCE_DATE_EPOCH (seconds since 1970) for a package that can be built again")
  else()
    set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
  endif()
endif()
