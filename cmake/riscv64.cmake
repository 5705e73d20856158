# Cross build for riscv64 Linux (64-bit RISC-V) with Debian's cross compiler;
# every program runs under qemu-user.
set(VEC_TRIPLET riscv64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(VEC_QEMU qemu-riscv64)
set(VEC_ARCHITECTURE_DEBIAN riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCroisee.cmake)
