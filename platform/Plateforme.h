// The one seam between the programs and the system they run on, in the
// programs' own terms: streams, the twin-vector file, the regional
// separators. Each system has its implementation in a folder of its own
// (platform/linux/, ...); nothing above platform/ knows which one is built.
// The floating-point control (platform/Fpu.h) and the stack walk
// (platform/Pile.h) complete it.
//
// Every operation answers whether it failed, and then with an input/output
// code (platform/Codes.h). A test replaces the whole table with its own, to
// inject faults at this seam.
#pragma once
#include <cstddef>
#include <cstdint>

// A stream or an open file as the system names it (a descriptor, a handle).
using PF_FLUX = intptr_t;

// What an operation answers. A failure is told by ECHEC alone: a system call
// can fail without giving a number (CODE 0), and a number need not fit the
// 16 bits of the pending code; the streams make the code that is kept.
struct PF_ISSUE {
  bool ECHEC;
  int32_t CODE;  // a failure's code, the system's number mapped; 0 when it gave none
};
constexpr PF_ISSUE PF_SUCCES = {false, 0};
constexpr PF_ISSUE PF_ECHEC(int32_t CODE) { return {true, CODE}; }

struct PF_SEPARATEURS {
  char DECIMAL;   // the first byte of the decimal symbol; "." when unreadable
  char MILLIERS;  // of the digit-grouping symbol; "," when unreadable
};

struct TPlateforme {
  // Prepares the process once, before anything else (signals, console modes).
  void (*DEMARRER)();
  PF_FLUX ENTREE, SORTIE, ERREUR;  // the standard streams

  // One read of at most N bytes. *LUS = 0 is the end of the input (a closed
  // pipe included); a stream that is only slow is waited for. A refused read
  // has read nothing: *LUS = 0.
  PF_ISSUE (*LIRE)(PF_FLUX F, void* TAMPON, size_t N, size_t* LUS);
  // All N bytes, or a failure with CODE_DISQUE_PLEIN when the system does not
  // take them in full, whatever its reason (a gone reader included).
  PF_ISSUE (*ECRIRE)(PF_FLUX F, const void* TAMPON, size_t N);
  // Creates or replaces a file for writing, others allowed to read it but not
  // to write it. The name is used whole, with "/" and the backslash both
  // separating directories. A file in use, a directory or a read-only file is
  // refused with CODE_ACCES_REFUSE and is left as it was.
  PF_ISSUE (*CREER)(const char* NOM, size_t LONGUEUR, PF_FLUX* F);
  // Opens an existing file for reading, with the same sharing rule: a file
  // that another program writes is refused with CODE_ACCES_REFUSE.
  PF_ISSUE (*OUVRIR)(const char* NOM, size_t LONGUEUR, PF_FLUX* F);
  PF_ISSUE (*FERMER)(PF_FLUX F);
  // The user's regional separators, read when asked.
  PF_SEPARATEURS (*SEPARATEURS)();
};

// The running system's table.
const TPlateforme& PF_SYSTEME();
