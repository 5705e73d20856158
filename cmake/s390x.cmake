# Cross build for s390x Linux (64-bit IBM Z, the most significant byte first) with Debian's cross compiler; every
# program runs under qemu-user.
set(VEC_TRIPLET s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(VEC_QEMU qemu-s390x)
set(VEC_ARCHITECTURE_DEBIAN s390x)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCroisee.cmake)
