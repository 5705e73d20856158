// The one seam between the programs and the system they run on, in the
// programs' own terms: streams, the twin-vector file, the regional
// separators, the floating-point control, the stack walk and symbols of the
// failure report, the help's words. Each system has its implementation in a
// folder of its own (platform/linux/, ...); nothing above platform/ knows
// which one is built, and nothing there reaches the system but through this
// table. The guarded floating-point operations are the processor's own
// arithmetic, inline (platform/Calculs.h, included here).
//
// Every operation on a stream or a file answers whether it failed, and then
// with an input/output code (platform/Codes.h); the other entries (preparing
// the process, reading the separators, the floating-point control, the stack
// walk and its symbols, the help's words) cannot fail: unreadable separators
// are the defaults, a refused floating-point set-up leaves the system's. A
// test replaces the whole table with its own, to inject faults at this seam
// and see every call made to it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/Calculs.h"
#include "platform/Config.h"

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

// What the debug information says of a code address.
struct PF_SYMBOLE {
  const char* ROUTINE;  // name as declared, no parameter list; nullptr when unknown
  const char* SOURCE;   // path relative to the project root; nullptr when unknown
  int LIGNE;            // 0 when unknown
};

// A code address as the stack walk gives it, from one that the compiler's
// return address gives: the two must compare equal.
inline uintptr_t PF_ADRESSE_CODE(const void* P) {
  return reinterpret_cast<uintptr_t>(P) & ~static_cast<uintptr_t>(PF_BITS_HORS_ADRESSE);
}

struct TPlateforme {
  // Prepares the process once, before anything else (signals, console modes).
  void (*DEMARRER)();
  PF_FLUX ENTREE, SORTIE, ERREUR;  // the standard streams

  // One read of at most N bytes. *LUS = 0 is the end of the input (a closed
  // pipe included); a stream that is only slow is waited for. A refused read
  // has read nothing: *LUS = 0.
  PF_ISSUE (*LIRE)(PF_FLUX F, void* TAMPON, size_t N, size_t* LUS);
  // All N bytes, or a failure when the system does not take them in full,
  // whatever its reason (a gone reader included), with the system's number
  // mapped as for any operation (0 for a short count). The streams keep 101
  // for every refused write, whatever this number (flux/Refus.cpp).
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

  // The floating-point control, the processor's (platform/Fpu.h). Sets round
  // to nearest with every condition masked, so that a fault is recorded in
  // the sticky flags and never traps; the flags cleared. Answers nothing: a
  // run goes on the same whether it took or not, for a system starts a
  // process masked and rounding to nearest, and each guarded computation
  // clears the flags before it starts.
  void (*FPU_INIT)();
  // Clears the status flags.
  void (*FPU_EFFACER)();
  // The flags raised since the last clear, as PF_FE_* bits (Calculs.h).
  int (*FPU_ETAT)();

  // Return addresses of the calling frames, innermost first (the caller of
  // this entry first). Returns the count, at most MAX.
  int (*PILE)(uintptr_t* ADRESSES, int MAX);
  // Symbols of a code address of the program's own code (for a return
  // address, the call before it). Addresses outside the executable give all
  // unknown. Reads the debug information on first use; never fails, may know
  // nothing.
  PF_SYMBOLE (*SYMBOLISER)(uintptr_t ADRESSE, bool ADRESSE_DE_RETOUR);

  // The help's words. Where the twin-vector file's decimal separator comes
  // from, as it follows "the decimal separator of " in a sentence.
  const char* (*ORIGINE_SEPARATEUR)();
  // Where the help sends its reader for more, given the program's manual page
  // ("vecprod(1)"): that page where the system has manual pages, else the
  // file that comes with the programs.
  const char* (*RENVOI)(const char* PAGE);
};

// The running system's table.
const TPlateforme& PF_SYSTEME();
