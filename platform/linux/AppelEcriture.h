// The kernel's write call, its answer as the kernel gives it: the count of
// bytes taken, or minus the error number.
#pragma once
#include <cerrno>
#include <cstddef>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/Config.h"

// On x86-64 the call is the instruction itself: it changes no register but
// rax, rcx and r11, so the caller keeps its descriptor, buffer and count where
// they are for the rare rest of a write, with nothing saved around the call.
// Elsewhere, the C library's call; and in the address sanitizer's build,
// which then checks every buffer handed over, and whose tests take the rest
// of a write by that path on this processor too.
VEC_EN_LIGNE inline ssize_t PF_LINUX_APPEL_ECRITURE(int FD, const void* P, size_t N) {
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
  ssize_t R;
  // The kernel reads the bytes at P: "memory" keeps every store before the call.
  asm volatile("syscall" : "=a"(R) : "0"(static_cast<long>(SYS_write)), "D"(FD), "S"(P), "d"(N)
               : "rcx", "r11", "memory");
  return R;
#else
  const ssize_t R = ::write(FD, P, N);
  return R < 0 ? -static_cast<ssize_t>(errno) : R;
#endif
}
