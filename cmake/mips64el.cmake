# Cross build for mips64el Linux (64-bit MIPS, least significant byte first)
# with Debian's cross compiler; every program runs under qemu-user.
set(VEC_TRIPLET mips64el-linux-gnuabi64)
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(VEC_QEMU qemu-mips64el)
set(VEC_ARCHITECTURE_DEBIAN mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCroisee.cmake)
