// Input/output and failure codes, their messages, and raising a failure.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Codes used by name in the units.
enum : int32_t {
  CODE_FICHIER_ABSENT = 2,
  CODE_NOM_INVALIDE = 3,
  CODE_TROP_DE_FICHIERS = 4,
  CODE_ACCES_REFUSE = 5,
  CODE_DESCRIPTEUR_INVALIDE = 6,
  CODE_DISQUE_PLEIN = 101,
  CODE_ENTREE_INVALIDE = 106,
  CODE_INTERVALLE = 201,
  CODE_MEMOIRE = 203,
  CODE_DEPASSEMENT = 205,
  CODE_SOUS_DEPASSEMENT = 206,
  CODE_OPERATION_INVALIDE = 207,
  CODE_DIVISION_ZERO = 208,
};

// Message of an input/output code; codes without one get
// "Unknown Run-Time error : " and the code in at least 3 digits.
std::string MESSAGE_ES(int32_t CODE);

// Made once at start-up so that a lack of memory can be reported without memory.
void PREPARER_ECHEC_MEMOIRE();

// Raise the failure for a code: 1 and 203 the memory failure, the failure code
// table, else EInOutError. LIEU 0 means "the point right after the call".
[[noreturn]] void LEVER_CODE(int32_t CODE, uintptr_t LIEU = 0);

// For what reaches the top of the program without being a failure kind: the
// memory failure (std::bad_alloc), or a failure of the base kind with the
// thrown object's text (the memory failure when even that text cannot be
// had). Located at the caller; static storage, valid until the next call.
const class Exception& ECHEC_MEMOIRE_ICI();
const class Exception& ECHEC_ETRANGER(const char* MESSAGE);

// Raise a failure of kind EConvertError with a message (the only kind raised
// by kind and message in these programs).
[[noreturn]] void LEVER_CONVERSION(std::string MESSAGE, uintptr_t LIEU = 0);

// Location of the statement that follows the call of the routine that uses it.
#define VEC_ICI() (reinterpret_cast<uintptr_t>(__builtin_return_address(0)))
