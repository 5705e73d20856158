# Cross build for mipsel Linux (32-bit MIPS, least significant byte first)
# with Debian's cross compiler; every program runs under qemu-user.
set(VEC_TRIPLET mipsel-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR mips)
set(VEC_QEMU qemu-mipsel)
set(VEC_ARCHITECTURE_DEBIAN mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCroisee.cmake)
