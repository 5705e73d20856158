# Cross build for i386 Linux (32-bit x86) with Debian's cross compiler; every
# program runs under qemu-user. The arithmetic is SSE2's, as on x86-64: the
# x87 would compute with 64-bit significands and a wider exponent, rounding
# twice on the store (other last digits, a zero sum's sign, an overflow that
# the stored infinity hides). The programs then need a processor with SSE2,
# which the package's description says.
set(VEC_TRIPLET i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VEC_QEMU qemu-i386)
# The loader's cache is the build machine's /etc/ld.so.cache, which names the
# build machine's own 32-bit C library (/lib32, the libc6-i386 package): mixed
# with the cross compiler's loader it hangs at the first thread. The guest's
# /lib, which the emulator finds under /usr/i686-linux-gnu, comes first.
set(VEC_QEMU_BIBLIOTHEQUES /lib)
set(VEC_ARCHITECTURE_DEBIAN i386)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(VEC_DESCRIPTION_CIBLE "On i386 the programs compute in SSE2, as on amd64, for the same results to the
last bit: they need a processor with SSE2 (Pentium 4, Athlon 64 and later).")
include(${CMAKE_CURRENT_LIST_DIR}/LinuxCroisee.cmake)
