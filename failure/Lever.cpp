// Codes to failures: their kinds, and where the failure arose.
#include "failure/Lever.h"

#include <new>
#include <string_view>

#include "failure/Exceptions.h"
#include "failure/Messages.h"
#include "failure/PlateformeDesEchecs.h"
#include "failure/Reserve.h"
#include "platform/Config.h"
#include "platform/Plateforme.h"

namespace {

// The memory failure lives in static storage: making it and raising it need
// no memory ("Out of memory" fits the string's own buffer).
alignas(EOutOfMemory) unsigned char STOCKAGE_MEMOIRE[sizeof(EOutOfMemory)];
EOutOfMemory* ECHEC_MEMOIRE = nullptr;

// Frames kept while looking for the location among them.
constexpr int PROFONDEUR_RECHERCHE = 64;

// Location and callers. Called by a raising routine, so the walk (the
// failures' platform's) starts with this routine's frame, then the raiser's:
// the callers are the frames after the location, or after the raiser when
// the location is no return address on the stack.
VEC_HORS_LIGNE void SITUER(Exception& E, uintptr_t LIEU) {
  uintptr_t CADRES[PROFONDEUR_RECHERCHE];
  int N = PLATEFORME_ECHECS().PILE(CADRES, PROFONDEUR_RECHERCHE);
  E.Lieu = LIEU;
  int DEBUT = N < 2 ? N : 2;
  for (int I = 0; I < N; ++I) {
    if (CADRES[I] == LIEU) {
      DEBUT = I + 1;
      break;
    }
  }
  int K = 0;
  for (int I = DEBUT; I < N && K < MAX_APPELANTS; ++I) E.Appelants[K++] = CADRES[I];
  for (int I = K; I < MAX_APPELANTS; ++I) E.Appelants[I] = 0;
  E.NbAppelants = K;
}

// The pre-made failure, made here when no start-up made it (a test's own
// run). It takes no reserve: a raise gives it back for the throw.
void FAIRE_ECHEC_MEMOIRE() {
  if (ECHEC_MEMOIRE == nullptr) ECHEC_MEMOIRE = new (STOCKAGE_MEMOIRE) EOutOfMemory("Out of memory");
}

// The memory failure, located at LIEU, ready to be thrown: the static one, so
// no memory is needed, and the reserve given back for the throw's own storage.
const EOutOfMemory& MEMOIRE_SITUEE(uintptr_t LIEU) {
  RESERVE_RENDRE();
  FAIRE_ECHEC_MEMOIRE();
  SITUER(*ECHEC_MEMOIRE, LIEU);
  return *ECHEC_MEMOIRE;
}

// A message that needs memory of its own: without it, the memory failure is
// raised instead.
std::string TEXTE_OU_MEMOIRE(std::string_view MESSAGE, uintptr_t LIEU) {
  try {
    return std::string(MESSAGE);
  } catch (const std::bad_alloc&) {
    throw MEMOIRE_SITUEE(LIEU);
  }
}

// Inlined, so that the raiser's frame is LEVER_CODE's.
template <class TGenre>
[[noreturn]] VEC_EN_LIGNE inline void LANCER_GENRE(const char* MESSAGE, uintptr_t LIEU) {
  TGenre E{TEXTE_OU_MEMOIRE(MESSAGE, LIEU)};
  SITUER(E, LIEU);
  RESERVE_RENDRE();
  throw E;
}

}  // namespace

bool PREPARER_ECHEC_MEMOIRE() {
  FAIRE_ECHEC_MEMOIRE();
  return RESERVE_PRENDRE();
}

VEC_HORS_LIGNE void LEVER_CODE(int32_t CODE, uintptr_t LIEU) {
  if (LIEU == 0) LIEU = VEC_ICI();
  switch (CODE) {
    case CODE_MEMOIRE_ANCIEN:
    case CODE_MEMOIRE:
      throw MEMOIRE_SITUEE(LIEU);
    case CODE_INTERVALLE: LANCER_GENRE<ERangeError>("Range check error", LIEU);
    case CODE_DEPASSEMENT: LANCER_GENRE<EOverflow>("Floating point overflow", LIEU);
    case CODE_SOUS_DEPASSEMENT: LANCER_GENRE<EUnderflow>("Floating point underflow", LIEU);
    case CODE_OPERATION_INVALIDE: LANCER_GENRE<EInvalidOp>("Invalid floating point operation", LIEU);
    case CODE_DIVISION_ZERO: LANCER_GENRE<EZeroDivide>("Floating point division by zero", LIEU);
    default: {
      std::string MESSAGE;
      try {
        MESSAGE = MESSAGE_ES(CODE);
      } catch (const std::bad_alloc&) {
        throw MEMOIRE_SITUEE(LIEU);
      }
      EInOutError E(std::move(MESSAGE));
      E.Code = CODE;
      SITUER(E, LIEU);
      RESERVE_RENDRE();
      throw E;
    }
  }
}

VEC_HORS_LIGNE const Exception& ECHEC_MEMOIRE_ICI() { return MEMOIRE_SITUEE(VEC_ICI()); }

VEC_HORS_LIGNE const Exception& ECHEC_ETRANGER(const char* MESSAGE) {
  const uintptr_t LIEU = VEC_ICI();
  static Exception ETRANGER{std::string()};
  try {
    ETRANGER.Message.assign(MESSAGE);
  } catch (const std::bad_alloc&) {
    return MEMOIRE_SITUEE(LIEU);
  }
  SITUER(ETRANGER, LIEU);
  return ETRANGER;
}

VEC_HORS_LIGNE void LEVER_DEFAUT(const char* MESSAGE, uintptr_t LIEU) {
  if (LIEU == 0) LIEU = VEC_ICI();
  LANCER_GENRE<Exception>(MESSAGE, LIEU);
}

VEC_HORS_LIGNE void LEVER_CONVERSION(std::string MESSAGE, uintptr_t LIEU) {
  if (LIEU == 0) LIEU = VEC_ICI();
  EConvertError E(std::move(MESSAGE));
  SITUER(E, LIEU);
  RESERVE_RENDRE();
  throw E;
}
