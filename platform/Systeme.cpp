// The live table of system calls, and the way back to the real ones.
#include "platform/Systeme.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// open(2) is variadic: a fixed-signature entry keeps the table uniform.
int OUVRIR_REEL(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int FSTAT_REEL(int fd, struct stat* st) { return ::fstat(fd, st); }

constexpr PF_SYSTEME REEL = {::read, ::write, OUVRIR_REEL, ::close, ::flock, ::ftruncate, FSTAT_REEL};

}  // namespace

// Constant-initialised: valid before any constructor of any other unit runs.
PF_SYSTEME PF = REEL;

void PF_REINITIALISER() { PF = REEL; }
