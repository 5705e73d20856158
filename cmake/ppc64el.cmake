# Cross build for ppc64el Linux (64-bit POWER, least significant byte first)
# with Debian's cross compiler; every program runs under qemu-user.
set(VEC_TRIPLET powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(VEC_QEMU qemu-ppc64le)
set(VEC_ARCHITECTURE_DEBIAN ppc64el)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCroisee.cmake)
