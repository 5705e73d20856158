# Cross build for armel Linux (32-bit ARM, soft float) with Debian's cross
# compiler; every program runs under qemu-user.
set(VEC_TRIPLET arm-linux-gnueabi)
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(VEC_QEMU qemu-arm)
set(VEC_ARCHITECTURE_DEBIAN armel)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCroisee.cmake)
