# Run by cpack after it made the zip (CPACK_POST_BUILD_SCRIPTS): the zip is
# written again, with Info-ZIP's zip, so that two builds of one commit give
# the same bytes. cpack takes the members in the order the file system lists
# them, which differs from one file system to another, and records each
# file's change time, which no one can set. Here the members go in name
# order, each with the package's time and a fixed mode, with no extra field.
find_program(ZIP zip)
if(NOT ZIP)
  message(FATAL_ERROR "zip not found: install zip (.ci/paquets/windows)")
endif()

foreach(paquet ${CPACK_PACKAGE_FILES})
  if(NOT paquet MATCHES "\\.zip$")
    continue()
  endif()
  set(travail ${paquet}.ordonne)
  file(REMOVE_RECURSE ${travail} ${travail}.zip)
  file(MAKE_DIRECTORY ${travail})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${paquet} WORKING_DIRECTORY ${travail}
                  RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "cannot read ${paquet} again")
  endif()
  file(GLOB_RECURSE membres RELATIVE ${travail} ${travail}/*)
  list(SORT membres)
  foreach(m ${membres})
    if(m MATCHES "\\.exe$")
      file(CHMOD ${travail}/${m} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
           GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    else()
      file(CHMOD ${travail}/${m} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
    # SOURCE_DATE_EPOCH is set by then (cmake/PaquetTemps.cmake)
    execute_process(COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} ${travail}/${m})
  endforeach()
  # -X: no extra field (times, owner); -D: no folder entries; the times in
  # the entries are local times, given in UTC
  execute_process(COMMAND env TZ=UTC ${ZIP} -X -D -q -9 ${travail}.zip ${membres}
                  WORKING_DIRECTORY ${travail} RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "zip could not write ${paquet} again")
  endif()
  file(RENAME ${travail}.zip ${paquet})
  file(REMOVE_RECURSE ${travail})
endforeach()
