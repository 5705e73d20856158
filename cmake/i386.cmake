# Cross build for i386 Linux (32-bit x86) with Debian's cross compiler; every
# program runs under qemu-user.
set(VEC_TRIPLET i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VEC_QEMU qemu-i386)
set(VEC_ARCHITECTURE_DEBIAN i386)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCroisee.cmake)
