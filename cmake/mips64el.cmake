# Cross build for mips64el Linux (64-bit MIPS, least significant byte first)
# with Debian's cross compiler; every program runs under qemu-user. The
# emulator's default processor for it (a 5KEf, MIPS64 release 1) drops every
# write of the floating-point control and status register: the flags could
# never be cleared nor the rounding set. Debian's mips64el is built for
# MIPS64 release 2, whose generic processor the emulator runs instead.
set(VEC_TRIPLET mips64el-linux-gnuabi64)
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(VEC_QEMU qemu-mips64el)
set(VEC_QEMU_CPU MIPS64R2-generic)
set(VEC_ARCHITECTURE_DEBIAN mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCroisee.cmake)
