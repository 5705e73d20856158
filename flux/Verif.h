// The input/output check that follows every console and file operation: it
// reads the pending code of the running program's state.
#pragma once
#include <cstdint>

#include "flux/Etat.h"
#include "nombres/Cible.h"

// Slow path of the check: takes the pending code, clears it and raises, with
// the location right after the check in the routine that performed the operation.
[[noreturn]] void ECHEC_ES(uint16_t& CODE_EN_ATTENTE);

// Every check says where it stands: its source file (from the source
// directory), its line and the routine that holds it, linked into one list
// before the program's main runs. So a check can be named by its routine and
// its rank there, whatever the layout of the text around it. Nothing of this
// runs after start-up.
namespace Flux {

// Where a check stands, from the compiler's own macros (the standard
// library's source_location is not there for every compiler the project
// builds with).
struct TLieuSource {
  const char* FICHIER;  // from the source directory
  uint32_t LIGNE;
  const char* ROUTINE;  // the compiler's full name of the check's own frame, inside its routine
};

struct TVerification {
  TLieuSource LIEU;
  const TVerification* SUIVANTE = nullptr;
};
// The first of the program's checks; the others follow it, in no set order.
const TVerification* VERIFICATIONS();
// Fills N with LIEU and puts it at the head of the list.
bool INSCRIRE_VERIFICATION(TVerification& N, TLieuSource LIEU);

// One node per check: ICI is a class of the check's own, so each check makes
// its own instance, inscribed once at start-up.
template <class ICI>
struct TInscription {
  static inline TVerification NOEUD;  // constant-initialised: ready before any inscription
  static inline const bool INSCRITE = INSCRIRE_VERIFICATION(NOEUD, ICI::LIEU());
};
}  // namespace Flux

// The input/output check: two loads and a branch on the normal path; the
// inscription of its place costs nothing there.
#define IOCHECK()                                                                   \
  do {                                                                              \
    struct VERIF_ICI_ {                                                             \
      static ::Flux::TLieuSource LIEU() { return {__FILE__, __LINE__, __PRETTY_FUNCTION__}; } \
    };                                                                              \
    (void)&::Flux::TInscription<VERIF_ICI_>::INSCRITE;                              \
    uint16_t& CODE_ES_ = ::Flux::ETAT().CODE_ES;                                    \
    if (VEC_IMPROBABLE(CODE_ES_ != 0)) ECHEC_ES(CODE_ES_);                          \
  } while (0)
