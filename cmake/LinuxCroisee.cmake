# Shared by the toolchain files of the Linux builds for other processors
# (cmake/arm64.cmake, armhf.cmake, s390x.cmake), which set first:
#   VEC_TRIPLET             the GNU triplet of Debian's cross compilers
#   CMAKE_SYSTEM_PROCESSOR  as the target's uname -m gives it
#   VEC_QEMU                the emulator of qemu-user that runs its programs
#   VEC_ARCHITECTURE_DEBIAN the architecture of its Debian package
# and, where the emulator's default processor is not the one Debian builds
# for, VEC_QEMU_CPU, the processor the emulator then emulates; where the
# build machine has libraries of the target's own (i386 on x86-64),
# VEC_QEMU_BIBLIOTHEQUES, the target's folder (under /usr/<triplet>) where the
# target's loader finds its libraries before the build machine's list.
# The target's C and C++ libraries are those of the cross compiler, under
# /usr/<triplet>; every program of the build, tests included, runs under the
# emulator with that folder as the root of its libraries and loader.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${VEC_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VEC_TRIPLET}-g++)
set(CMAKE_AR ${VEC_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${VEC_TRIPLET}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${VEC_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(VEC_QEMU_CHEMIN ${VEC_QEMU})
if(NOT VEC_QEMU_CHEMIN)
  message(FATAL_ERROR "${VEC_QEMU} not found: install qemu-user (.ci/paquets/${VEC_ARCHITECTURE_DEBIAN})")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${VEC_QEMU_CHEMIN} -L /usr/${VEC_TRIPLET})
if(VEC_QEMU_CPU)
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu ${VEC_QEMU_CPU})
endif()
if(VEC_QEMU_BIBLIOTHEQUES)
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E LD_LIBRARY_PATH=${VEC_QEMU_BIBLIOTHEQUES})
endif()
