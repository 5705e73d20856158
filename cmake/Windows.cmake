# The Windows build's tests run each .exe under Wine through one launcher,
# written here: Wine gets a prefix in the build directory (never the user's
# own), its log is silenced, so a program's standard error is its own, and it
# makes no menu entries for the user.
find_program(VEC_WINE wine REQUIRED)
find_program(VEC_WINESERVER wineserver REQUIRED)
set(VEC_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
set(VEC_LANCEUR ${CMAKE_BINARY_DIR}/wine-lanceur)
file(CONFIGURE OUTPUT ${VEC_LANCEUR} CONTENT [[#!/bin/sh
# Runs a program of this build under Wine, in the build's own prefix.
WINEPREFIX='@VEC_WINEPREFIX@'
WINEDEBUG=-all
WINEDLLOVERRIDES=winemenubuilder.exe=d
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
exec '@VEC_WINE@' "$@"
]] @ONLY)
file(CHMOD ${VEC_LANCEUR} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VEC_LANCEUR})

# The programs sit at the top of the Windows package, not in a bin folder.
set(CMAKE_INSTALL_BINDIR .)
