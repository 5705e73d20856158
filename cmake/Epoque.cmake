# The time that the packages give their files, so that two builds of one
# commit give the same bytes: SOURCE_DATE_EPOCH when the caller sets it, else
# the time of the repository's last commit, else (sources without their
# history) the date of the changelog's entry.
#   include(Epoque.cmake)  vec_epoque(<variable> <source root>)
function(vec_epoque variable racine)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(${variable} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  find_program(VEC_GIT git)
  if(VEC_GIT)
    # the root's own history only, not that of a repository around it
    execute_process(COMMAND ${VEC_GIT} -C ${racine} rev-parse --show-toplevel
                    OUTPUT_VARIABLE haut RESULT_VARIABLE r1 ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${VEC_GIT} -C ${racine} log -1 --format=%ct
                    OUTPUT_VARIABLE temps RESULT_VARIABLE r2 ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(racine_reelle ${racine} REALPATH)
    if(r1 EQUAL 0 AND r2 EQUAL 0 AND haut STREQUAL racine_reelle AND temps MATCHES "^[0-9]+$")
      set(${variable} ${temps} PARENT_SCOPE)
      return()
    endif()
  endif()
  file(STRINGS ${racine}/cmake/paquet/changelog.in signature REGEX "^ -- " LIMIT_COUNT 1)
  string(REGEX REPLACE "^.*  " "" date "${signature}")  # after the signature's two blanks
  execute_process(COMMAND date -u -d "${date}" +%s OUTPUT_VARIABLE temps RESULT_VARIABLE r
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT r EQUAL 0 OR NOT temps MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no date for the packages: set SOURCE_DATE_EPOCH")
  endif()
  set(${variable} ${temps} PARENT_SCOPE)
endfunction()
