// The narrow seam between the programs and the kernel. Every system call the
// programs make goes through this table, so tests can inject faults (a full
// disk after N blocks, EIO on a read, EBADF on standard input) without a real
// device. Entries follow the kernel's convention: -1 and errno on failure.
#pragma once
#include <sys/types.h>
#include <sys/stat.h>

struct PF_SYSTEME {
  ssize_t (*read)(int fd, void* buf, size_t n);
  ssize_t (*write)(int fd, const void* buf, size_t n);
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int fd);
  int (*flock)(int fd, int op);
  int (*ftruncate)(int fd, off_t len);
  int (*fstat)(int fd, struct stat* st);
};

// The live table; starts with the real system calls.
extern PF_SYSTEME PF;
// Puts the real system calls back (tests call it after injecting).
void PF_REINITIALISER();
