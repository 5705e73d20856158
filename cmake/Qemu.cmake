# The programs of a Linux build for another processor run under the emulator
# that the toolchain file names (CMAKE_CROSSCOMPILING_EMULATOR: ctest starts
# every test through it). The end-to-end tests start the programs themselves,
# through one launcher written here, as the Windows build's tests go through
# Wine's.
set(VEC_LANCEUR ${CMAKE_BINARY_DIR}/qemu-lanceur)
set(VEC_EMULATEUR_MOTS)
foreach(mot ${CMAKE_CROSSCOMPILING_EMULATOR})
  string(REPLACE "'" "'\\''" mot "${mot}")
  string(APPEND VEC_EMULATEUR_MOTS " '${mot}'")
endforeach()
file(CONFIGURE OUTPUT ${VEC_LANCEUR} CONTENT [[#!/bin/sh
# Runs a program of this build under the emulator of its processor.
exec@VEC_EMULATEUR_MOTS@ "$@"
]] @ONLY)
file(CHMOD ${VEC_LANCEUR} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
