# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers (the posix
# thread model, for std::thread and friends in the C++ library). The programs
# and tests are linked statically: an .exe runs with no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VEC_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VEC_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEC_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VEC_MINGW}-windres)
set(CMAKE_AR ${VEC_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${VEC_MINGW}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${VEC_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread linked in. No link time in the image's
# header, so that two builds of one commit give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")

