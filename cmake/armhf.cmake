# Cross build for armhf Linux (32-bit ARM, hard float) with Debian's cross compiler; every
# program runs under qemu-user.
set(VEC_TRIPLET arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(VEC_QEMU qemu-arm)
set(VEC_ARCHITECTURE_DEBIAN armhf)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCroisee.cmake)
