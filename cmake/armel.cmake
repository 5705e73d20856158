# Cross build for armel Linux (32-bit ARM, soft float) with Debian's cross
# compiler; every program runs under qemu-user. The arithmetic runs in the
# compiler's run-time routines, which keep no floating-point status flags: the
# platform finds the faults from the operations themselves (platform/logiciel/).
set(VEC_TRIPLET arm-linux-gnueabi)
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(VEC_QEMU qemu-arm)
set(VEC_ARCHITECTURE_DEBIAN armel)
set(VEC_FPU_CIBLE logiciel)
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCroisee.cmake)
