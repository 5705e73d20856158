# Starts or stops the one Wine server of a test run, in the build's prefix:
#   cmake -DPREFIXE=<prefix> -DWINE=<wine> -DWINESERVER=<wineserver> -DACTION=demarrer|arreter -P ServeurWine.cmake
# Started once, the server stays for the whole run, so that each program
# starts in a few hundredths of a second instead of seconds; the prefix is
# made on the first start.
set(ENV{WINEPREFIX} ${PREFIXE})
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} winemenubuilder.exe=d)
if(ACTION STREQUAL "demarrer")
  # Persistent until stopped; should the run be cut short, it goes by itself
  # ten minutes after its last program.
  file(MAKE_DIRECTORY ${PREFIXE})
  # A server that a run cut short left in this build's own prefix is stopped
  # first: only one may serve a prefix.
  execute_process(COMMAND ${WINESERVER} -k OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${WINESERVER} -w OUTPUT_QUIET ERROR_QUIET)
  # The server outlives this script: its output goes to a file, not to a pipe
  # that this script would wait on.
  execute_process(COMMAND ${WINESERVER} -p600 RESULT_VARIABLE R
                  OUTPUT_FILE ${PREFIXE}.log ERROR_FILE ${PREFIXE}.log)
  if(NOT R EQUAL 0)
    message(FATAL_ERROR "wineserver -p failed: ${R}")
  endif()
  execute_process(COMMAND ${WINE} wineboot --init RESULT_VARIABLE R
                  OUTPUT_FILE ${PREFIXE}.log ERROR_FILE ${PREFIXE}.log)
  if(NOT R EQUAL 0)
    message(FATAL_ERROR "wineboot --init failed in ${PREFIXE}: ${R}")
  endif()
elseif(ACTION STREQUAL "arreter")
  # Stopped, and waited for: the next run may start its own at once.
  execute_process(COMMAND ${WINESERVER} -k RESULT_VARIABLE R)
  execute_process(COMMAND ${WINESERVER} -w)
else()
  message(FATAL_ERROR "ACTION must be demarrer or arreter")
endif()
