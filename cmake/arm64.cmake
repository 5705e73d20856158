# Cross build for arm64 Linux (64-bit ARM) with Debian's cross compiler; every
# program runs under qemu-user.
set(VEC_TRIPLET aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VEC_QEMU qemu-aarch64)
set(VEC_ARCHITECTURE_DEBIAN arm64)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCroisee.cmake)
