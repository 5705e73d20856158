// Raw input and output over file descriptors, with the kernel's error numbers
// mapped to the programs' input/output codes.
#pragma once
#include <cstddef>
#include <cstdint>

// What the code is for: ENOENT and EIO map differently by operation.
enum PF_OPERATION { PF_OP_LECTURE, PF_OP_OUVERTURE, PF_OP_CREATION, PF_OP_AUTRE };

// errno to input/output code. For PF_OP_OUVERTURE an ENOENT is 2 when the
// file's directory exists, else 3 (CHEMIN is then the name that was opened).
int32_t PF_CODE_ERREUR(int ERR, PF_OPERATION OP, const char* CHEMIN = nullptr);

// One read of at most N bytes (EINTR retried; a non-blocking descriptor with
// no data yet is waited for). Returns the count, 0 at the end
// of input, or minus the input/output code.
long PF_LIRE(int FD, void* TAMPON, size_t N);

// Writes all N bytes, continuing partial writes and waiting on a non-blocking
// descriptor that is momentarily full. Returns 0, or 101 when the
// kernel refuses a write (any reason, a gone reader included).
int32_t PF_ECRIRE(int FD, const void* TAMPON, size_t N);

// Start-up: SIGPIPE and SIGXFSZ ignored, so that a gone reader or a file-size
// limit is a refused write (EPIPE, EFBIG), not a kill.
void PF_INIT_ES();
